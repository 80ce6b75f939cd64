/*
 * Measures the texts and rectangles of a live window's controls and returns each layout fault as a
 * line of text. Faults walks the child windows level by level: it checks that each lies inside its
 * parent, that its text fits by the rules of its class, and that siblings do not overlap. The
 * class checks share Measure for the needed extent and FitOrReport for the comparison, and add
 * their faults to one vector passed by reference. ColumnFaults is a separate, stricter check of a
 * report list's columns. An empty result means that no fault was found.
 */
#include "tests/support/LayoutCheck.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/DialogDriver.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// What a control draws around its text, in pixels, beside the text itself. Generous enough
// for the system's own drawing, tight enough that a cut text cannot pass.
const int PUSH_FRAME = 2;       // each side of a push button
const int GLYPH_GAP = 4;        // between a check box's or radio button's glyph and its text
const int GROUP_CAPTION = 16;   // left and right of a group box's caption together
const int PART_PADDING = 6;     // left and right of a status-bar part's text together
const int HEADER_PADDING = 12;  // left and right of a list-view header's text together
const int CELL_PADDING = 8;     // left and right of a list-view cell's text together
const int TAB_PADDING = 4;      // left and right of a tab's caption together
const int MAX_CELL_ROWS = 64;   // rows of a list whose cells are measured

struct Child
{
    HWND window;
    std::wstring className;
    RECT rect;  // in the parent's client coordinates
};

// Names a control in a fault line by class, text and id. A text over 40 characters is cut to 40
// and gets three dots, which keeps long labels from swamping the message.
std::string Describe(HWND window)
{
    std::wstring text = WindowText(window);
    if (text.size() > 40)
        text = text.substr(0, 40) + L"...";
    char id[32];
    std::snprintf(id, sizeof(id), " id 0x%X", static_cast<unsigned>(GetDlgCtrlID(window)));
    return Utf8(ClassNameOf(window)) + " \"" + Utf8(text) + "\"" + id;
}

