// The main window in this process over a real dump view: menu items and toolbar buttons
// in each state of the document, the encoding command, closing (the question, a failed save,
// the window state kept only for a normal window, the end voice), and a frame from another
// program arriving while a long fill runs.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/app/messages/MessageNumbers.h"
#include "editor/app/messages/MsgNotifyGrepAdrs.h"
#include "editor/app/messages/MsgNotifySetCompareMode.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/options/update/UpdateCheck.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/support/ClipboardHolder.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
struct StateCase
{
    const char* name;
    std::function<void()> arrange;
    std::map<int, bool> enabled;
};

// A long start-up reaches the message loop late: the window shown at the end of its creation
// is painted there and then, children with it, and what the system shows of the view before
// its paint is its data background (the screen showed a black client area meanwhile).
TEST_F(EditorWindow, IsPaintedWhereItShowsAndTheViewErasesToItsDataBackground)
{
    // SetUp created the window; no message has been dispatched since.
    ASSERT_TRUE(IsWindowVisible(window->Window()));
    ASSERT_TRUE(window->Toolbar());
    for (HWND part : {window->Window(), window->Toolbar()->Window(), window->StatusBar().Window()})
        EXPECT_FALSE(GetUpdateRect(part, nullptr, FALSE)) << Utf8(ClassNameOf(part)) << " waits for its paint";
    RECT client = {};
    GetClientRect(view->Window(), &client);
    RECT waiting = {};
    GetUpdateRect(view->Window(), &waiting, FALSE);
    // At most the caret, which the focus shows after the paint.
    EXPECT_LT((waiting.right - waiting.left) * (waiting.bottom - waiting.top), client.right * client.bottom / 4);

    MemoryCanvas canvas(client.right, client.bottom);
    SendMessageW(view->Window(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
    const COLORREF back = Gdiplus::Color(view->m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK)).ToCOLORREF();
    EXPECT_EQ(back, canvas.Pixel(0, 0));
    EXPECT_EQ(back, canvas.Pixel(client.right / 2, client.bottom / 2));
    EXPECT_EQ(back, canvas.Pixel(client.right - 1, client.bottom - 1));
}

// What the system puts on the screen of a window shown for the first time may be taken
// before the children have painted; the pixels there are black until someone paints them.
// The first erase paints every child's place, so whatever is shown early shows backgrounds.
TEST_F(EditorWindow, TheFirstEraseGivesEveryChildsPlaceItsBackground)
{
    HWND main = window->Window();
    RECT client = {};
    GetClientRect(main, &client);
    HDC dc = GetDCEx(main, nullptr, DCX_CACHE);
    ASSERT_TRUE(dc);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    window->EraseChildPlaces();

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF back = Gdiplus::Color(view->m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK)).ToCOLORREF();
    struct Place
    {
        HWND child;
        COLORREF expected;
    } places[] = {{view->Window(), back}, {window->Toolbar()->Window(), face}, {window->StatusBar().Window(), face}};
    for (const Place& place : places)
    {
        SCOPED_TRACE(Utf8(ClassNameOf(place.child)));
        RECT frame = {};
        GetWindowRect(place.child, &frame);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&frame), 2);
        // Frames and scroll bars are drawn by the child: until then not black.
        for (POINT corner : {POINT{frame.left, frame.top}, POINT{frame.right - 1, frame.bottom - 1}})
            EXPECT_NE(RGB(0, 0, 0), GetPixel(dc, corner.x, corner.y)) << corner.x << "," << corner.y;
        // The view is painted through an origin moved to its client area: its corners too.
        RECT inside = {};
        GetClientRect(place.child, &inside);
        MapWindowPoints(place.child, main, reinterpret_cast<POINT*>(&inside), 2);
        EXPECT_EQ(place.expected, GetPixel(dc, inside.left, inside.top));
        EXPECT_EQ(place.expected, GetPixel(dc, (inside.left + inside.right) / 2, (inside.top + inside.bottom) / 2));
        EXPECT_EQ(place.expected, GetPixel(dc, inside.right - 1, inside.bottom - 1));
    }
    ReleaseDC(main, dc);
}

