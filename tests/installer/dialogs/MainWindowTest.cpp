// The main dialog as it opens: its title, list and drop hint, the installed themes listed,
// its layout and least size, and the kept window rectangle.
#include "tests/installer/dialogs/MainDialogTest.h"

#include <algorithm>
#include <cstdlib>

#include "library/settings/Inifile.h"
#include "library/windows/ClientLayout.h"
#include "library/windows/DialogPlacement.h"
#include "tests/support/WindowSpy.h"

using namespace installertest;

namespace
{
using MainDialog = MainDialogTest;

// Returns the heading of a list column and stores its width in *width, which must not be null. The
// text and the request start out empty, so a column that cannot be read gives an empty heading and
// a width of 0 rather than stray values.
std::wstring ColumnText(HWND list, int column, int* width)
{
    wchar_t text[100] = L"";
    LVCOLUMNW request = {};
    request.mask = LVCF_TEXT | LVCF_WIDTH;
    request.pszText = text;
    request.cchTextMax = 100;
    SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&request));
    *width = request.cx;
    return text;
}
}

TEST_F(MainDialog, OpensCentredWithTheThemeListAndTheDropHint)
{
    // The spy has to exist before Open(), since the list's creation style is looked up in it
    // further down.
    WindowSpy spy;
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(L"Corvelnaut - テーマインストーラ", WindowText(dialog));
    const LONG_PTR sizable = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Masked and compared with the whole mask, so every one of these bits must be set while other
    // style bits stay free. The list and hint styles below are checked in the same way.
    EXPECT_EQ(sizable, StyleOf(dialog) & sizable);
    EXPECT_TRUE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "drops are not accepted";
    EXPECT_TRUE(SendMessageW(dialog, WM_GETICON, ICON_SMALL, 0)) << "no small icon";
    RECT rect;
    GetWindowRect(dialog, &rect);
    // 650 by 540 is the size of a first start with no kept rectangle.
    const RECT centred = CenteredOnScreen(650, 540);
    EXPECT_EQ(centred.left, rect.left);
    EXPECT_EQ(centred.top, rect.top);
    EXPECT_EQ(650, rect.right - rect.left);
    EXPECT_EQ(540, rect.bottom - rect.top);

    HWND list = main.ThemeList()->Window();
    const LONG_PTR listStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL |
                               WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
    // The list takes its scroll bars away while it needs none: look at how it was made.
    ASSERT_TRUE(spy.CreationOf(list));
    EXPECT_EQ(static_cast<DWORD>(listStyle), spy.CreationOf(list)->style & listStyle);
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    const LRESULT extras = LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT;
    EXPECT_EQ(extras, SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & extras);
    int width = 0;
    EXPECT_EQ(L"バージョン", ColumnText(list, 0, &width));
    EXPECT_EQ(100, width);
    EXPECT_EQ(L"テーマ名称", ColumnText(list, 1, &width));
    EXPECT_EQ(500, width);

    HWND hint = main.DropHint()->Window();
    EXPECT_EQ(L"テーマファイル(.zip)をドラッグ＆ドロップしてください。", WindowText(hint));
    const LONG_PTR hintStyle = WS_BORDER | SS_CENTER | SS_CENTERIMAGE;
    EXPECT_EQ(hintStyle, StyleOf(hint) & hintStyle);
    // Thin, twice the GUI font's size where its one line fits the band, smaller where not.
    LOGFONTW normal = {}, font = {};
    // Font heights in a LOGFONT may be negative, hence the absolute values in the first
    // comparison.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(normal), &normal);
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hint, WM_GETFONT, 0, 0)), sizeof(font), &font);
    // At the first width the line may need a smaller font, so twice the normal height is just the
    // upper limit here. The window is then widened to 1000, where the line fits and the height
    // must be exactly twice.
    EXPECT_LE(std::abs(font.lfHeight), std::abs(normal.lfHeight * 2));
    EXPECT_EQ(100, font.lfWeight);
    SetWindowPos(main.Window(), nullptr, 0, 0, 1000, 540, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hint, WM_GETFONT, 0, 0)), sizeof(font), &font);
    EXPECT_EQ(normal.lfHeight * 2, font.lfHeight);
    EXPECT_EQ(100, font.lfWeight);
}

TEST_F(MainDialog, ListsTheEditorsThemesWithFullWidthStops)
{
    // Of these four folders two are listed: "other" names another editor in its theme.json and
    // "empty" has no theme.json. The names shown come from theme.json and not from the folders, as
    // "spring" appears as 春のテーマ.
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"spring"), ThemeJsonOf(L"春のテーマ", "1.2")));
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"other"), ThemeJsonOf(L"Other", "3.0", "SomeOtherEditor")));
    ASSERT_TRUE(CreateDirectoryW(data.Theme(L"empty").c_str(), nullptr));
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"summer"), ThemeJsonOf(L"Summer", "10.0.1")));
    Open();
    EXPECT_EQ((std::vector<std::wstring>{L"1．2 | 春のテーマ", L"10．0．1 | Summer"}), Table());
    ASSERT_TRUE(main.Themes());
    EXPECT_EQ(2u, main.Themes()->ThemeList().size());

    // A themes folder that is not there yet gives an empty list.
    RemoveTree(data.Themes());
    // The list still holds two rows at this point, so the refresh has to clear them and not just
    // add nothing.
    main.RefreshThemeList();
    EXPECT_TRUE(Table().empty());
}