std::string Box(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

HFONT FontOf(HWND window)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means that the control draws with the system font, so that one
    // is measured.
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The extent DrawTextW gives the text in the window's font; wrapAt > 0 breaks lines there.
SIZE Measure(HWND window, HFONT font, const std::wstring& text, UINT flags, int wrapAt = 0)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    // Without wrapping, the box is made so wide that it sets no limit. With wrapping, its width is
    // where lines break; a single word wider than that widens the result, so it still shows up as
    // a fault.
    RECT box = {0, 0, wrapAt > 0 ? wrapAt : 32768, 32768};
    if (wrapAt > 0)
        flags |= DT_WORDBREAK;
    // DT_CALCRECT only computes the box and draws nothing.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | flags);
    // The old font goes back before the DC is released, so that the control's font is not left
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

void FitOrReport(std::vector<std::string>& faults, const std::string& what, SIZE need, int width, int height)
{
    // An exact fit passes: a need of 80x13 in 80x13 is fine, while 81x13 gives "needs 81x13, has
    // 80x13".
    if (need.cx <= width && need.cy <= height)
        return;
    faults.push_back(what + ": needs " + Box(need.cx, need.cy) + ", has " + Box(width, height));
}

void CheckStatic(HWND window, std::vector<std::string>& faults)
{
    const LONG_PTR style = StyleOf(window);
    const LONG_PTR type = style & SS_TYPEMASK;
    // A text centred vertically is drawn on one line.
    const bool wraps = (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) && !(style & SS_CENTERIMAGE);
    if (!wraps && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
        return;  // pictures and frames
    const std::wstring text = WindowText(window);
    if (text.empty())
        return;
    RECT client;
    GetClientRect(window, &client);
    // Unless the style says otherwise, an ampersand marks the underlined letter and takes no room
    // itself, so the measuring has to follow the style.
    const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    const HFONT font = FontOf(window);
    if (style & SS_ELLIPSISMASK)
    {
        // Shortened with an ellipsis where it is too long: one line has to fit in height.
        const SIZE line = Measure(window, font, text, prefix | DT_SINGLELINE);
        // The zero width can never fail, which leaves only the height to be compared.
        FitOrReport(faults, Describe(window), SIZE{0, line.cy}, client.right, client.bottom);
        return;
    }
    // For a wrapping text the client width is given and the height is what grows: text that needs
    // three lines in a control two lines high is reported by its height.
    SIZE need = Measure(window, font, text, prefix, wraps ? client.right : 0);
    FitOrReport(faults, Describe(window), need, client.right, client.bottom);
}

void CheckButton(HWND window, std::vector<std::string>& faults)
{
    const LONG_PTR style = StyleOf(window);
    const LONG_PTR type = style & BS_TYPEMASK;
    const std::wstring text = WindowText(window);
    // A picture button or one drawn by its owner need not show its window text, so the text's
    // extent says nothing about it.
    if (text.empty() || type == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON)))
        return;
    RECT client;
    GetClientRect(window, &client);
    const HFONT font = FontOf(window);
    // Zero means no wrapping, here and in Measure.
    const int wrapAt = (style & BS_MULTILINE) ? client.right : 0;
    switch (type)
    {
    case BS_GROUPBOX:
    {
        // The caption is a single line on the frame's top edge, so only its width is likely to be
        // too much.
        SIZE need = Measure(window, font, text, DT_SINGLELINE);
        need.cx += GROUP_CAPTION;
        FitOrReport(faults, Describe(window), need, client.right, client.bottom);
        break;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    {
        // The text gets what the glyph leaves. With a check mark 15 wide, glyph is 19; in a
        // multi-line box 100 wide the text wraps at 81, and 19 is added to its width again before
        // the comparison with 100. A box no wider than the glyph is measured unwrapped.
        const int glyph = GetSystemMetrics(SM_CXMENUCHECK) + GLYPH_GAP;
        SIZE need = Measure(window, font, text, 0, wrapAt > glyph ? wrapAt - glyph : 0);
        need.cx += glyph;
        FitOrReport(faults, Describe(window), need, client.right, client.bottom);
        break;
    }
    default:
    {
        // The frame is taken off both sides before wrapping and added back after it: in a
        // multi-line button 75 wide the text wraps at 71, and the need is its width plus 4.
        SIZE need = Measure(window, font, text, 0, wrapAt > 2 * PUSH_FRAME ? wrapAt - 2 * PUSH_FRAME : 0);
        need.cx += 2 * PUSH_FRAME;
        need.cy += 2 * PUSH_FRAME;
        FitOrReport(faults, Describe(window), need, client.right, client.bottom);
        break;
    }
    }
}

void CheckStatusBar(HWND bar, std::vector<std::string>& faults)
{
    const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    const HFONT font = FontOf(bar);
    // The size grip covers the right end of the bar, so its width is later taken from the last
    // part alone. The width of a vertical scroll bar serves as its measure.
    const int grip = (StyleOf(bar) & SBARS_SIZEGRIP) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    for (int part = 0; part < parts; ++part)
    {
        // The low word is the text's length; the high word tells how the part is drawn and must be
        // left out.
        const int length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, part, 0));
        // One character more than the length, since the message also writes a terminating null;
        // the resize below drops it again.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        // Tabs only align the text inside its part.
        std::wstring shown;
        for (wchar_t c : text)
            if (c != L'\t')
                shown += c;
        if (shown.empty())
            continue;
        RECT rect = {0, 0, 0, 0};
        SendMessageW(bar, SB_GETRECT, part, reinterpret_cast<LPARAM>(&rect));
        int width = rect.right - rect.left;
        if (part == parts - 1)
            width -= grip;
        SIZE need = Measure(bar, font, shown, DT_SINGLELINE | DT_NOPREFIX);
        need.cx += PART_PADDING;
        FitOrReport(faults, "status-bar part " + std::to_string(part) + " \"" + Utf8(shown) + "\"", need, width,
                    rect.bottom - rect.top);
    }
}

std::wstring HeaderTitle(HWND header, int column)
{
    // Starts empty, so a request that fails gives an empty title, which CheckListView skips. A
    // title is read up to 255 characters.
    wchar_t title[256] = L"";
    HDITEMW item = {};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = 256;
    SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    return title;
}

