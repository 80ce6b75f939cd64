// The watch list under a real dump view in a main window of this process: watch points
// appear as rows (and the pane with the first), values show as integers and floats and
// follow the context menu, a second click edits a name or a value in place (a value as one
// undo step), rows move the caret (but not while a job uses the document), the colour box
// follows the watch point's colour, and deleting the last one hides the pane and greys the
// watch commands.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/startup/SaveData.h"
#include "editor/app/watchlist/BottomInfoTab.h"
#include "editor/app/watchlist/WatchListMenu.h"
#include "editor/app/watchlist/WatchListText.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/watch/BinDumpMark.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// The items of the context menu that was open last, read while it was shown.
std::vector<UINT> g_menuItems;

// Runs as a timer callback while the context menu is open, because the menu's own message loop
// dispatches it. It records the items in g_menuItems and then closes the menu without choosing
// anything.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer set with SetTimer keeps firing until it is killed, so it goes first; a second run
    // would clear the items just read.
    KillTimer(nullptr, timer);
    // "#32768" is the window class Windows gives popup menus, and MN_GETHMENU asks such a window
    // for its menu handle.
    HWND popup = FindWindowW(L"#32768", nullptr);
    HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
    g_menuItems.clear();
    // Without a menu the loop does not run and the list stays empty. A separator has the ID 0; an
    // item that opens a submenu reports -1 and is stored as 0 too.
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i)
        g_menuItems.push_back(GetMenuItemID(menu, i) == static_cast<UINT>(-1) ? 0 : GetMenuItemID(menu, i));
    // Ends the menu loop of this thread, which lets the blocked ShowContextMenu call in
    // ContextCommand return.
    EndMenu();
}

// Opens a 64-byte document in the main window and drives the list through the same notifications
// and commands a user would cause. The helpers send messages rather than move the mouse, so a test
// can check the result on the next line.
class WatchList : public EditorWindow
{
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        watches = window->WatchList();
        ASSERT_TRUE(watches);
        list = watches->ListWindow();