// The update prompt is modal to the main window: while it stands the window is disabled and a
// command posted to it waits; it runs once the prompt has gone.
TEST_F(EditorWindow, TheDocumentWaitsWhileTheUpdatePromptStands)
{
    SetTestTimeLimit(60);
    Open(MakeFile(L"update.bin", std::string(64, '\x11')));
    LoopbackHttpServer server;
    ASSERT_NE(0, server.Port());
    std::string version = "1.3.0";
    version.resize(7, '\0');
    server.Queue({LoopbackHttpServer::Response(200, "OK", version + "\r\nhttp://127.0.0.1/dl/\r\n")});
    // Forced, so the running version itself is offered at once.
    g_Inifile.WriteInt(1, UPDATE_SECTION, UPDATE_KEY_FORCE);
    UpdateCheck_CL check(g_Inifile, L"127.0.0.1", server.Port());

    DialogDriver driver;
    std::wstring underThePrompt;
    driver.OnNextDialog([&](DialogView& prompt) {
        EXPECT_EQ(window->Window(), GetWindow(prompt.Window(), GW_OWNER));
        EXPECT_FALSE(IsWindowEnabled(window->Window()));
        PostMessageW(window->Window(), WM_COMMAND, CMD_EDIT_SELECT_ALL, 0);
        PumpMessages(300);
        underThePrompt = Status(0);
        prompt.Close();
    });
    check.Check(L"Corvelnautのアップデート。", L"1.3.0", window->Window());
    EXPECT_EQ(1u, driver.Done()) << "no prompt";
    EXPECT_EQ(L"0x00000000", underThePrompt) << "the command ran under the prompt";
    EXPECT_TRUE(IsWindowEnabled(window->Window()));
    const std::wstring all = L"0x00000000 - 0x0000003F (64 : 0x40)";
    PumpUntil([&] { return Status(0) == all; }, 10000);
    EXPECT_EQ(all, Status(0)) << "the command did not run after the prompt";
}

TEST_F(EditorWindow, MenuItemsAndToolbarButtonsFollowTheDocumentsState)
{
    SetTestTimeLimit(60);
    const std::wstring file = MakeFile(L"a.bin", std::string(64, '\x11'));
    std::wstring large;
    const StateCase cases[] = {
        {"new untitled document",
         [] {},
         {{CMD_FILE_NEW, true}, {CMD_FILE_SAVE, false}, {CMD_EDIT_UNDO, false}, {CMD_SEARCH, false},
          {CMD_EDIT_SELECT_ALL, false}, {CMD_FILE_SAVE_DUMP_IMAGE, false}, {CMD_EDIT_TEXT_INPUT, true}}},
        {"a file opened",
         [&] { Open(file); },
         {{CMD_FILE_SAVE, false}, {CMD_EDIT_UNDO, false}, {CMD_SEARCH, true}, {CMD_EDIT_SELECT_ALL, true},
          {CMD_MOVE_FILE_TOP, false}, {CMD_MOVE_FILE_END, true}, {CMD_EDIT_CUT, false}}},
        {"modified",
         [&] { TypeByte(0xAB); },
         {{CMD_FILE_SAVE, true}, {CMD_EDIT_UNDO, true}, {CMD_EDIT_REDO, false}, {CMD_MOVE_FILE_TOP, true}}},
        {"all selected",
         [&] { view->ExecuteCommand(CMD_EDIT_SELECT_ALL); },
         {{CMD_EDIT_CUT, true}, {CMD_EDIT_COPY, true}, {CMD_EDIT_FILL, true}, {CMD_EDIT_TEXT_INPUT, false}}},
        {"editing prohibited",
         [&] { window->OnCommand(CMD_EDIT_READ_ONLY); },
         {{CMD_FILE_SAVE, true}, {CMD_EDIT_CUT, true}, {CMD_EDIT_UNDO, true}}},
        {"compare running (the passive side)",
         [&] {
             // Another editor of this process becomes the partner.
             Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
             InstanceRecord_ST* partner = ClaimFreeRecord(*g_SaveData.registry);
             PublishWindowAndPath(*partner, window->Window(), L"");
             window->SetCompareMode(true, partner->slot);
         },
         {{CMD_FILE_SAVE, true}, {CMD_COMPARE, true}, {CMD_EDIT_UNDO, true}}},
    };
    for (const StateCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arrange();
        for (const auto& command : c.enabled)
        {
            SCOPED_TRACE(command.first);
            EXPECT_EQ(command.second, MenuEnabled(command.first));
            const int onToolbar = ToolbarEnabled(command.first);
            if (onToolbar != -1)
            {
                EXPECT_EQ(command.second ? 1 : 0, onToolbar);
            }
        }
    }
    // What the last states showed besides the flags.
    EXPECT_TRUE(MenuChecked(CMD_EDIT_READ_ONLY));
    EXPECT_EQ(L"編集禁止", Status(3));
    EXPECT_FALSE(IsWindowEnabled(window->Window()));
    window->SetCompareMode(false, 0);
    EXPECT_TRUE(IsWindowEnabled(window->Window()));
    // Commands only the menu carries are not on the toolbar.
    EXPECT_EQ(-1, ToolbarEnabled(CMD_EDIT_TEXT_INPUT));
}