void CheckListView(HWND list, std::vector<std::string>& faults)
{
    // Headers and cells are laid out in columns only in report view; the other views are not
    // measured.
    if ((StyleOf(list) & LVS_TYPEMASK) != LVS_REPORT)
        return;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    // Without a header the column count is 0, so neither loop below measures anything.
    const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    const HFONT headerFont = header ? FontOf(header) : nullptr;
    for (int column = 0; column < columns; ++column)
    {
        const std::wstring title = HeaderTitle(header, column);
        RECT rect = {0, 0, 0, 0};
        SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&rect));
        // A column dragged or set to zero width is hidden on purpose and shows no title that could
        // be cut.
        if (title.empty() || rect.right <= rect.left)
            continue;
        SIZE need = Measure(header, headerFont, title, DT_SINGLELINE | DT_NOPREFIX);
        need.cx += HEADER_PADDING;
        FitOrReport(faults, Describe(list) + " column \"" + Utf8(title) + "\"", need, rect.right - rect.left,
                    rect.bottom - rect.top);
    }
    const HFONT font = FontOf(list);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    // Only rows 0 to 63 are measured, which bounds the time spent on a long list; ColumnFaults
    // goes through every row.
    for (int row = 0; row < rows && row < MAX_CELL_ROWS; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const std::wstring text = ListCellText(list, row, column);
            if (text.empty())
                continue;
            RECT rect = {};
            // The message reads its input from the rectangle it fills: top holds the column and
            // left the part wanted. Both must be set again for each cell, because the answer
            // overwrites them.
            rect.top = column;
            // The label part is asked for because the full bounds of column 0 would be those of
            // the whole row.
            rect.left = LVIR_LABEL;
            SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
            if (rect.right <= rect.left)
                continue;
            SIZE need = Measure(list, font, text, DT_SINGLELINE | DT_NOPREFIX);
            need.cx += CELL_PADDING;
            FitOrReport(faults,
                        Describe(list) + " cell " + std::to_string(row) + "," + std::to_string(column) + " \"" +
                            Utf8(text) + "\"",
                        need, rect.right - rect.left, rect.bottom - rect.top);
        }
    }
}

void CheckTabs(HWND tab, std::vector<std::string>& faults)
{
    const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    const HFONT font = FontOf(tab);
    for (int i = 0; i < count; ++i)
    {
        const std::wstring text = TabText(tab, i);
        RECT rect = {0, 0, 0, 0};
        SendMessageW(tab, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rect));
        if (text.empty())
            continue;
        // Prefixes stay in force here, unlike in headers and cells, because a tab's caption can
        // mark a letter with an ampersand.
        SIZE need = Measure(tab, font, text, DT_SINGLELINE);
        need.cx += TAB_PADDING;
        FitOrReport(faults, Describe(tab) + " tab \"" + Utf8(text) + "\"", need, rect.right - rect.left,
                    rect.bottom - rect.top);
    }
}