TEST_F(MainDialog, FoldersThatReplacedThemesLeftAsideGoAtTheStartWhereTheyCanAndAreNeverListed)
{
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Spring"), ThemeJsonOf(L"Spring", "2.0")));
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"old1a2b.tmp"), ThemeJsonOf(L"Spring", "1.0")));
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"oldFF.tmp"), ThemeJsonOf(L"Spring", "0.9")));
    // A theme whose folder only looks alike stays.
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"older"), ThemeJsonOf(L"Older", "1.0")));
    // One aside folder still has a file in use, so it cannot go yet.
    HANDLE held = CreateFileW((data.Theme(L"oldFF.tmp") + L"\\license.html").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    // Opening the dialog is what removes the aside folders, so the folders and the held file have
    // to be ready before this call.
    Open();
    // The clean-up has already been tried and has failed for oldFF.tmp, so that folder is still
    // there below although its file is free now. Closing the handle lets the test's data folder be
    // deleted afterwards.
    CloseHandle(held);
    std::vector<std::wstring> listed = Table();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::wstring>{L"1．0 | Older", L"2．0 | Spring"}), listed);
    EXPECT_FALSE(FileExists(data.Theme(L"old1a2b.tmp")));
    EXPECT_TRUE(FileExists(data.Theme(L"oldFF.tmp")));
    // A folder that cannot be removed is logged, and the dialog opens all the same.
    EXPECT_TRUE(log.Contains(L"DeleteFolderTree失敗"));
    EXPECT_TRUE(FileExists(data.Theme(L"older\\theme.json")));
}

TEST_F(MainDialog, HintStaysThreeLinesHighAtTheBottomAndTheListTakesTheRest)
{
    HWND dialog = Open();
    // The least size the dialog allows and one larger than its first size, so the layout is
    // checked both shrunk and grown.
    for (SIZE size : {SIZE{650, 340}, SIZE{900, 700}})
    {
        SetWindowPos(dialog, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages();
        RECT client;
        GetClientRect(dialog, &client);
        // The distances are in units of the dialog's font, u wide and v high. With a client area
        // of 640 by 500 and a unit of 10 by 20, the hint is at left 5, 630 wide and 60 high, from
        // 430 to 490. The list has the same left edge and width and reaches from 0 to 410, one v
        // above the hint.
        const SIZE unit = MeasureLayoutUnit(main.Font());
        const int W = client.right, H = client.bottom, u = unit.cx, v = unit.cy;
        RECT hint = RectInParent(main.DropHint()->Window());
        EXPECT_EQ(u / 2, hint.left);
        EXPECT_EQ(W - u, hint.right - hint.left);
        EXPECT_EQ(3 * v, hint.bottom - hint.top);
        EXPECT_EQ(H - v / 2, hint.bottom);
        RECT list = RectInParent(main.ThemeList()->Window());
        EXPECT_EQ(u / 2, list.left);
        EXPECT_EQ(0, list.top);
        EXPECT_EQ(W - u, list.right - list.left);
        EXPECT_EQ(hint.top - v, list.bottom);
    }
}

TEST_F(MainDialog, SizingStopsAtTheLeastSize)
{
    HWND dialog = Open();
    // A rectangle of 200 by 200 is too small both ways. As the top left corner is being dragged,
    // the right and bottom edges must stay at 300 and the other two move out to the least size of
    // 650 by 340: 300 - 650 = -350 and 300 - 340 = -40.
    RECT rect = {100, 100, 300, 300};
    SendMessageW(dialog, WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&rect));
    const RECT least = {-350, -40, 300, 300};
    EXPECT_TRUE(EqualRect(&least, &rect)) << rect.left << "," << rect.top;
}

TEST_F(MainDialog, ThePlaceIsKeptForTheNextStart)
{
    HWND dialog = Open();
    SetWindowPos(dialog, nullptr, 40, 30, 700, 600, SWP_NOZORDER);
    PumpMessages();
    RECT stored = {};
    // Read while the dialog is still open: the move itself stores the place, not the closing. It
    // is kept as edges and not as a size, so 40 + 700 gives 740 and 30 + 600 gives 630.
    ASSERT_TRUE(g_Inifile.GetStruct(L"WINDOW", L"pos", &stored, sizeof(stored)));
    const RECT moved = {40, 30, 740, 630};
    EXPECT_TRUE(EqualRect(&stored, &moved));
    DestroyWindow(dialog);

    // A second object has nothing of the first dialog's state, so it can know the place from the
    // settings alone.
    installer::MainWindow_CL again;
    HWND reopened = again.CreateModeless(0, 0, nullptr);
    RECT rect;
    GetWindowRect(reopened, &rect);
    EXPECT_TRUE(EqualRect(&stored, &rect));
    DestroyWindow(reopened);
}