TEST_F(EditorWindow, ADirectlyOpenedLargeFileShowsItsSizeAndEditsAsAnyOther)
{
    SetTestTimeLimit(60);
    const std::wstring path = MakeEmptyFile(L"large.bin", 104857601);
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDYES);  // the restricted mode
        Open(path);
        EXPECT_EQ(0u, boxes.Pending());
    }
    EXPECT_EQ(L"104857601(Byte)", Status(1));
    EXPECT_FALSE(MenuEnabled(CMD_FILE_SAVE));
    EXPECT_TRUE(MenuEnabled(CMD_SEARCH));
    TypeByte(0x01);
    EXPECT_TRUE(MenuEnabled(CMD_FILE_SAVE));
    EXPECT_EQ(L"104857602(Byte)", Status(1));
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);
    EXPECT_TRUE(Close());
}

TEST_F(EditorWindow, TheEncodingCommandChecksOneItemAndKeepsTheChoice)
{
    window->OnCommand(CMD_ENCODING_UTF8);
    for (int command = CMD_ENCODING_ASCII; command <= CMD_ENCODING_UTF32BE; ++command)
        EXPECT_EQ(command == CMD_ENCODING_UTF8, MenuChecked(command)) << command;
    EXPECT_EQ(L"UTF8", Status(2));
    EXPECT_EQ(7, g_Inifile.GetInt(L"DISP_INFO", L"CharSet", -1));
    EXPECT_EQ(7, g_SaveData.displayEncoding);
}

TEST_F(EditorWindow, WhatTheSettingsSheetChangedTakesEffectOnlyWhenItWasApplied)
{
    auto pages = [](bool* keys, bool* toolbar) {
        g_SaveData.toolbarCommands = {CMD_FILE_OPEN, 0, CMD_FILE_SAVE};
        g_Inifile.WriteInt(4, L"DISP_INFO", L"BackupGeneration");
        g_SaveData.colorStyle = 2;
        *toolbar = true;
        return static_cast<INT_PTR>(0);
    };
    window->sheet = pages;
    window->OnCommand(CMD_APP_SETTINGS);
    EXPECT_EQ(1, view->m_BackupGenerations);
    EXPECT_NE(3, SendMessageW(window->Toolbar()->Window(), TB_BUTTONCOUNT, 0, 0));

    window->sheet = [&](bool* keys, bool* toolbar) {
        pages(keys, toolbar);
        return static_cast<INT_PTR>(1);
    };
    window->OnCommand(CMD_APP_SETTINGS);
    EXPECT_EQ(4, view->m_BackupGenerations);
    EXPECT_EQ(2, view->m_Style.colorStyle);
    ASSERT_EQ(3, SendMessageW(window->Toolbar()->Window(), TB_BUTTONCOUNT, 0, 0));
    EXPECT_EQ(window->Toolbar()->GetImageList(), view->GetToolbarImageList());
    // The new toolbar's buttons follow the document's state at once.
    EXPECT_EQ(0, ToolbarEnabled(CMD_FILE_SAVE));
    EXPECT_EQ(1, ToolbarEnabled(CMD_FILE_OPEN));
}

std::wstring MenuText(HMENU menu, int command)
{
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(command), text, 256, MF_BYCOMMAND);
    return text;
}

