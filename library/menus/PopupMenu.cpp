/*
 * Builds menus whose items the program paints itself, and answers the two messages that size and
 * draw them. AddItem stores a record in m_items and gives the menu the object's address as item
 * data. HandleOwnerDrawnMenu passes each message to MeasureItem or DrawItem, which cast that
 * address back to reach the menu handle, the image list and the records. The text is read back
 * from the menu, not from the record. The menu must be created before items are added.
 */
#include "library/menus/PopupMenu.h"

#include <algorithm>

#include "library/text/StringHelpers.h"

namespace
{
constexpr int ICON_GAP = 4;          // between the icon column and the label
constexpr int LABEL_EXTRA_WIDTH = 48;  // room for the shortcut beside the label
constexpr int SHORTCUT_RIGHT_MARGIN = 24;

// The item's whole text, however long: a recent file's path can pass any fixed buffer.
std::wstring ItemText(HMENU menu, UINT command)
{
    // Asked without a buffer, the menu reports only the length; the second call fetches the text.
    // "Open\tCtrl+O" reports 11, so 12 characters are allocated for the terminating zero and the
    // result is cut back to 11.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    if (!GetMenuItemInfoW(menu, command, FALSE, &info) || info.cch == 0)
        return std::wstring();
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = &text[0];
    info.cch = static_cast<UINT>(text.size());
    if (!GetMenuItemInfoW(menu, command, FALSE, &info))
        return std::wstring();
    text.resize(std::min<size_t>(info.cch, text.size() - 1));
    return text;
}

// Zero by zero without an image list, so callers can add the result unconditionally.
SIZE IconSize(HIMAGELIST images)
{
    int width = 0, height = 0;
    if (images)
        ImageList_GetIconSize(images, &width, &height);
    return SIZE{width, height};
}

// The label's extent on the window's DC in the menu's font.
SIZE LabelExtent(HWND window, const std::wstring& label)
{
    SIZE extent = {0, 0};
    HDC dc = GetDC(window);
    if (!dc)
        return extent;
    // DrawItem selects the same font; a different one here would make the measured width wrong for
    // the painted label. The old font goes back before the DC is released.
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &extent);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    return extent;
}

void MeasureItem(HWND window, MEASUREITEMSTRUCT* measure)
{
    auto* menu = reinterpret_cast<PopupMenu_CL*>(measure->itemData);
    std::wstring text = ItemText(menu->Handle(), measure->itemID);
    // An item without text keeps the size the system put into the structure.
    if (text.empty())
        return;
    SIZE label = LabelExtent(window, SplitAtChar(text, L'\t').first);
    // Only the label is measured; the shortcut has to fit the fixed extra width. A 60 by 15 label
    // with 16 by 16 icons gives 60 + 48 + 16 + 4 = 128 wide and max(16, 17) = 17 high.
    int width = label.cx + LABEL_EXTRA_WIDTH;
    int height = label.cy + 1;
    if (menu->ImageList())
    {
        SIZE icon = IconSize(menu->ImageList());
        width += icon.cx + ICON_GAP;
        height = std::max<int>(height, icon.cy + 1);
    }
    measure->itemWidth = static_cast<UINT>(width);
    measure->itemHeight = static_cast<UINT>(height);
}