// A group box is a window of class Button, told from other buttons only by its style.
bool IsGroupBox(const Child& child)
{
    return child.className == L"Button" && (StyleOf(child.window) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The part of a container that may hold other controls, or false when the child is none.
bool InnerArea(const Child& child, RECT* inner)
{
    if (IsGroupBox(child))
    {
        // Below the caption: a control over it hides it.
        const std::wstring text = WindowText(child.window);
        // The caption's height is its measured line; a box without a caption gives up nothing.
        const int caption = text.empty() ? 0 : Measure(child.window, FontOf(child.window), text, DT_SINGLELINE).cy;
        *inner = child.rect;
        // With the box at top 10 and a caption 13 high, controls may start at 23. One starting at
        // 20 is not held by the box and counts as an overlap.
        inner->top += caption;
        return true;
    }
    if (child.className == WC_TABCONTROLW)
    {
        // The display area, below the row (or rows) of tabs.
        RECT area;
        GetClientRect(child.window, &area);
        // FALSE asks for the way from the whole control to its display area; TRUE would compute
        // the reverse.
        SendMessageW(child.window, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        // The area is in the tab control's own coordinates, while sibling rectangles are in the
        // parent's. The shift makes the two comparable.
        OffsetRect(&area, child.rect.left, child.rect.top);
        *inner = area;
        return true;
    }
    return false;
}

// Edges may coincide, so a control that fills its container exactly is still held by it.
bool Holds(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Tried both ways round, since the order of two siblings does not tell which is the container. The
// controls in a group box or on a tab are often its siblings, not its children, and would
// otherwise all count as overlaps.
bool OneHoldsTheOther(const Child& a, const Child& b)
{
    RECT inner;
    return (InnerArea(a, &inner) && Holds(inner, b.rect)) || (InnerArea(b, &inner) && Holds(inner, a.rect));
}

// An up-down control sits on the edge of the edit it steps: the two are drawn as one.
bool IsUpDownOf(const Child& upDown, const Child& buddy)
{
    // The buddy is asked from the up-down control itself, so one lying over some other edit is
    // still reported. The argument order matters, and the caller tries both.
    return upDown.className == UPDOWN_CLASSW &&
           reinterpret_cast<HWND>(SendMessageW(upDown.window, UDM_GETBUDDY, 0, 0)) == buddy.window;
}

// System controls whose own children are their business, not the dialog's.
bool IsLeaf(const std::wstring& className)
{
    // Leaves are still checked for their own text and place; only the descent into their children
    // stops. Names are compared exactly, including case.
    static const wchar_t* const leaves[] = {
        L"Button",         L"Static",           L"Edit",          WC_COMBOBOXEXW,   L"ComboBox",
        WC_LISTVIEWW,      WC_HEADERW,          TRACKBAR_CLASSW, UPDOWN_CLASSW,    WC_TABCONTROLW,
        TOOLBARCLASSNAMEW, STATUSCLASSNAMEW,    PROGRESS_CLASSW, L"ListBox",       L"Shell Embedding",
    };
    for (const wchar_t* leaf : leaves)
        if (className == leaf)
            return true;
    // Matches every class name that begins with these eight characters, whatever follows them.
    return className.compare(0, 8, L"AtlAxWin") == 0;
}

// Checks one level of children and calls itself for those that are not leaves. All children are
// gathered first because the overlap test at the end needs the complete set of siblings.
// Rectangles are compared only within one level, where they share the parent's client coordinates.
void CheckChildren(HWND parent, std::vector<std::string>& faults)
{
    RECT client;
    GetClientRect(parent, &client);
    std::vector<Child> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        // IsWindowVisible also looks at the parents, so the checked window must itself be shown,
        // or all its children are passed over.
        if (!IsWindowVisible(child))
            continue;
        Child entry{child, ClassNameOf(child), RectInParent(child)};
        // A control without area covers nothing and can neither overlap nor show its text.
        if (IsRectEmpty(&entry.rect))
            continue;
        children.push_back(entry);
    }
    for (const Child& child : children)
    {
        if (!Holds(client, child.rect))
            faults.push_back(Describe(child.window) + " reaches past its parent's client area " +
                             Box(client.right, client.bottom) + " (" + std::to_string(child.rect.left) + "," +
                             std::to_string(child.rect.top) + " to " + std::to_string(child.rect.right) + "," +
                             std::to_string(child.rect.bottom) + ")");
        if (child.className == L"Static")
            CheckStatic(child.window, faults);
        else if (child.className == L"Button")
            CheckButton(child.window, faults);
        else if (child.className == STATUSCLASSNAMEW)
            CheckStatusBar(child.window, faults);
        else if (child.className == WC_LISTVIEWW)
            CheckListView(child.window, faults);
        else if (child.className == WC_TABCONTROLW)
            CheckTabs(child.window, faults);
        // Happens whatever the checks above found, so a fault in a container does not hide those
        // of its children.
        if (!IsLeaf(child.className))
            CheckChildren(child.window, faults);
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        // Starting after i takes each pair once and never compares a control with itself.
        for (size_t j = i + 1; j < children.size(); ++j)
        {
            RECT common;
            // Controls that merely touch have no common area and pass. A real overlap is excused
            // when one control lies wholly in the other's inner area, or when the two are an
            // up-down control and its buddy.
            if (!IntersectRect(&common, &children[i].rect, &children[j].rect) ||
                OneHoldsTheOther(children[i], children[j]) || IsUpDownOf(children[i], children[j]) ||
                IsUpDownOf(children[j], children[i]))
                continue;
            faults.push_back(Describe(children[i].window) + " overlaps " + Describe(children[j].window));
        }
    }
}
}

std::vector<std::string> LayoutCheck::Faults(HWND window)
{
    std::vector<std::string> faults;
    if (!window || !IsWindow(window))
    {
        // A missing window is a fault in itself; an empty list would look like a good layout.
        faults.push_back("no window");
        return faults;
    }
    const std::string where = Describe(window) + ": ";
    CheckChildren(window, faults);
    // The prefix is added once at the end, so each line also names the window it came from,
    // however deep the control was.
    for (std::string& fault : faults)
        fault = where + fault;
    return faults;
}

std::vector<std::string> LayoutCheck::FaultsOfNextDialog(const std::function<void()>& open)
{
    // Stands until the callback replaces it, so an open that shows no dialog gives this fault
    // instead of an empty list.
    std::vector<std::string> faults = {"the dialog did not show"};
    DialogDriver driver;
    // The callback holds faults by reference and runs while open is still in the dialog's loop, so
    // open must not return before the dialog has ended. Closing the dialog is what lets it return.
    driver.OnNextDialog([&](DialogView& dialog) {
        faults = Faults(dialog.Window());
        dialog.Close();
    });
    open();
    return faults;
}

int LayoutCheck::TextWidth(HWND window, const std::wstring& text)
{
    // The bare width in the window's own font, without the padding that the checks add.
    return Measure(window, FontOf(window), text, DT_SINGLELINE | DT_NOPREFIX).cx;
}

// Compares each column's set width with its widest text, title or cell, and then the sum of the
// widths with the list. It reports at most one fault for a column, naming the text that needs the
// most.
std::vector<std::string> LayoutCheck::ColumnFaults(HWND list)
{
    std::vector<std::string> faults;
    HWND header = list ? reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)) : nullptr;
    if (!header)
    {
        faults.push_back("no report list");
        return faults;
    }
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    const HFONT font = FontOf(list);
    const HFONT headerFont = FontOf(header);
    int total = 0;
    for (int column = 0; column < columns; ++column)
    {
        const std::wstring title = HeaderTitle(header, column);
        // The title sets the first need and longer cells raise it. A title 50 wide needs 62; a
        // cell 60 wide needs 68 and takes over, so a column of 65 is reported as "needs 68, has
        // 65".
        int need = Measure(header, headerFont, title, DT_SINGLELINE | DT_NOPREFIX).cx + HEADER_PADDING;
        std::wstring longest = title;
        for (int row = 0; row < rows; ++row)
        {
            const std::wstring text = ListCellText(list, row, column);
            const int cell = Measure(list, font, text, DT_SINGLELINE | DT_NOPREFIX).cx + CELL_PADDING;
            if (!text.empty() && cell > need)
            {
                need = cell;
                longest = text;
            }
        }
        const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
        total += width;
        if (width < need)
            faults.push_back(Describe(list) + " column " + std::to_string(column) + " \"" + Utf8(longest) +
                             "\": needs " + std::to_string(need) + ", has " + std::to_string(width));
    }
    RECT client = {};
    GetClientRect(list, &client);
    // Columns that fill the client area exactly pass; wider ones would need sideways scrolling.
    // The client area leaves out a vertical scroll bar when one is shown.
    if (total > client.right)
        faults.push_back(Describe(list) + ": columns " + std::to_string(total) + " wide in a client area " +
                         std::to_string(client.right) + " wide");
    return faults;
}

void LayoutCheck::ExpectNone(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
    {
        // Puts the case's name on its failures. The expectation below does not stop the test, so
        // the later cases still run.
        SCOPED_TRACE(c.name);
        const std::vector<std::string> faults = c.faults();
        EXPECT_TRUE(faults.empty()) << Lines(faults);
    }
}

std::string LayoutCheck::Lines(const std::vector<std::string>& faults)
{
    std::string lines;
    for (const std::string& fault : faults)
        lines += fault + "\n";
    return lines;
}