std::vector<std::wstring> TabCaptions(HWND sheet)
{
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::wstring> captions;
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        captions.push_back(TabText(tabs, i));
    return captions;
}

TEST_F(EditorWindow, TheSettingsSheetsKeysToolbarAndColoursReachTheRunningEditor)
{
    SetTestTimeLimit(60);
    const KeyStroke_ST ctrlO = {KEYMOD_CTRL, 'O'};
    ASSERT_EQ(CMD_FILE_OPEN, view->GetKeyConverter().Table().Lookup(ctrlO));
    ASSERT_NE(std::wstring::npos, MenuText(window->MainMenu(), CMD_FILE_OPEN).find(L'\t'));
    const LRESULT buttons = SendMessageW(window->Toolbar()->Window(), TB_BUTTONCOUNT, 0, 0);
    std::vector<std::wstring> captions;

    window->realSheet = true;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& sheet) {
        captions = TabCaptions(sheet.Window());
        DialogView app(SheetPage(sheet.Window(), 0));
        ChooseComboItem(app.ItemByClass(L"ComboBoxEx32", 0), 2);

        DialogView toolbar(OpenSheetPage(sheet.Window(), 3));
        HWND toolbarList = toolbar.ItemByClass(WC_LISTVIEWW, 0);
        ClickListRow(toolbarList, 0);
        toolbar.Click(toolbar.ItemByText(L">> 削除"));

        DialogView keys(OpenSheetPage(sheet.Window(), 4));
        HWND keyList = keys.ItemByClass(WC_LISTVIEWW, 0);
        int row = -1;
        for (int r = 0; r < ListRows(keyList); ++r)
            row = ListCellText(keyList, r, 1) == L"Ctrl + O" ? r : row;
        ASSERT_GE(row, 0);
        ClickListRow(keyList, row);
        keys.Click(keys.ItemByText(L"削除"));
        PressSheetButton(sheet.Window(), PSBTN_OK);
    });
    window->OnCommand(CMD_APP_SETTINGS);
    EXPECT_EQ(1u, driver.Done());
    const std::vector<std::wstring> expected = {L"アプリ設定",       L"表示設定",         L"印刷設定",
                                                L"ツールバー設定",   L"キー設定",         L"テーマ設定",
                                                L"テーマ設定(画像)", L"テーマ設定(音声)", L"バージョン情報"};
    EXPECT_EQ(expected, captions);
    // The dump view types with the new key map, and the menu shows it.
    EXPECT_EQ(0, view->GetKeyConverter().Table().Lookup(ctrlO));
    EXPECT_EQ(std::wstring::npos, MenuText(window->MainMenu(), CMD_FILE_OPEN).find(L'\t'))
        << Utf8(MenuText(window->MainMenu(), CMD_FILE_OPEN));
    // The toolbar was rebuilt without its first button.
    EXPECT_EQ(buttons - 1, SendMessageW(window->Toolbar()->Window(), TB_BUTTONCOUNT, 0, 0));
    TBBUTTON first = {};
    SendMessageW(window->Toolbar()->Window(), TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(CMD_FILE_OPEN, first.idCommand);
    EXPECT_EQ(2, view->m_Style.colorStyle);
    EXPECT_EQ(2, g_Inifile.GetInt(L"DISP_INFO", L"ColorStyle", -1));

    // A new window starts with the stored keys in its dump view.
    DestroyWindow(window->Window());
    window = std::make_unique<TestMainWindow>();
    ASSERT_TRUE(window->Create());
    EXPECT_EQ(0, window->DumpView()->GetKeyConverter().Table().Lookup(ctrlO));
    view = window->DumpView();
}

namespace
{
// One toolbar button as the user meets it.
struct ShownButton
{
    int command;
    bool inside;  // as wide as it is inside the toolbar's window
    bool hit;     // the toolbar is the window under its centre
    bool drawn;   // the screen shows more than one colour there (its image)