        // Byte i holds the value i, so the expected value of a watch point follows from its
        // address: two bytes at 8 are 08 09, which is 0x0908 in little-endian order.
        std::string bytes(64, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i);
        const std::wstring path = scratch.File(L"data.bin");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        ASSERT_EQ(0, window->OpenFile(path));
    }

    // Hands out the document's own entries by reference, so tests can clear or recolour them
    // without going through a command.
    std::vector<WatchEntry_ST>& Entries() { return view->GetAction()->GetMarks().GetEntries(); }
    // A watch point as the watch command adds it: over the selected bytes.
    void AddWatch(int64_t address, int64_t size)
    {
        // The active end is exclusive: address 8 and size 2 select from 8 to 10. The caret is left
        // at that end, so tests about caret movement reset it afterwards.
        view->m_SelectionAnchor = address;
        view->m_SelectionActive = address + size;
        view->m_Caret = address + size;
        view->ExecuteCommand(CMD_WATCH_ADD);
        PumpMessages(0);
    }
    // Prepares document bytes for a test. The history is cleared so that the preparation is not an
    // undo step, and the list is refreshed explicitly to show the new value.
    void Write(int64_t offset, std::vector<uint8_t> bytes)
    {
        view->OverwriteBytes(offset, bytes.data(), static_cast<int32_t>(bytes.size()));
        view->GetAction()->ClearHistory(true);
        window->RefreshWatchList();
    }
    std::vector<uint8_t> Read(int64_t offset, int32_t length)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        view->GetAction()->ReadRange(bytes.data(), offset, length);
        return bytes;
    }
    int Rows() const { return ListView_GetItemCount(list); }
    std::wstring Cell(int row, int column) const { return ListCellText(list, row, column); }
    // A click on a cell as the list reports it to the main window.
    void Click(int row, int column)
    {
        RECT cell = {};
        // A negative row stands for the empty area of the list: with top set to bottom - 2, the
        // midpoint computed below lies one pixel above the bottom edge.
        if (row >= 0)
            ListView_GetSubItemRect(list, row, column, LVIR_LABEL, &cell);
        else
            GetClientRect(list, &cell), cell.top = cell.bottom - 2;
        // The notification goes straight to the main window, so the list control itself sees no
        // mouse input. Its handle and control ID are filled in because a receiver tells by them
        // which control is speaking.
        NMITEMACTIVATE click = {};
        click.hdr.hwndFrom = list;
        click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
        click.hdr.code = NM_CLICK;
        click.iItem = row;
        click.iSubItem = column;
        click.ptAction = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        SendMessageW(window->Window(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    }
    HWND Edit() const { return watches->EditWindow(); }
    bool Editing() const { return IsWindowVisible(Edit()) != FALSE; }
    // Sends the pair of messages a real key press yields, key down and then character. Whatever is
    // not Enter is sent with the Esc character, so the helper fits just these two keys.
    void Key(UINT key)
    {
        SendMessageW(Edit(), WM_KEYDOWN, key, 0);
        SendMessageW(Edit(), WM_CHAR, key == VK_RETURN ? L'\r' : 0x1B, 0);
    }
    void Select(int row)
    {
        // Selects and focuses the row as the control would itself; the resulting change
        // notification reaches the parent before this call returns.
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Opens the context menu on a row, reads its items, closes it, and gives the command.
    void ContextCommand(int row, int command)
    {
        // The timer must be set before ShowContextMenu, which blocks until CloseMenu ends the
        // menu. As the menu closes without a choice, the command is sent separately; a command of
        // 0 just reads the items into g_menuItems.
        Select(row);
        SetTimer(nullptr, 0, 50, &CloseMenu);
        watches->ShowContextMenu();
        if (command)
            SendMessageW(window->Window(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    }
    bool MenuEnabled(int command) const
    {
        // GetMenuState returns -1, with all bits set, for a command the menu does not contain, so
        // a missing command counts as disabled.
        return !(GetMenuState(window->MainMenu(), command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }

    // Both are borrowed from the main window and set in SetUp; the fixture does not destroy them.
    BottomInfoTab_CL* watches = nullptr;
    HWND list = nullptr;
};

// One row of the value table: the bytes are written at offset 8, their count is the watch point's
// size, and the last two fields are the cell texts expected after the commands.
struct ValueCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<int> commands;  // context-menu commands applied in order
    std::wstring attributes;
    std::wstring value;
};
}

// The first address needs nine hexadecimal digits, so cutting it to 32 bits would lose the leading
// 1; the second checks the padding with zeros.
TEST(WatchListText, AnAddressAbove4GiBShowsAllSixteenDigits)
{
    EXPECT_EQ(L"0000000123456789", WatchAddressText(0x123456789LL));
    EXPECT_EQ(L"00000000000000FF", WatchAddressText(0xFF));
}

// Starts with a hidden pane and a greyed save command, and expects one added watch point to change
// both. The bytes at 4 are 04 05, read as 0x0504, which is 5 * 256 + 4 = 1284.
TEST_F(WatchList, TheFirstWatchPointShowsThePaneWithItsRow)
{
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_FALSE(MenuEnabled(CMD_WATCH_SAVE));
    AddWatch(4, 2);
    ASSERT_EQ(1, Rows());
    EXPECT_TRUE(IsWindowVisible(list));
    EXPECT_TRUE(MenuEnabled(CMD_WATCH_SAVE));
    EXPECT_EQ(L"0000000000000004", Cell(0, BottomInfoTab_CL::COLUMN_ADDRESS));
    EXPECT_EQ(L"", Cell(0, BottomInfoTab_CL::COLUMN_NAME));
    EXPECT_EQ(L"(L)(Hex)", Cell(0, BottomInfoTab_CL::COLUMN_ATTRIBUTES));
    EXPECT_EQ(L"0x0504(1284)", Cell(0, BottomInfoTab_CL::COLUMN_VALUE));
    // The pane sits below the dump view.
    RECT dump, pane;
    GetWindowRect(view->Window(), &dump);
    GetWindowRect(list, &pane);
    EXPECT_LE(dump.bottom, pane.top);

    AddWatch(20, 1);
    EXPECT_EQ(2, Rows());
    EXPECT_EQ(L"0000000000000014", Cell(1, BottomInfoTab_CL::COLUMN_ADDRESS));
}

// Each case starts from a fresh watch point and applies its commands through the context menu. The
// parenthesised number depends on the path taken: FE FF shows -2 at first, but 65534 after going
// to signed decimal and back to hexadecimal. Float display needs 4 or 8 bytes in these cases; with
// 3 bytes the value stays an integer.
TEST_F(WatchList, ValuesShowAsIntegersAndFloatsAsTheContextMenuChooses)
{
    const ValueCase cases[] = {
        {"signed little-endian", {0xFE, 0xFF}, {}, L"(L)(Hex)", L"0xfffe(-2)"},
        {"decimal unsigned", {0xFE, 0xFF}, {CMD_WATCHLIST_DEC_UNSIGNED}, L"(L)(Dec)(U)", L"65534(0xfffe)"},
        {"decimal signed", {0xFE, 0xFF}, {CMD_WATCHLIST_DEC_SIGNED}, L"(L)(Dec)(S)", L"-2(0xfffe)"},
        {"big-endian", {0xFF, 0xFE}, {CMD_WATCHLIST_BIG_ENDIAN, CMD_WATCHLIST_DEC_SIGNED}, L"(B)(Dec)(S)",
         L"-2(0xfffe)"},
        {"back to hexadecimal", {0xFE, 0xFF}, {CMD_WATCHLIST_DEC_SIGNED, CMD_WATCHLIST_HEX}, L"(L)(Hex)",
         L"0xfffe(65534)"},
        {"float", {0x00, 0x00, 0x80, 0x3F}, {CMD_WATCHLIST_INT_FLOAT}, L"(L)(Float)",
         L"1.00000 (1.00000e+00) (0x3f800000)"},
        {"double", {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {CMD_WATCHLIST_INT_FLOAT}, L"(L)(Double)",
         L"1.0000000000000000 (1.0000000000000000e+00) (0x3ff0000000000000)"},
        {"a float of 3 bytes shows as an integer", {1, 0, 0}, {CMD_WATCHLIST_INT_FLOAT}, L"(L)(Hex)",
         L"0x000001(1)"},
        {"float off again", {0x00, 0x00, 0x80, 0x3F}, {CMD_WATCHLIST_INT_FLOAT, CMD_WATCHLIST_INT_FLOAT},
         L"(L)(Hex)", L"0x3f800000(1065353216)"},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Dropping the previous case's entry makes the new watch point row 0, which the commands
        // and cell checks below rely on.
        Entries().clear();
        Write(8, c.bytes);
        AddWatch(8, static_cast<int64_t>(c.bytes.size()));
        for (int command : c.commands)
            ContextCommand(0, command);
        EXPECT_EQ(c.attributes, Cell(0, BottomInfoTab_CL::COLUMN_ATTRIBUTES));
        EXPECT_EQ(c.value, Cell(0, BottomInfoTab_CL::COLUMN_VALUE));
    }
}

// The menu names the byte order and address mode that are not in force, so choosing either swaps
// the item for its opposite the next time the menu opens.
TEST_F(WatchList, TheContextMenuOffersTheOtherByteOrderAndAddressMode)
{
    AddWatch(8, 2);
    ContextCommand(0, 0);
    // The zeros are separators as CloseMenu records them. The byte order item is at index 2 and
    // the address item at index 9, the positions checked again below.
    const std::vector<UINT> followingLittle = {CMD_WATCHLIST_DELETE, 0, CMD_WATCHLIST_BIG_ENDIAN, 0,
                                               CMD_WATCHLIST_HEX, CMD_WATCHLIST_DEC_SIGNED,
                                               CMD_WATCHLIST_DEC_UNSIGNED, CMD_WATCHLIST_INT_FLOAT, 0,
                                               CMD_WATCHLIST_FIX_ADDRESS};
    EXPECT_EQ(followingLittle, g_menuItems);
    // The row the menu was opened on is kept after it closes, since the command arrives afterwards
    // and must still find its row.
    EXPECT_EQ(0, watches->ContextRow());

    ContextCommand(0, CMD_WATCHLIST_BIG_ENDIAN);
    ContextCommand(0, CMD_WATCHLIST_FIX_ADDRESS);
    ContextCommand(0, 0);
    // Stops the test on a shorter menu, for instance when no popup was found, before the fixed
    // indices are read.
    ASSERT_EQ(followingLittle.size(), g_menuItems.size());
    EXPECT_EQ(static_cast<UINT>(CMD_WATCHLIST_LITTLE_ENDIAN), g_menuItems[2]);
    EXPECT_EQ(static_cast<UINT>(CMD_WATCHLIST_UNFIX_ADDRESS), g_menuItems[9]);
    // A fixed address stays where it is when bytes are inserted before it.
    view->m_SelectionAnchor = view->m_SelectionActive = view->m_Caret = 0;
    // The byte is typed at offset 0 with an empty selection, ahead of the watch point at 8.
    view->m_TypedByte = 0xAA;
    view->ExecuteCommand(CMD_EDIT_TYPE_BYTE);
    EXPECT_EQ(8, Entries()[0].address);
}

// The first click on a cell selects it and the second opens the edit; once an edit has ended, two
// clicks are needed again. Enter and a click elsewhere store the text, Esc leaves the old name.
TEST_F(WatchList, ASecondClickEditsTheNameEnterKeepsItEscDropsIt)
{
    AddWatch(8, 2);
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    EXPECT_FALSE(Editing()) << "one click only selects";
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    ASSERT_TRUE(Editing());
    EXPECT_EQ(GetFocus(), Edit());
    SetWindowTextW(Edit(), L"カウンタ");
    Key(VK_RETURN);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(L"カウンタ", Entries()[0].name);
    EXPECT_EQ(L"カウンタ", Cell(0, BottomInfoTab_CL::COLUMN_NAME));

    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    ASSERT_TRUE(Editing());
    EXPECT_EQ(L"カウンタ", WindowText(Edit()));
    SetWindowTextW(Edit(), L"捨てる名前");
    Key(VK_ESCAPE);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(L"カウンタ", Entries()[0].name);

    // Clicking another cell while editing commits the edit.
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    SetWindowTextW(Edit(), L"合計");
    // This is a single click on a different cell, so it ends the open edit without starting
    // another.
    Click(0, BottomInfoTab_CL::COLUMN_ADDRESS);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(L"合計", Entries()[0].name);
    // Address, colour and attributes cells are not edited.
    Click(0, BottomInfoTab_CL::COLUMN_ADDRESS);
    EXPECT_FALSE(Editing());
}

// One value edit: the text the edit box should open with, the text typed over it, and the bytes
// then expected in document order.
struct EditCase
{
    const char* name;
    int64_t size;
    std::vector<int> commands;
    std::wstring startText;
    std::wstring typed;
    std::vector<uint8_t> written;
};

// Opens a value by two clicks, replaces its text, confirms with Enter and then undoes it, so that
// every case finds the same original bytes at 8.
TEST_F(WatchList, AValueEditWritesTheBytesAsOneUndoStep)
{
    SetTestTimeLimit(60);
    // The bytes at 8 are 08 09 0A 0B. As two little-endian bytes they are 0x0908, or 9 * 256 + 8 =
    // 2312 in decimal. The float case opens with the raw bits, and 1065353216 is 0x3F800000, the
    // bits of 1.0.
    const EditCase cases[] = {
        {"big-endian hexadecimal", 2, {CMD_WATCHLIST_BIG_ENDIAN}, L"0x0809", L"0x1234", {0x12, 0x34}},
        {"little-endian hexadecimal", 2, {}, L"0x0908", L"0x1234", {0x34, 0x12}},
        {"signed decimal", 2, {CMD_WATCHLIST_DEC_SIGNED}, L"2312", L"-2", {0xFE, 0xFF}},
        {"unsigned decimal", 1, {CMD_WATCHLIST_DEC_UNSIGNED}, L"8", L"255", {0xFF}},
        {"a float takes an integer", 4, {CMD_WATCHLIST_INT_FLOAT}, L"0x0b0a0908", L"1065353216",
         {0x00, 0x00, 0x80, 0x3F}},
    };
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entries().clear();
        // An empty history at the start makes the undo count of 0 checked after the undo
        // meaningful.
        view->GetAction()->ClearHistory(true);
        AddWatch(8, c.size);
        for (int command : c.commands)
            ContextCommand(0, command);
        const std::vector<uint8_t> before = Read(8, static_cast<int32_t>(c.size));
        Click(0, BottomInfoTab_CL::COLUMN_VALUE);
        Click(0, BottomInfoTab_CL::COLUMN_VALUE);
        ASSERT_TRUE(Editing());
        EXPECT_EQ(c.startText, WindowText(Edit()));
        DWORD from = 0;
        DWORD to = 0;
        // Reads the selection of the edit box. For "0x0908" it should run from 2 to 6, so typing
        // replaces the digits and keeps the prefix; a decimal text is selected from 0.
        SendMessageW(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(c.startText.compare(0, 2, L"0x") == 0 ? 2u : 0u, from) << "\"0x\" stays unselected";
        EXPECT_EQ(c.startText.size(), to);

        SetWindowTextW(Edit(), c.typed.c_str());
        Key(VK_RETURN);
        EXPECT_EQ(c.written, Read(8, static_cast<int32_t>(c.size)));
        EXPECT_EQ(64, view->GetAction()->GetSize()) << "overwritten, not inserted";
        EXPECT_TRUE(MenuEnabled(CMD_EDIT_UNDO));

        // One undo takes the whole edit back, and the watch point stays.
        view->ExecuteCommand(CMD_EDIT_UNDO);
        PumpMessages(0);
        EXPECT_EQ(before, Read(8, static_cast<int32_t>(c.size)));
        // Nothing is left to undo, so the edit was a single step; had each byte been its own step,
        // one would remain.
        EXPECT_EQ(0, view->GetAction()->GetUndoCount());
        ASSERT_EQ(1u, Entries().size());
        EXPECT_EQ(8, Entries()[0].address);
        // Restore the bytes for the next case.
        view->GetAction()->ClearHistory(true);
    }
}

// One way to change the list while a value edit is open on row 0.
struct ListChange
{
    const char* name;
    std::function<void()> change;
};

// A value edit belongs to the row it was opened on; once the list changes under it, that row
// may name another watch point, so the edit ends unwritten and no later click or Enter
// writes it anywhere.
TEST_F(WatchList, AChangeToTheListEndsAnOpenValueEditWithoutWritingIt)
{
    SetTestTimeLimit(60);
    // The two deletions differ in what row 0 then names: the other watch point in the first case,
    // the same one in the second. The edit must end in both.
    const ListChange cases[] = {
        {"the edited watch point deleted", [&] { ContextCommand(0, CMD_WATCHLIST_DELETE); }},
        {"another watch point deleted", [&] { ContextCommand(1, CMD_WATCHLIST_DELETE); }},
        {"a watch point added", [&] { AddWatch(32, 2); }},
        {"the edited value shown otherwise", [&] { ContextCommand(0, CMD_WATCHLIST_DEC_UNSIGNED); }},
    };
    for (const ListChange& c : cases)
    {
        SCOPED_TRACE(c.name);
        Entries().clear();
        AddWatch(8, 2);
        AddWatch(16, 2);
        // The whole document is compared, not just the edited bytes, because a stray write could
        // land at the other watch point.
        const std::vector<uint8_t> before = Read(0, 64);
        Click(0, BottomInfoTab_CL::COLUMN_VALUE);
        Click(0, BottomInfoTab_CL::COLUMN_VALUE);
        ASSERT_TRUE(Editing());
        SetWindowTextW(Edit(), L"0x1234");

        c.change();
        EXPECT_FALSE(Editing());
        // These are the two actions that would store an edit still open: a click on another cell
        // and Enter. The key goes to the edit box although it is hidden by now.
        Click(0, BottomInfoTab_CL::COLUMN_ADDRESS);
        Key(VK_RETURN);

        EXPECT_EQ(before, Read(0, 64));
        EXPECT_EQ(0, view->GetAction()->GetUndoCount());
    }
}

// Covers two reasons to refuse a value edit: bytes that cannot all be read and a document set to
// read-only. A name is not part of the document's bytes, so it stays editable in the second case.
TEST_F(WatchList, AValueThatCannotBeReadOrWrittenIsNotEdited)
{
    // This entry is put straight into the marks instead of through the watch command, so the list
    // and the command states are refreshed by hand. It covers 62 to 65 in a document that ends at
    // 64.
    WatchEntry_ST beyond;
    beyond.size = 4;
    beyond.address = 62;  // its last two bytes lie past the end
    view->GetAction()->GetMarks().Add(beyond);
    window->RefreshWatchList();
    window->UpdateCommandStates();
    EXPECT_EQ(L"", Cell(0, BottomInfoTab_CL::COLUMN_VALUE));
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    EXPECT_FALSE(Editing());

    // A document that may not be edited keeps its bytes; its names can still be edited.
    Entries().clear();
    AddWatch(8, 2);
    window->OnCommand(CMD_EDIT_READ_ONLY);
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    EXPECT_FALSE(Editing());
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    Click(0, BottomInfoTab_CL::COLUMN_NAME);
    EXPECT_TRUE(Editing());
    Key(VK_ESCAPE);
    EXPECT_EQ((std::vector<uint8_t>{8, 9}), Read(8, 2));
}

// Checks both directions of the link between list and caret, including that the row selected to
// follow the caret does not in turn pull the caret to the start of the watch point.
TEST_F(WatchList, SelectingARowMovesTheCaretToItsWatchPoint)
{
    AddWatch(4, 2);
    AddWatch(40, 4);
    // Adding the second watch point left the caret at 44 with 40 to 44 selected; starting from 0
    // shows that the row selection does the moving.
    view->m_Caret = view->m_SelectionAnchor = view->m_SelectionActive = 0;
    Select(1);
    EXPECT_EQ(40, view->m_Caret);
    EXPECT_EQ(view->m_SelectionAnchor, view->m_SelectionActive);
    EXPECT_EQ(L"0x00000028", window->StatusBar().GetPartText(0));
    // The caret inside a watch point selects its row.
    view->m_Caret = view->m_SelectionAnchor = view->m_SelectionActive = 5;
    window->UpdateCommandStates();
    // Offset 5 is the second byte of the watch point at 4. The next check searches on from row 0
    // and finds nothing, so the earlier selection of row 1 is gone.
    EXPECT_EQ(0, ListView_GetNextItem(list, -1, LVNI_SELECTED));
    EXPECT_EQ(-1, ListView_GetNextItem(list, 0, LVNI_SELECTED));
    EXPECT_EQ(5, view->m_Caret) << "following the caret does not move it";
}

// A row selected by another program while a fill runs on the worker: the caret stays.
TEST_F(WatchList, ASelectionWhileAJobUsesTheDocumentLeavesTheCaret)
{
    AddWatch(8, 2);
    AddWatch(40, 4);
    // From 0 a wrong jump would be visible, since the row selected during the fill belongs to
    // address 40. The fill covers the whole document, its end being exclusive.
    view->m_Caret = view->m_SelectionAnchor = view->m_SelectionActive = 0;
    view->m_FillPattern = {0xAA};
    view->m_FillFirst = 0;
    view->m_FillEnd = 64;

    // It arrives in the job's modal loop, ahead of the job's own end.
    static LVITEMW selected = {};
    // The structure is static because a posted message carries just its address, which the list
    // reads later when the message is dispatched.
    selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    selected.state = LVIS_SELECTED | LVIS_FOCUSED;
    // The row index 1 travels in wParam. Posting before the fill starts puts the message in the
    // queue, where the job's loop will find it.
    PostMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
    view->ExecuteCommand(CMD_EDIT_FILL_RUN);
    PumpMessages(0);

    EXPECT_EQ(0, view->m_Caret);
    EXPECT_EQ(std::vector<uint8_t>(64, 0xAA), Read(0, 64));
    // Afterwards rows move the caret again.
    Select(0);
    EXPECT_EQ(8, view->m_Caret);
}

// Has the main window paint the row into a memory bitmap and reads pixels back, so the result does
// not depend on what is visible on the screen. Two colours are tried to show that the box follows
// the entry.
TEST_F(WatchList, TheColourBoxShowsTheWatchPointsColour)
{
    AddWatch(8, 2);
    ASSERT_GE(view->m_MarkColours.size(), 16u);
    view->m_MarkColours[3] = RGB(10, 200, 30);
    view->m_MarkColours[7] = RGB(250, 20, 90);
    RECT row = {};
    // The rectangles are in the list's client coordinates and serve unchanged as bitmap
    // coordinates, which is why the bitmap reaches from 0 to the row's right and bottom edges.
    ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS);
    RECT box = {};
    ListView_GetSubItemRect(list, 0, BottomInfoTab_CL::COLUMN_COLOUR, LVIR_LABEL, &box);
    for (int colour : {3, 7})
    {
        Entries()[0].colour = static_cast<uint8_t>(colour);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
        // compatible with it would have no colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, row.right, row.bottom);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_LISTVIEW;
        item.itemID = 0;
        item.hwndItem = list;
        item.hDC = dc;
        item.rcItem = row;
        SendMessageW(window->Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(view->m_MarkColours[static_cast<size_t>(colour)],
                  GetPixel(dc, (box.left + box.right) / 2, (box.top + box.bottom) / 2))
            << colour;
        // The box leaves the cell's edge in the background colour.
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetPixel(dc, box.left + 1, (box.top + box.bottom) / 2));
        // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

// Both deletions use row 0: after the first, the watch point at 30 has moved up into it. The pane
// stays until the list is empty, and adding remains possible so that it can come back.
TEST_F(WatchList, DeletingTheLastWatchPointHidesThePaneAndGreysTheWatchCommands)
{
    AddWatch(8, 2);
    AddWatch(30, 1);
    ContextCommand(0, CMD_WATCHLIST_DELETE);
    ASSERT_EQ(1, Rows());
    EXPECT_EQ(30, Entries()[0].address);
    EXPECT_TRUE(IsWindowVisible(list));
    ContextCommand(0, CMD_WATCHLIST_DELETE);
    EXPECT_EQ(0, Rows());
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_FALSE(MenuEnabled(CMD_WATCH_SAVE));
    EXPECT_FALSE(MenuEnabled(CMD_WATCH_NEXT));
    EXPECT_TRUE(MenuEnabled(CMD_WATCH_ADD));
}

// A compare partner is simulated by a record whose flags the test switches by hand. While it is
// marked as searching, clicks open no edit, and an Enter in an edit already open is held back
// until the mark is gone.
TEST_F(WatchList, WhileThePartnersSearchReadsTheDocumentClicksAreNotTakenAndAValueEditWaitsForIt)
{
    SetTestTimeLimit(60);
    AddWatch(8, 2);
    const std::vector<uint8_t> before = Read(8, 2);
    // The compare partner, searching through this document.
    InstanceRecord_ST partner = {};
    partner.flags = INSTANCE_FLAG_IN_USE | INSTANCE_FLAG_SEARCHING;
    g_SaveData.compareOn = 1;
    g_SaveData.partnerRecord = &partner;

    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    EXPECT_FALSE(Editing()) << "an edit began during the search";

    partner.flags = INSTANCE_FLAG_IN_USE;
    // The clicks made during the search opened nothing, so a fresh pair is given now that the flag
    // is cleared.
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    Click(0, BottomInfoTab_CL::COLUMN_VALUE);
    ASSERT_TRUE(Editing());
    SetWindowTextW(Edit(), L"0x1234");
    // The next search begins before Enter: the value is written only once it has ended.
    partner.flags = INSTANCE_FLAG_IN_USE | INSTANCE_FLAG_SEARCHING;
    Key(VK_RETURN);
    // Gives a premature write 300 ms to show itself before the bytes are compared.
    PumpMessages(300);
    EXPECT_EQ(before, Read(8, 2)) << "written during the search";
    partner.flags = INSTANCE_FLAG_IN_USE;
    // The write comes some time after the search ends, so the bytes are polled for up to 5
    // seconds. 0x1234 in little-endian order is 34 12.
    EXPECT_TRUE(PumpUntil([&] { return Read(8, 2) == std::vector<uint8_t>({0x34, 0x12}); }, 5000));
    EXPECT_FALSE(Editing());

    g_SaveData.compareOn = 0;
    g_SaveData.partnerRecord = nullptr;
}
