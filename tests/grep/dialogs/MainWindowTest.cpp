// The main dialog: first start, stored settings, sizes and layout, and searches run from it
// (progress dialog included) with the hits in the list and the count in a message box.
#include "tests/grep/dialogs/GrepDialogTest.h"

#include "grep/program/GrepStartup.h"
#include "library/controls/GroupBox.h"
#include "library/controls/Tab.h"
#include "tests/editor/app/patterninput/PatternFaultTexts.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace greptest;
using namespace patternfault;

namespace
{
// Adds two ways to press search on the fixture's dialog. Search is for a run that ends in the
// count message and returns that message. ExpectRefusedSearch is for a run that must stop at a
// notice, so its callers set the path and pattern themselves and afterwards compare hits and
// settings with what they noted before. Both leave the dialog open, so one test can search several
// times and watch history and results build up.
class MainDialog : public GrepDialogTest
{
protected:
    // The default window rectangle, 650 x 540 in the middle of the primary screen's full-screen
    // client area. An area 1050 wide gives x = (1050 - 650) / 2 = 200 and a right edge of 850. The
    // division drops a half pixel, and the expected position has to round the same way because the
    // tests compare it exactly.
    RECT Centred()
    {
        int x = (GetSystemMetrics(SM_CXFULLSCREEN) - 650) / 2;
        int y = (GetSystemMetrics(SM_CYFULLSCREEN) - 540) / 2;
        return RECT{x, y, x + 650, y + 540};
    }
    std::wstring Search(const std::wstring& folder, const wchar_t* filter, const wchar_t* hexPattern)
    {
        // Starts at 0 because RunSearch leaves type alone when it did not see exactly one box; the
        // icon check below then fails too instead of reading an unset value.
        UINT type = 0;
        std::wstring text = RunSearch(main, folder, filter, hexPattern, &type);
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), type);
        return text;
    }
    // Starts a search that is to be refused with the one notice message, owned by the dialog;
    // the filter names files that were never searched.
    void ExpectRefusedSearch(const std::wstring& message)
    {
        // The filter box is an extended combo box, so its edit field has to be asked for by
        // message. The text goes straight into that field, as if typed. "*.new" is in no test's
        // history, so remembering it would raise the stored filter count that the callers compare.
        SetWindowTextW(reinterpret_cast<HWND>(SendMessageW(main.FilterCombo()->Window(), CBEM_GETEDITCONTROL, 0, 0)),
                       L"*.new");
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        main.StartSearch();
        const std::vector<RecordedMessageBox> shown = boxes.Boxes();
        // Guards shown[0]. A failed ASSERT leaves this helper only, so the caller carries on with
        // its own checks; it also needs a function returning void, which is why the message is not
        // handed back.
        ASSERT_EQ(1u, shown.size());
        ExpectNotice(shown[0], message, main.Window());
    }
};
}