    bool operator==(const ShownButton& other) const
    {
        return command == other.command && inside == other.inside && hit == other.hit && drawn == other.drawn;
    }
};

std::ostream& operator<<(std::ostream& out, const ShownButton& b)
{
    return out << "{" << b.command << (b.inside ? " inside" : " cut off") << (b.hit ? " hit" : " missed")
               << (b.drawn ? " drawn}" : " blank}");
}

// The toolbar's buttons (separators left out) as the screen shows them.
std::vector<ShownButton> ShownButtons(HWND main, HWND toolbar)
{
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(0);
    RECT client = {};
    GetClientRect(toolbar, &client);
    std::vector<ShownButton> shown;
    const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        TBBUTTON button = {};
        SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & BTNS_SEP)
            continue;
        RECT item = {};
        SendMessageW(toolbar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        POINT corner = {item.left, item.top};
        ClientToScreen(toolbar, &corner);
        const int width = item.right - item.left;
        const int height = item.bottom - item.top;
        const POINT centre = {corner.x + width / 2, corner.y + height / 2};
        MemoryCanvas canvas(width, height);
        HDC screen = GetDC(nullptr);
        BitBlt(canvas.Dc(), 0, 0, width, height, screen, corner.x, corner.y, SRCCOPY);
        ReleaseDC(nullptr, screen);
        shown.push_back({button.idCommand, item.left >= client.left && item.right <= client.right,
                         WindowFromPoint(centre) == toolbar, canvas.AnyOtherThan(canvas.Pixel(0, 0), 0, width)});
    }
    return shown;
}

// What the list says the toolbar holds: its commands that have an item, each shown whole.
std::vector<ShownButton> ExpectedButtons(KeyAssignModel_ST& model, const std::vector<int>& list)
{
    std::vector<ShownButton> expected;
    for (int command : list)
        if (command != 0 && model.FindItem(command))
            expected.push_back({command, true, true, true});
    return expected;
}
}

// After the settings sheet the toolbar shows exactly the buttons the toolbar page holds, at
// once and whole (no resize needed), whether the page was only looked at or changed, and
// whether the sheet ended with OK or with 適用 and then キャンセル.
TEST_F(EditorWindow, AfterTheSettingsSheetTheToolbarShowsEveryButtonOfThePage)
{
    SetTestTimeLimit(90);
    ShowWindow(window->Window(), SW_SHOWNORMAL);
    SetWindowPos(window->Window(), HWND_TOP, 0, 0, 900, 600, SWP_SHOWWINDOW);
    const std::vector<ShownButton> before = ShownButtons(window->Window(), window->Toolbar()->Window());
    ASSERT_EQ(ExpectedButtons(window->KeyModel(), g_SaveData.toolbarCommands), before);
    ASSERT_GT(before.size(), 20u);
    window->realSheet = true;
    const struct
    {
        const char* name;
        bool removeFirst;
        bool applyThenCancel;
    } cases[] = {
        {"looked at, OK", false, false},
        {"looked at, 適用 and キャンセル", false, true},
        {"first button removed, OK", true, false},
        {"first button removed, 適用 and キャンセル", true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& sheet) {
            DialogView page(OpenSheetPage(sheet.Window(), 3));
            if (c.removeFirst)
            {
                ClickListRow(page.ItemByClass(WC_LISTVIEWW, 0), 0);
                page.Click(page.ItemByText(L">> 削除"));
            }
            PressSheetButton(sheet.Window(), c.applyThenCancel ? PSBTN_APPLYNOW : PSBTN_OK);
            if (c.applyThenCancel)
                PressSheetButton(sheet.Window(), PSBTN_CANCEL);
        });
        window->OnCommand(CMD_APP_SETTINGS);
        ASSERT_EQ(1u, driver.Done());
        const std::vector<int> pageList = g_SaveData.toolbarCommands;
        // The page's list is the stored one.
        EXPECT_EQ(static_cast<int>(pageList.size()), g_Inifile.GetInt(L"TOOLBAR", L"count", -1));
        EXPECT_EQ(ExpectedButtons(window->KeyModel(), pageList),
                  ShownButtons(window->Window(), window->Toolbar()->Window()));
    }
}

