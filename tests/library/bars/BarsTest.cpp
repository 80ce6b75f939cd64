// Toolbar buttons with their tool tips, and the status bar's parts, on real windows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "library/bars/StatusBar.h"
#include "library/bars/ToolBar.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// The CCS_ styles keep the common control from aligning and sizing itself against its parent, so
// the size read back after FitToButtons is the one that call set.
constexpr DWORD TOOLBAR_STYLE = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NOMOVEY;

struct Tool
{
    UINT_PTR id;
    RECT rect;
    std::wstring text;
};

// Asks the tool tip window itself for its tools, not the toolbar object, so a test sees what the
// system would really show. A tool that cannot be read is left out, which then shows as a wrong
// count.
std::vector<Tool> ToolsOf(HWND tips)
{
    std::vector<Tool> tools;
    int count = static_cast<int>(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        // The control copies the tip's text here, and the message carries no buffer length, so tip
        // texts in these tests must fit in 255 characters and a terminator.
        wchar_t text[256] = {};
        TOOLINFOW info = {};
        // The control tells the version of the structure by this size, so it must be set before
        // the message is sent.
        info.cbSize = sizeof(info);
        info.lpszText = text;
        if (!SendMessageW(tips, TTM_ENUMTOOLSW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info)))
            continue;
        tools.push_back(Tool{info.uId, info.rect, text});
    }
    return tools;
}

RECT ItemRect(HWND toolbar, int index)
{
    // The zeros stay when the message fails, for example for an index past the last button, so the
    // caller then gets an empty rectangle.
    RECT rect = {0, 0, 0, 0};
    SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

// Writes through the record and hands the same pointer back, so that a call can stand inside
// AddButton. The record must not be null; fields not named here, such as a tool tip text set
// earlier, stay as they are.
ToolButton_ST* Fill(ToolButton_ST* record, int command, int bitmap, BYTE style = 0)
{
    record->button.idCommand = command;
    record->button.iBitmap = bitmap;
    record->button.fsStyle = style;
    return record;
}

class Bars : public WindowTest
{
protected:
    // Made anew for each test and destroyed after the test's local objects, so the parent window
    // is still there when a toolbar or status bar object goes.
    TestParentWindow parent{640, 300};
};
}