// Nothing is written to the scratch settings before Open, so the values below are the dialog's own
// defaults.
TEST_F(MainDialog, FirstStartWithoutSettings)
{
    HWND dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(L"Siltmorran", WindowText(dialog));
    RECT rect;
    GetWindowRect(dialog, &rect);
    RECT expected = Centred();
    EXPECT_EQ(expected.left, rect.left);
    EXPECT_EQ(expected.top, rect.top);
    EXPECT_EQ(650, SizeOf(rect).cx);
    EXPECT_EQ(540, SizeOf(rect).cy);
    LONG_PTR style = StyleOf(dialog);
    // Compares the masked bits with the whole mask, since a plain test for non-zero would pass
    // with just one of the three styles set.
    EXPECT_TRUE((style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    EXPECT_EQ(GetDocumentsFolder(), main.PathEdit()->GetText());
    // The comparison above would also hold if both texts were empty.
    EXPECT_FALSE(main.PathEdit()->GetText().empty());
    EXPECT_FALSE(StyleOf(main.PathEdit()->Window()) & ES_MULTILINE);
    EXPECT_EQ(260, SendMessageW(main.PathEdit()->Window(), EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(1, Count(main.FilterCombo()->Window()));
    EXPECT_EQ(L"*.*", main.FilterCombo()->GetText());
    EXPECT_EQ(BST_CHECKED, SendMessageW(main.SubfolderCheck()->Window(), BM_GETCHECK, 0, 0));
    // Tab 1 is the hexadecimal one, as the case table of the refused patterns shows; RunSearch
    // relies on this start, because it types hexadecimal text without choosing a tab.
    EXPECT_EQ(1, main.Panel().CurrentTab());
    // The encoding constants double as row numbers of the combo box, so the selected row is
    // compared with the constant directly.
    EXPECT_EQ(TEXT_ENCODING_SJIS, Selection(main.Panel().EncodingCombo()->Window()));
    EXPECT_EQ(L"検索内容", main.Panel().GroupBox()->GetText());

    HWND list = main.ResultList()->Window();
    // An owner-data list holds no rows itself: it knows a count and asks its parent for the text
    // of each cell.
    EXPECT_TRUE(StyleOf(list) & LVS_OWNERDATA);
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // The list view keeps these styles apart from the window's extended style, so
    // GetWindowLongPtrW would not show them.
    DWORD extras = static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT),
              extras & (LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT));
    EXPECT_EQ(3, main.ResultList()->ColumnCount());
    EXPECT_EQ(200, SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_EQ(180, SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    EXPECT_EQ(800, SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0));
}

TEST_F(MainDialog, StoredSettingsAreUsed)
{
    // The settings must be in place before Open. The dialog object already exists by now, built
    // before SetUp named the settings file, so it has to read them when its window is created.
    g_Inifile.WriteString(L"GREP_SEARCH", L"search_path", L"C:\\data");
    // WriteInt takes the value first and then section and key, while WriteString takes the value
    // last.
    g_Inifile.WriteInt(0, L"GREP_SEARCH", L"search_sub_folder");
    g_Inifile.WriteInt(TEXT_ENCODING_UTF16BE, L"GREP_SEARCH", L"dec_index");
    // The filter history is stored as a count followed by item0, item1 and so on, newest first;
    // item0 is the text the box shows after opening.
    g_Inifile.WriteInt(2, L"GREP_SEARCH_EXT", L"count");
    g_Inifile.WriteString(L"GREP_SEARCH_EXT", L"item0", L"*.bin");
    g_Inifile.WriteString(L"GREP_SEARCH_EXT", L"item1", L"*.txt");
    // Stored as edges, not as a size: 820 - 20 gives the width of 800 expected below.
    RECT saved = {20, 30, 820, 630};
    g_Inifile.WriteStruct(L"WINDOW", L"pos", &saved, sizeof(saved));

    HWND dialog = Open();
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(20, rect.left);
    EXPECT_EQ(30, rect.top);
    EXPECT_EQ(800, SizeOf(rect).cx);
    EXPECT_EQ(L"C:\\data", main.PathEdit()->GetText());
    EXPECT_EQ(BST_UNCHECKED, SendMessageW(main.SubfolderCheck()->Window(), BM_GETCHECK, 0, 0));
    EXPECT_EQ(TEXT_ENCODING_UTF16BE, Selection(main.Panel().EncodingCombo()->Window()));
    EXPECT_EQ(2, Count(main.FilterCombo()->Window()));
    EXPECT_EQ(L"*.bin", main.FilterCombo()->GetText());
}

TEST_F(MainDialog, SavedRectangleOffEveryMonitorGivesTheDefault)
{
    // Has the default size, 650 x 540, so only the position can tell whether the stored rectangle
    // or the default was used.
    RECT saved = {5000, 5000, 5650, 5540};
    g_Inifile.WriteStruct(L"WINDOW", L"pos", &saved, sizeof(saved));
    HWND dialog = Open();
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(Centred().left, rect.left);
    EXPECT_EQ(Centred().top, rect.top);
}

TEST_F(MainDialog, MovesAndSizesAreSaved)
{
    HWND dialog = Open();
    SetWindowPos(dialog, nullptr, 33, 44, 700, 600, SWP_NOZORDER);
    PumpMessages();
    RECT stored = {};
    // Asserted because the zeroed rectangle would otherwise be compared when nothing was stored.
    ASSERT_TRUE(g_Inifile.GetStruct(L"WINDOW", L"pos", &stored, sizeof(stored)));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces. The right edge is 33 + 700 = 733 and the bottom 44 + 600 = 644.
    EXPECT_EQ((RECT{33, 44, 733, 644}.left), stored.left);
    EXPECT_EQ(44, stored.top);
    EXPECT_EQ(733, stored.right);
    EXPECT_EQ(644, stored.bottom);
}

TEST_F(MainDialog, SizingKeepsTheMinimumFromTheDraggedEdge)
{
    HWND dialog = Open();
    // The least size is 650 x 340. A side that is too short grows at the dragged edge while the
    // opposite edge stays: dragging the left edge of a 200 x 200 rectangle ending at x = 300 gives
    // left = 300 - 650 = -350. A direction not being dragged grows to the right or downwards, so
    // the same case gets bottom = 100 + 340 = 440. The last two cases, one exactly at the limit,
    // must come back unchanged.
    struct Case
    {
        WPARAM edge;
        RECT in, out;
    } cases[] = {
        {WMSZ_RIGHT, {100, 100, 300, 300}, {100, 100, 750, 440}},
        {WMSZ_LEFT, {100, 100, 300, 300}, {-350, 100, 300, 440}},
        {WMSZ_TOPLEFT, {100, 100, 300, 300}, {-350, -40, 300, 300}},
        {WMSZ_TOP, {100, 100, 900, 300}, {100, -40, 900, 300}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 649, 339}, {0, 0, 650, 340}},
        {WMSZ_BOTTOMRIGHT, {0, 0, 650, 340}, {0, 0, 650, 340}},
        {WMSZ_BOTTOM, {10, 10, 1010, 810}, {10, 10, 1010, 810}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        RECT rect = c.in;
        // WM_SIZING carries a pointer to the proposed rectangle and the handler corrects it in
        // place. Sending it directly needs no mouse and leaves the real window as it is.
        SendMessageW(dialog, WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&rect));
        EXPECT_EQ(c.out.left, rect.left);
        EXPECT_EQ(c.out.top, rect.top);
        EXPECT_EQ(c.out.right, rect.right);
        EXPECT_EQ(c.out.bottom, rect.bottom);
    }
}

TEST_F(MainDialog, LayoutFollowsTheClientArea)
{
    HWND dialog = Open();
    // The width of one full-width letter in the combo box's font; the expected combo width below
    // is derived from it, so the test does not depend on which font is installed.
    int unit = main.Panel().PatternCombo()->GetTextWidth(L"Ｗ");
    int previousComboWidth = 0;
    // Wide first, then narrow, so that the second pass can show the pattern box shrinking again.
    for (int width : {1000, 650})
    {
        SCOPED_TRACE(width);
        SetWindowPos(dialog, nullptr, 0, 0, width, 600, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages();
        RECT client;
        GetClientRect(dialog, &client);
        // A client rectangle starts at 0,0, so its right and bottom are also its width and height.
        const int W = client.right, H = client.bottom;
        // The buttons stand 8 pixels in from the right edge, at least 84 wide.
        RECT search = RectInParent(main.SearchButton()->Window());
        EXPECT_EQ(W - 8, search.right);
        EXPECT_EQ(8, search.top);
        EXPECT_GE(SizeOf(search).cx, 84);
        RECT close = RectInParent(main.CloseButton()->Window());
        EXPECT_EQ(search.left, close.left);
        EXPECT_EQ(search.bottom + 8, close.top);
        // The panel reaches to 8 pixels left of them; the list lies 8 pixels below it.
        RECT group = RectInParent(main.Panel().GroupBox()->Window());
        EXPECT_EQ(search.left - 8, SizeOf(group).cx);
        RECT list = RectInParent(main.ResultList()->Window());
        EXPECT_EQ(0, list.left);
        EXPECT_EQ(group.bottom + 8, list.top);
        EXPECT_EQ(W, SizeOf(list).cx);
        EXPECT_EQ(H, list.bottom);
        RECT path = RectInParent(main.PathEdit()->Window());
        // The path box takes up all growth in width and the browse button moves along with it: a
        // client area 900 wide gives a path box of 704 and a button at 744.
        EXPECT_EQ(W - 196, SizeOf(path).cx);
        EXPECT_EQ(W - 196 + 40, RectInParent(main.BrowseButton()->Window()).left);
        RECT combo = RectInParent(main.Panel().PatternCombo()->Window());
        // The panel's width less two and a half letters, with the half rounded down: a unit of 13
        // takes off 26 + 6 = 32.
        EXPECT_EQ(SizeOf(group).cx - (2 * unit + unit / 2), SizeOf(combo).cx);
        // Zero on the first pass, when there is no earlier width to compare with.
        if (previousComboWidth)
        {
            EXPECT_LT(SizeOf(combo).cx, previousComboWidth);
        }
        previousComboWidth = SizeOf(combo).cx;
    }
}

TEST_F(MainDialog, SubfolderBoxIsSavedWhenClicked)
{
    Open();
    // BM_CLICK acts like a user's click and notifies the dialog, which BM_SETCHECK would not do.
    // The box starts checked, so the first click must store 0.
    SendMessageW(main.SubfolderCheck()->Window(), BM_CLICK, 0, 0);
    EXPECT_EQ(L"0", Setting(L"GREP_SEARCH", L"search_sub_folder"));
    SendMessageW(main.SubfolderCheck()->Window(), BM_CLICK, 0, 0);
    EXPECT_EQ(L"1", Setting(L"GREP_SEARCH", L"search_sub_folder"));
}

TEST_F(MainDialog, SearchListsTheHitsAndReportsTheirNumber)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    // Folders too are entered only when their names match the filter.
    ASSERT_TRUE(MakeFolder(tree + L"\\sub.bin"));
    // Does not match "*.bin", so four.bin inside it must stay unfound although its own name
    // matches.
    ASSERT_TRUE(MakeFolder(tree + L"\\other"));
    // The pattern 41 42 stands at offsets 2 and 4. With the one hit at offset 0 in two.bin that
    // makes the three hits expected.
    ASSERT_TRUE(WriteBytes(tree + L"\\one.bin", {0x00, 0x00, 0x41, 0x42, 0x41, 0x42}));
    ASSERT_TRUE(WriteBytes(tree + L"\\sub.bin\\two.bin", {0x41, 0x42}));
    ASSERT_TRUE(WriteBytes(tree + L"\\other\\four.bin", {0x41, 0x42}));
    ASSERT_TRUE(WriteBytes(tree + L"\\three.txt", {0x41, 0x42}));
    Open();

    EXPECT_EQ(L"3件見つかりました。", Search(tree, L"*.bin", L"4142"));
    ASSERT_EQ(3, SendMessageW(main.ResultList()->Window(), LVM_GETITEMCOUNT, 0, 0));
    // Counted in bytes, not in the four digits typed.
    EXPECT_EQ(2, main.Results().PatternLength());

    // Rows in the order found; the walk's order between the files is the system's.
    int oneRow = CellText(0, 0) == L"one.bin" ? 0 : 2;
    int twoRow = oneRow == 0 ? 2 : 0;
    EXPECT_EQ(L"one.bin", CellText(oneRow, 0));
    EXPECT_EQ(L"one.bin", CellText(oneRow + 1, 0));
    EXPECT_EQ(L"0x0000000000000002", CellText(oneRow, 1));
    EXPECT_EQ(L"0x0000000000000004", CellText(oneRow + 1, 1));
    EXPECT_EQ(tree + L"\\", CellText(oneRow, 2));
    EXPECT_EQ(L"two.bin", CellText(twoRow, 0));
    EXPECT_EQ(L"0x0000000000000000", CellText(twoRow, 1));
    EXPECT_EQ(tree + L"\\sub.bin\\", CellText(twoRow, 2));
    // Two entries for three hits: the second hit in one.bin adds none.
    EXPECT_EQ(2u, main.Results().Paths().size());

    // What the search remembers.
    EXPECT_EQ(tree, Setting(L"GREP_SEARCH", L"search_path"));
    EXPECT_EQ(tree, main.SearchFolder());
    // The new filter went in front of the "*.*" that a first start offers.
    EXPECT_EQ(L"2", Setting(L"GREP_SEARCH_EXT", L"count"));
    EXPECT_EQ(L"*.bin", Setting(L"GREP_SEARCH_EXT", L"item0"));
    EXPECT_EQ(L"*.*", Setting(L"GREP_SEARCH_EXT", L"item1"));
    EXPECT_EQ(L"1: 41 42", Setting(L"GREP_SEARCH", L"item0"));
    // A search that runs rewrites the typed "4142" byte by byte in the field; a refused one leaves
    // the text as typed.
    EXPECT_EQ(L" 41 42", WindowText(main.Panel().PatternEdit()));

    // Without sub-folders, and a new search clears the old hits.
    SendMessageW(main.SubfolderCheck()->Window(), BM_CLICK, 0, 0);
    ASSERT_EQ(BST_UNCHECKED, SendMessageW(main.SubfolderCheck()->Window(), BM_GETCHECK, 0, 0));
    // Only one.bin is left, with its two hits. Had the earlier three stayed, the list would hold
    // five rows.
    EXPECT_EQ(L"2件見つかりました。", Search(tree, L"*.bin", L"4142"));
    EXPECT_EQ(2, SendMessageW(main.ResultList()->Window(), LVM_GETITEMCOUNT, 0, 0));
}

TEST_F(MainDialog, FilterHistoryKeepsThirtyNewestFirst)
{
    // An empty folder keeps the many searches short; a search without hits still puts its filter
    // in the history.
    std::wstring empty = scratch.File(L"empty");
    ASSERT_TRUE(MakeFolder(empty));
    Open();
    // 31 new filters on top of "*.*" make 32 entries, two more than are kept.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(L"0件見つかりました。", Search(empty, (L"*." + std::to_wstring(i)).c_str(), L"41"));
    // "*.*", which a first start offers, and *.0 have dropped out.
    ASSERT_EQ(30u, main.FilterHistory().size());
    EXPECT_EQ(L"*.30", main.FilterHistory().front());
    EXPECT_EQ(L"*.1", main.FilterHistory().back());
    EXPECT_EQ(30, Count(main.FilterCombo()->Window()));

    // A filter already in the history moves to the front instead of being added again. The oldest
    // entry therefore stays "*.1"; a second "*.10" would have pushed it out and left "*.2" last.
    Search(empty, L"*.10", L"41");
    EXPECT_EQ(30u, main.FilterHistory().size());
    EXPECT_EQ(L"*.10", main.FilterHistory().front());
    EXPECT_EQ(L"*.1", main.FilterHistory().back());
    EXPECT_EQ(L"*.10", main.FilterCombo()->GetText());
    EXPECT_EQ(L"30", Setting(L"GREP_SEARCH_EXT", L"count"));
    EXPECT_EQ(L"*.10", Setting(L"GREP_SEARCH_EXT", L"item0"));
}

TEST_F(MainDialog, EmptyPatternOrEmptyFilterFindNothing)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    // Holds the very byte searched for, so a count of zero can only come from the empty pattern or
    // filter. The last search confirms that the file is found once both are given.
    ASSERT_TRUE(WriteBytes(tree + L"\\a.bin", {0x41}));
    Open();
    // An empty pattern is not refused like a malformed one: it ends in the ordinary count message.
    EXPECT_EQ(L"0件見つかりました。", Search(tree, L"*.*", L""));
    EXPECT_EQ(0, main.Results().PatternLength());
    EXPECT_EQ(L"0件見つかりました。", Search(tree, L"", L"41"));
    EXPECT_EQ(L"*.*", main.FilterHistory().front()); // an empty filter is not remembered
    EXPECT_EQ(L"1件見つかりました。", Search(tree, L"*.*", L"41"));
}

TEST_F(MainDialog, AFolderThatDoesNotExistIsSaidSoAndNothingIsSearched)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(WriteBytes(tree + L"\\a.bin", {0x41, 0x41}));
    Open();
    ASSERT_EQ(L"2件見つかりました。", Search(tree, L"*.bin", L"41"));
    // Noted after the successful search, so that they include what it remembered; each case below
    // must leave them as they are.
    const std::wstring settingsBefore = Setting(L"GREP_SEARCH", L"search_path");
    const std::wstring filtersBefore = Setting(L"GREP_SEARCH_EXT", L"count");
    const std::wstring patternsBefore = Setting(L"GREP_SEARCH", L"count");
    // Without sub-folders, so that a walk started wrongly (an empty path reads as the drive's
    // root) stays short.
    SendMessageW(main.SubfolderCheck()->Window(), BM_SETCHECK, BST_UNCHECKED, 0);

    const struct
    {
        const char* name;
        std::wstring folder;
    } cases[] = {
        {"a folder that is not there", scratch.File(L"missing")},
        {"below a folder that is not there", scratch.File(L"missing\\deeper")},
        {"a file, not a folder", tree + L"\\a.bin"},
        {"nothing typed", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        main.PathEdit()->SetText(c.folder.c_str());
        // The file holds no 42, so a search that ran after all would replace the two listed hits
        // with none, and remembering this new pattern would change the stored count.
        SetWindowTextW(main.Panel().PatternEdit(), L"42");
        // The notice names the folder on its second line; with nothing typed it ends at the line
        // break.
        ExpectRefusedSearch(L"検索フォルダが存在しません。\n" + c.folder);
        // Nothing was searched or remembered: the last search's hits stay listed.
        EXPECT_EQ(2u, main.Results().HitCount());
        EXPECT_EQ(2, SendMessageW(main.ResultList()->Window(), LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(settingsBefore, Setting(L"GREP_SEARCH", L"search_path"));
        EXPECT_EQ(filtersBefore, Setting(L"GREP_SEARCH_EXT", L"count"));
        EXPECT_EQ(patternsBefore, Setting(L"GREP_SEARCH", L"count"));
    }
}

// A pattern that is not one of its tab is refused with the editor's message before anything
// is cleared, searched or remembered: the last search's hits stay listed.
TEST_F(MainDialog, APatternThatIsNotOneOfItsTabIsRefusedAndNothingIsSearched)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    // The zero byte is what 256 would be cut to in 8 bits.
    ASSERT_TRUE(WriteBytes(tree + L"\\a.bin", {0x41, 0x00, 0x41}));
    Open();
    ASSERT_EQ(L"2件見つかりました。", Search(tree, L"*.bin", L"41"));
    const std::wstring patternsBefore = Setting(L"GREP_SEARCH", L"count");
    const std::wstring filtersBefore = Setting(L"GREP_SEARCH_EXT", L"count");

    // Here tab 0 is decimal and tab 1 hexadecimal, and bitIndex is the row in the bit-width box,
    // where row 0 means 8 bits and row 3 means 64.
    const struct
    {
        const char* name;
        int tab;
        int bitIndex;
        const wchar_t* text;
        const wchar_t* message;
    } cases[] = {
        {"hexadecimal garbage", 1, 2, L"41 zz", NOT_HEX},
        {"decimal garbage", 0, 2, L"12abc", NOT_DECIMAL},
        {"a number past 8 bits", 0, 0, L"256", RANGE_8},
        {"a number past 64 bits", 0, 3, L"99999999999999999999999",
         RANGE_64},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND tab = main.Panel().TabControl()->Window();
        SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(c.tab), 0);
        // Setting the tab by message sends no change notice, so the test sends the one the dialog
        // would get from a click; without it the panel would not learn of the new tab.
        NMHDR header = {tab, main.Panel().TabControl()->Id(), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(main.Window(), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        SendMessageW(main.Panel().BitCombo()->Window(), CB_SETCURSEL, static_cast<WPARAM>(c.bitIndex), 0);
        SetWindowTextW(main.Panel().PatternEdit(), c.text);
        ExpectRefusedSearch(c.message);
        EXPECT_EQ(c.text, WindowText(main.Panel().PatternEdit()));
        // If 256 were cut to 8 bits it would become 0 and match the file's single zero byte,
        // leaving one hit instead of two.
        EXPECT_EQ(2u, main.Results().HitCount());
        EXPECT_EQ(2, SendMessageW(main.ResultList()->Window(), LVM_GETITEMCOUNT, 0, 0));
        EXPECT_EQ(patternsBefore, Setting(L"GREP_SEARCH", L"count"));
        EXPECT_EQ(filtersBefore, Setting(L"GREP_SEARCH_EXT", L"count"));
    }
}