TEST_F(EditorWindow, TheVersionCommandShowsTheVersionPageAlone)
{
    DialogDriver driver;
    std::vector<std::wstring> captions;
    std::wstring title;
    bool hasIcon = false;
    driver.OnNextDialog([&](DialogView& sheet) {
        captions = TabCaptions(sheet.Window());
        title = sheet.Title();
        DialogView page(SheetPage(sheet.Window(), 0));
        hasIcon = SendMessageW(page.ItemByText(L"OK"), BM_GETIMAGE, IMAGE_ICON, 0) != 0;
        page.Click(page.ItemByText(L"バージョンアップの通知をしない"));
        PressSheetButton(sheet.Window(), PSBTN_OK);
    });
    window->OnCommand(CMD_VERSION_INFO);
    EXPECT_EQ(1u, driver.Done());
    EXPECT_EQ(std::vector<std::wstring>{L"バージョン情報"}, captions);
    EXPECT_EQ(L"バージョン情報", title);
    EXPECT_TRUE(hasIcon) << "the program's icon resource";
    EXPECT_EQ(1, g_Inifile.GetInt(L"VERSION", L"notify", -1));
}

TEST_F(EditorWindow, TheToolbarHoldsAtMost32ButtonsOfCommandsThatHaveAnItem)
{
    std::vector<int> list;
    for (int i = 0; i < 20; ++i)
        list.insert(list.end(), {CMD_FILE_OPEN, CMD_THEME_INSTALL, 0, CMD_EDIT_COPY});
    g_SaveData.toolbarCommands = list;
    window->BuildToolbar();
    HWND toolbar = window->Toolbar()->Window();
    int buttons = 0;
    int separators = 0;
    const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        TBBUTTON button = {};
        SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        EXPECT_NE(CMD_THEME_INSTALL, button.idCommand);
        (button.fsStyle & BTNS_SEP) ? ++separators : ++buttons;
    }
    EXPECT_EQ(32, buttons);
    EXPECT_EQ(20, separators);
}

struct CloseCase
{
    const char* name;
    std::vector<int> answers;  // the save question first
    bool readOnlyFile;
    bool closed;
    std::string fileAfter;
};

TEST_F(EditorWindow, ClosingAModifiedDocumentAsksAndOnlyASuccessfulSaveOrNoLetsItGo)
{
    SetTestTimeLimit(60);
    const std::string original(16, '\x22');
    std::string saved = original;
    saved.insert(saved.begin(), '\xAB');
    const CloseCase cases[] = {
        {"cancel keeps the window", {IDCANCEL}, false, false, original},
        {"no closes without saving", {IDNO}, false, true, original},
        {"yes saves and closes", {IDYES}, false, true, saved},
        {"a failed save keeps the window", {IDYES, IDOK}, true, false, original},
    };
    for (const CloseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!window)
            SetUp();
        const std::wstring path = MakeFile((std::wstring(L"close") + std::to_wstring(&c - cases) + L".bin").c_str(),
                                           original);
        Open(path);
        TypeByte(0xAB);
        if (c.readOnlyFile)
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        MessageBoxRecorder boxes;
        for (int answer : c.answers)
            boxes.Expect(answer);
        EXPECT_EQ(c.closed, Close());
        ASSERT_FALSE(boxes.Boxes().empty());
        EXPECT_EQ(L"\"close" + std::to_wstring(&c - cases) + L".bin\"への変更を保存しますか？", boxes.Boxes()[0].text);
        EXPECT_EQ(L"Corvelnaut", boxes.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING), boxes.Boxes()[0].type);
        EXPECT_EQ(0u, boxes.Pending());
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(c.fileAfter, ReadFileBytes(path));
        if (!c.closed)
        {
            EXPECT_TRUE(view->GetAction()->IsModified());
            EXPECT_TRUE(IsWindowVisible(window->Window()));
            // Leave without asking again.
            view->GetAction()->ClearModified();
            EXPECT_TRUE(Close());
        }
        window.reset();
    }
}