// Four buttons yield two tools: the separator at index 1 and the button without text at index 3
// get none. Tool 1 therefore belongs to button 2, and its rectangle is compared with that
// button's, not with the one of the same number.
TEST_F(Bars, ButtonsWithTextGetToolTipsOverTheirRectanglesAlsoBehindSeparators)
{
    ToolBar_CL toolbar;
    HWND window = toolbar.Create(parent.Window(), TOOLBAR_STYLE, 0x2846);
    ASSERT_TRUE(window);
    EXPECT_EQ(L"ToolbarWindow32", ClassNameOf(window));
    EXPECT_EQ(0x2846, GetDlgCtrlID(window));
    EXPECT_TRUE(SendMessageW(window, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);
    HWND tips = toolbar.ToolTips().Window();
    ASSERT_TRUE(tips);
    EXPECT_EQ(L"tooltips_class32", ClassNameOf(tips));
    // A child cannot own a window: the system gives the tool tips the toolbar's top-level window.
    EXPECT_EQ(GetAncestor(window, GA_ROOT), GetWindow(tips, GW_OWNER));
    // Masking and then comparing with both flags demands both; a plain test for non-zero would
    // pass with one of them.
    EXPECT_EQ(static_cast<LONG_PTR>(TTS_ALWAYSTIP | TTS_NOPREFIX), StyleOf(tips) & (TTS_ALWAYSTIP | TTS_NOPREFIX));

    ASSERT_TRUE(toolbar.AddButton(Fill(toolbar.Record(0), 301, 7), L"開く"));
    ASSERT_TRUE(toolbar.AddButton(Fill(toolbar.Record(1), 0, 0, BTNS_SEP), nullptr));
    ASSERT_TRUE(toolbar.AddButton(Fill(toolbar.Record(2), 303, 8), L"上書き保存"));
    ASSERT_TRUE(toolbar.AddButton(Fill(toolbar.Record(3), 304, 14), nullptr));
    EXPECT_EQ(4, SendMessageW(window, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, toolbar.Record(i)->buttonIndex);
    // Records 0 to 3 are taken by the four calls above, so the next free one is record 4.
    EXPECT_EQ(toolbar.Record(4), toolbar.NextFreeRecord());

    std::vector<Tool> tools = ToolsOf(tips);
    ASSERT_EQ(2u, tools.size());
    EXPECT_EQ(301u, tools[0].id);
    EXPECT_EQ(L"開く", tools[0].text);
    EXPECT_TRUE(SameRect(ItemRect(window, 0), tools[0].rect));
    EXPECT_EQ(303u, tools[1].id);
    EXPECT_EQ(L"上書き保存", tools[1].text);
    EXPECT_TRUE(SameRect(ItemRect(window, 2), tools[1].rect));
    EXPECT_EQ(2u, toolbar.ToolTips().ToolCount());

    // A record that already held a text keeps it as its tool tip; rebuilding keeps one tool
    // per button.
    ToolButton_ST* preset = Fill(toolbar.Record(4), 305, 9);
    preset->toolTip = L"印刷プレビュー";
    ASSERT_TRUE(toolbar.AddButton(preset, nullptr));
    // Two tools existed before and the preset button adds a third. If rebuilding added to the old
    // tools instead of replacing them, the count below would be above 3.
    toolbar.RebuildToolTips();
    tools = ToolsOf(tips);
    ASSERT_EQ(3u, tools.size());
    EXPECT_EQ(L"印刷プレビュー", tools[2].text);
    EXPECT_TRUE(SameRect(ItemRect(window, 4), tools[2].rect));
}

// The capacity can be changed until Create: 40 replaces the default of 32, while 50 comes
// afterwards and is ignored. Record indexes run from 0 to 39, so Record(40) is null.
TEST_F(Bars, RaisedCapacityHoldsMoreRecords)
{
    ToolBar_CL toolbar;
    EXPECT_EQ(32, toolbar.Capacity());
    toolbar.SetCapacity(40);
    ASSERT_TRUE(toolbar.Create(parent.Window(), TOOLBAR_STYLE, 1));
    toolbar.SetCapacity(50);  // too late: the records are in use
    EXPECT_EQ(40, toolbar.Capacity());
    EXPECT_EQ(nullptr, toolbar.Record(40));
    // All texts are built before the first c_str() is handed out, because a growing vector moves
    // its strings and could invalidate pointers taken earlier.
    std::vector<std::wstring> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(L"ボタン" + std::to_wstring(i));
    // The remainder keeps the image index between 0 and 14, so button 17 uses image 2. The last
    // button, with i = 39, gets command 1039, which is checked below.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(toolbar.AddButton(Fill(toolbar.NextFreeRecord(), 1000 + i, i % 15), texts[i].c_str()));
    EXPECT_EQ(nullptr, toolbar.NextFreeRecord());
    std::vector<Tool> tools = ToolsOf(toolbar.ToolTips().Window());
    ASSERT_EQ(40u, tools.size());
    EXPECT_EQ(1039u, tools[39].id);
    EXPECT_EQ(L"ボタン39", tools[39].text);
}

TEST_F(Bars, FitToButtonsSizesTheToolbarToItsButtons)
{
    ToolBar_CL toolbar;
    HWND window = toolbar.Create(parent.Window(), TOOLBAR_STYLE, 1);
    ASSERT_TRUE(window);
    // Without buttons the result is an empty rectangle, and the out parameter may be null.
    RECT empty = toolbar.FitToButtons(nullptr);
    EXPECT_TRUE(IsRectEmpty(&empty));

    toolbar.AddButton(Fill(toolbar.Record(0), 301, 7), L"開く");
    RECT fitted = {};
    RECT returned = toolbar.FitToButtons(&fitted);
    EXPECT_TRUE(SameRect(ItemRect(window, 0), fitted));
    EXPECT_TRUE(SameRect(fitted, returned));
    // Just width and height are compared, since the fitted rectangle is in the toolbar's
    // coordinates and this one in the parent's.
    RECT placed = RectInParent(window);
    EXPECT_EQ(fitted.right - fitted.left, placed.right - placed.left);
    EXPECT_EQ(fitted.bottom - fitted.top, placed.bottom - placed.top);

    // With a second button the rectangle must run from the left edge of the first to the right
    // edge of the last, and so be wider than one button.
    toolbar.AddButton(Fill(toolbar.Record(1), 303, 8), L"保存");
    toolbar.FitToButtons(&fitted);
    RECT first = ItemRect(window, 0), last = ItemRect(window, 1);
    EXPECT_EQ(first.left, fitted.left);
    EXPECT_EQ(last.right, fitted.right);
    EXPECT_GT(fitted.right - fitted.left, first.right - first.left);
}

TEST_F(Bars, ImageListAppearsWithTheStandardImages)
{
    ToolBar_CL toolbar;
    EXPECT_EQ(nullptr, toolbar.GetImageList());
    HWND window = toolbar.Create(parent.Window(), TOOLBAR_STYLE, 1);
    SendMessageW(window, TB_LOADIMAGES, IDB_STD_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    HIMAGELIST images = toolbar.GetImageList();
    ASSERT_TRUE(images);
    EXPECT_EQ(15, ImageList_GetImageCount(images));
}

TEST_F(Bars, AToolbarOutlivingItsObjectKeepsWorking)
{
    // Held by pointer so that the object can be destroyed while its window lives on.
    auto toolbar = std::make_unique<ToolBar_CL>();
    HWND window = toolbar->Create(parent.Window(), TOOLBAR_STYLE, 1);
    toolbar->AddButton(Fill(toolbar->Record(0), 301, 7), L"開く");
    HWND tips = toolbar->ToolTips().Window();
    toolbar.reset();
    // Both messages reach the window after its object is gone. A window procedure still leading to
    // the object would use freed memory here.
    EXPECT_EQ(1, SendMessageW(window, TB_BUTTONCOUNT, 0, 0));
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    // The tool tips go with the object; a rebuilt toolbar leaves no window behind.
    EXPECT_FALSE(IsWindow(tips));
    DestroyWindow(window);
}

TEST_F(Bars, StatusBarPartsAndTexts)
{
    StatusBar_CL status;
    HWND window = status.Create(parent.Window(), 0x2345);
    ASSERT_TRUE(window);
    EXPECT_EQ(L"msctls_statusbar32", ClassNameOf(window));
    EXPECT_EQ(0x2345, GetDlgCtrlID(window));
    EXPECT_EQ(static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM),
              StyleOf(window) & (WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM));
    EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)), SendMessageW(window, WM_GETFONT, 0, 0));

    // Each number is the right edge of a part, so part 1 runs from 300 to 460; -1 extends the last
    // part to the right end of the bar.
    status.SetParts({300, 460, 560, -1});
    int edges[8] = {};
    // The message returns the number of parts, 4, although there is room for 8 edges.
    ASSERT_EQ(4, SendMessageW(window, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)));
    EXPECT_EQ(300, edges[0]);
    EXPECT_EQ(560, edges[2]);
    EXPECT_EQ(-1, edges[3]);
    status.SetText(0, L"0x00000010");
    status.SetText(2, L"SHIFT_JIS");
    status.SetText(3, L"挿入");
    EXPECT_EQ(L"0x00000010", status.GetPartText(0));
    // Part 1 was given no text, and setting its neighbours must not have changed it.
    EXPECT_EQ(L"", status.GetPartText(1));
    EXPECT_EQ(L"SHIFT_JIS", status.GetPartText(2));
    EXPECT_EQ(L"挿入", status.GetPartText(3));
    EXPECT_EQ(L"0x00000010", WindowText(window));  // what another process reads
}

TEST_F(Bars, StatusBarDocksAgainWhenItsOwnerForwardsWmSize)
{
    StatusBar_CL status;
    HWND window = status.Create(parent.Window(), 0x2345);
    ASSERT_TRUE(window);
    SetWindowPos(parent.Window(), nullptr, 0, 0, 500, 420, SWP_NOMOVE | SWP_NOZORDER);
    RECT client;
    GetClientRect(parent.Window(), &client);
    // The message is handed to the object directly, playing the part of an owner window that
    // forwards its WM_SIZE. The bar must then span the new client width and end at its bottom
    // edge.
    EXPECT_EQ(0, status.WindowProc(parent.Window(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)));
    RECT placed = RectInParent(window);
    EXPECT_EQ(client.bottom, placed.bottom);
    EXPECT_EQ(client.right, placed.right - placed.left);
}