void DrawItem(DRAWITEMSTRUCT* draw)
{
    auto* menu = reinterpret_cast<PopupMenu_CL*>(draw->itemData);
    // May be null; the item is then painted without an icon. Items sharing a command all get the
    // first one's record.
    const PopupMenuItem_ST* record = menu->FindItem(draw->itemID);
    std::wstring text = ItemText(menu->Handle(), draw->itemID);
    if (text.empty())
        return;
    std::pair<std::wstring, std::wstring> parts = SplitAtChar(text, L'\t');

    bool selected = (draw->itemState & ODS_SELECTED) != 0;
    bool grayed = (draw->itemState & ODS_GRAYED) != 0;
    COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF foreground = GetSysColor(selected ? (grayed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT)
                                               : (grayed ? COLOR_BTNSHADOW : COLOR_MENUTEXT));
    HDC dc = draw->hDC;
    COLORREF oldText = SetTextColor(dc, foreground);
    COLORREF oldBack = SetBkColor(dc, background);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));

    HIMAGELIST images = menu->ImageList();
    RECT textRect = draw->rcItem;
    if (images)
        textRect.left += IconSize(images).cx + ICON_GAP;
    // Draws no characters: ETO_OPAQUE fills the whole item with the colour set by SetBkColor, even
    // in transparent mode. It must precede the text and icon, which it would otherwise cover.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &draw->rcItem, nullptr, 0, nullptr);
    DrawTextW(dc, parts.first.c_str(), static_cast<int>(parts.first.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
    // Only the right edge moves. In an item from 0 to 200 with 16-pixel icons, the label starts at
    // 20 and the shortcut ends at 176.
    textRect.right -= SHORTCUT_RIGHT_MARGIN;
    DrawTextW(dc, parts.second.c_str(), static_cast<int>(parts.second.size()), &textRect,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (images && record && record->IconIndex() != -1)
        ImageList_DrawEx(images, record->IconIndex(), dc, draw->rcItem.left, draw->rcItem.top, 0, 0, background,
                         foreground, ILD_NORMAL);

    // The DC belongs to the system, so everything selected or set above is put back.
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}
}

PopupMenu_CL::~PopupMenu_CL()
{
    if (m_menu)
        DestroyMenu(m_menu);
}

HMENU PopupMenu_CL::CreatePopup()
{
    m_menu = CreatePopupMenu();
    return m_menu;
}

HMENU PopupMenu_CL::CreateMenuBar()
{
    m_menu = CreateMenu();
    return m_menu;
}

PopupMenuItem_ST* PopupMenu_CL::GetItem(size_t index)
{
    // With three records, index 3 appends a fourth and index 4 returns null. Appending can move
    // the records, so pointers from earlier calls may no longer hold.
    if (index == m_items.size())
        m_items.emplace_back();
    if (index >= m_items.size())
        return nullptr;
    return &m_items[index];
}

const PopupMenuItem_ST* PopupMenu_CL::FindItem(UINT command) const
{
    for (const PopupMenuItem_ST& item : m_items)
    {
        if (item.info.wID == command)
            return &item;
    }
    return nullptr;
}

bool PopupMenu_CL::AddItem(UINT command, const std::wstring& text, int iconIndex, UINT state)
{
    if (!m_menu)
        return false;
    std::wstring copy = text;
    PopupMenuItem_ST* item = GetItem(m_items.size());
    item->info.wID = command;
    item->info.fState = state;
    item->info.fType = MFT_OWNERDRAW;
    // The object's address, not the record's, because records move when the vector grows.
    item->info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    item->info.dwTypeData = &copy[0];
    item->info.cch = static_cast<UINT>(copy.size());
    item->SetIconIndex(iconIndex);
    // The record's icon index travels in hbmpItem, which the menu must never see as a bitmap.
    MENUITEMINFOW info = item->info;
    // Without both steps an icon index such as 3 could be taken for a bitmap handle.
    info.fMask &= ~static_cast<UINT>(MIIM_BITMAP);
    info.hbmpItem = nullptr;
    bool inserted = InsertMenuItemW(m_menu, static_cast<UINT>(GetMenuItemCount(m_menu)), TRUE, &info) != FALSE;
    // The menu keeps its own copy of the text.
    item->info.dwTypeData = nullptr;
    return inserted;
}

bool PopupMenu_CL::AddSeparator()
{
    // Separators add no record, so record index and menu position drift apart: after item,
    // separator, item, the last is at position 2 but is record 1.
    if (!m_menu)
        return false;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    info.fType = MFT_SEPARATOR;
    return InsertMenuItemW(m_menu, static_cast<UINT>(GetMenuItemCount(m_menu)), TRUE, &info) != FALSE;
}

bool HandleOwnerDrawnMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM)
    {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Non-zero item data is taken to be a PopupMenu_CL address, so a window must not route
        // owner-drawn menu items of another kind here.
        if (!measure || measure->CtlType != ODT_MENU || !measure->itemData)
            return false;
        MeasureItem(window, measure);
        return true;
    }
    if (message == WM_DRAWITEM)
    {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!draw || draw->CtlType != ODT_MENU || !draw->itemData)
            return false;
        DrawItem(draw);
        return true;
    }
    return false;
}