TEST_F(EditorWindow, ClosingKeepsTheWindowStateOnlyForANormalWindow)
{
    const RECT before = {1, 2, 3, 4};
    for (int show : {SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE})
    {
        SCOPED_TRACE(show);
        if (!window)
            SetUp();
        g_Inifile.WriteStruct(L"DISP_INFO", L"WindowRect", &before, sizeof(before));
        g_Inifile.WriteInt(77, L"DISP_INFO", L"split");
        ShowWindow(window->Window(), show);
        PumpMessages(0);
        RECT shown;
        GetWindowRect(window->Window(), &shown);
        const int split = window->SplitFrame().GetPaneSize();
        ASSERT_TRUE(Close());
        const RECT stored = StoredRect();
        if (show == SW_RESTORE)
        {
            EXPECT_TRUE(EqualRect(&shown, &stored));
            EXPECT_EQ(split, g_Inifile.GetInt(L"DISP_INFO", L"split", -1));
        }
        else
        {
            EXPECT_TRUE(EqualRect(&before, &stored));
            EXPECT_EQ(77, g_Inifile.GetInt(L"DISP_INFO", L"split", -1));
        }
        window.reset();
    }
}

// A copy's or cut's voice says that it worked: one whose bytes did not reach the clipboard,
// held by another program, is reported and plays none; once the clipboard is free it plays.
TEST_F(EditorWindow, ACopyOrCutThatFailedPlaysNoVoice)
{
    Open(MakeFile(L"copy.bin", "ABCDEFGH"));
    const struct
    {
        int command;
        const char* voice;
    } commands[] = {{CMD_EDIT_COPY, "edit_copy"}, {CMD_EDIT_CUT, "edit_cut"}};
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.voice);
        view->SetCaret(2, false);
        view->SetCaret(6, true);
        window->voices.clear();
        {
            ClipboardHolder holder;
            ASSERT_TRUE(holder.Holds());
            MessageBoxRecorder boxes;
            boxes.Expect(IDOK);
            window->OnCommand(c.command);
            EXPECT_EQ(0u, boxes.Pending()) << "the failure was not reported";
        }
        EXPECT_TRUE(window->voices.empty());
        EXPECT_EQ(8, view->GetAction()->GetSize());

        window->OnCommand(c.command);
        EXPECT_EQ(std::vector<std::string>{c.voice}, window->voices);
    }
    EXPECT_EQ(4, view->GetAction()->GetSize());
}

TEST_F(EditorWindow, WhileTheEndVoicePlaysTheWindowHidesAndOnlyItsOwnTimerClosesIt)
{
    window->voicePlaying = true;
    EXPECT_FALSE(Close());
    EXPECT_FALSE(IsWindowVisible(window->Window()));
    EXPECT_EQ(0, window->voiceWaits);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window->Window()); }));
    EXPECT_EQ(1, window->voiceWaits);
}

TEST_F(EditorWindow, AFrameArrivingDuringALongFillIsAppliedOnlyAfterIt)
{
    SetTestTimeLimit(90);
    // A large document, so that the fill runs long enough to be caught running.
    const int64_t size = 24LL << 20;
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0x33);
    view->GetAction()->InsertAtCaret(bytes.data(), size);
    bytes.clear();
    bytes.shrink_to_fit();
    view->m_FillPattern = {0xAA, 0x55};
    view->m_FillFirst = 0;
    view->m_FillEnd = size;

    std::atomic<bool> sent(false);
    std::atomic<bool> duringJob(false);
    HWND target = window->Window();
    std::thread other([&] {
        // Another program sends its frame as soon as the fill runs.
        const DWORD start = GetTickCount();
        while (!view->IsWorkerRunning() && GetTickCount() - start < 20000)
            Sleep(0);
        WmCopyDataHelper_CL frames;
        frames.Send(0, target, MsgNotifyGrepAdrs_CL(0x100, 0x10));
        duringJob = view->IsWorkerRunning();
        sent = true;
    });
    view->ExecuteCommand(CMD_EDIT_FILL_RUN);
    other.join();
    ASSERT_TRUE(sent.load());
    ASSERT_TRUE(duringJob.load()) << "the fill ended before the frame arrived";

    // It waited at the document gate and runs from its queue once the gate has opened.
    EXPECT_TRUE(PumpUntil([&] { return !window->selects.empty(); }, 10000));
    ASSERT_EQ(1u, window->selects.size());
    EXPECT_FALSE(window->selects[0].duringJob);
    int64_t start = 0, length = 0;
    view->GetSelection(&start, &length);
    EXPECT_EQ(0x100, start);
    EXPECT_EQ(0x10, length);
    EXPECT_EQ(0xAA, view->GetByte(0));
    EXPECT_EQ(0x55, view->GetByte(size - 1));
}
}
