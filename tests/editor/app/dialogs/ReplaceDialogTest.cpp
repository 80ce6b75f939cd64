// The replace dialog and the replace-mode bar driven under Xvfb: patterns from the two
// inputs, the search that opens the bar, replacing one hit at a time in both directions,
// skipping, replacing all with the count message, and the refusal of an empty pattern.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpReplaceDialog.h"
#include "editor/app/dialogs/BinDumpReplaceModeDialog.h"
#include "editor/app/dialogs/EditDialogs.h"
#include "editor/core/executor/CommandIds.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/editor/app/patterninput/PatternFaultTexts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace patternfault;

namespace
{
// Offsets of the first byte and one past the last: in "AB-AB-AB" the first hit is {0, 2}. Equal
// ends, as in {11, 11}, are a caret with nothing selected.
typedef std::pair<int64_t, int64_t> Range;

const wchar_t NOT_FOUND[] = L"見つかりませんでした。";

// The buttons of the two dialogs, by their texts.
HWND Button(DialogView& view, const wchar_t* text)
{
    // A missing button is reported but the null handle is still returned: the fatal ASSERT macros
    // cannot be used in a function that returns a value.
    HWND button = view.ItemByText(text);
    EXPECT_TRUE(button) << Utf8(text);
    return button;
}

// Undo takes the replacements back one at a time: states are the documents after each.
void ExpectOneUndoStepEach(DialogBench& bench, std::vector<std::string> states, const std::string& original)
{
    // With the original in front, states[i - 1] is what an undo from states[i] must bring back. It
    // also keeps the list from being empty, so size() - 1 below cannot wrap around.
    states.insert(states.begin(), original);
    for (size_t i = states.size() - 1; i > 0; --i)
    {
        // The document is compared before the undo, so the first round checks the final state and
        // the undo of state 1 is checked by the comparison with the original after the loop.
        EXPECT_EQ(states[i], bench.Bytes());
        bench.Executor().ExecuteCommand(CMD_EDIT_UNDO);
    }
    EXPECT_EQ(original, bench.Bytes());
    // A count left above zero would mean that the replacements recorded more steps than there are
    // states.
    EXPECT_EQ(0, bench.Executor().GetUndoCount());
}

// Finds the pattern edits by window class and position, because the tests reach the dialogs
// through RunReplaceDialogs and hold no dialog object to ask for its controls.
class ReplaceDialogs : public WindowTest
{
protected:
    // Each pattern input makes three extended combo boxes: pattern, encoding, bit length.
    static constexpr int SEARCH_INPUT = 0;
    // Multiplied by three in EditOf, so the replacement's pattern box is the fourth ComboBoxEx32
    // of the dialog, index 3.
    static constexpr int REPLACEMENT_INPUT = 1;

    // Types the two patterns into the replace dialog.
    static void EnterPatterns(DialogView& view, const wchar_t* search, const wchar_t* replacement)
    {
        view.Type(EditOf(view, SEARCH_INPUT), search);
        view.Type(EditOf(view, REPLACEMENT_INPUT), replacement);
    }
    // The pattern edit of the search or the replacement input.
    static HWND EditOf(DialogView& view, int input)
    {
        // The pattern box comes first of its input's three, hence index 0 for the search and 3 for
        // the replacement. Another extended combo box in the pattern input would shift the second
        // index.
        HWND combo = view.ItemByClass(L"ComboBoxEx32", 3 * input);
        // A ComboBoxEx32 is a wrapper around a combo box with an edit in it; text and keys have to
        // go to that inner edit, whose handle this message returns.
        return reinterpret_cast<HWND>(SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
    }
};
}

TEST_F(ReplaceDialogs, ReplaceOneByOneForwards)
{
    DialogBench bench("AB-AB-AB");
    bench.Select(0, 0);
    MessageBoxRecorder boxes;
    // One message box is answered: the miss after the third replacement, when no hit is left.
    boxes.Expect(IDOK);
    std::vector<Range> hits;
    std::vector<std::string> documents;
    std::wstring modeTitle;
    DialogDriver driver;
    // The handlers are queued before the dialogs run and are used in order, the first for the
    // replace dialog and the second for the bar that follows it.
    driver.OnNextDialog([&](DialogView& view) {
        EXPECT_EQ(L"置換え", view.Title());
        // The owner role moves with the open window: the replace dialog here, then the bar, and
        // the view's own window once both are closed.
        EXPECT_EQ(view.Window(), bench.view.m_DialogOwner);
        EnterPatterns(view, L"41 42", L"78 79 7A");
        view.Click(Button(view, L"次検索(↓)"));
        // Read while the dialog is still in its handler: the search has already selected the first
        // hit, {0, 2}, before the bar appears.
        hits.push_back(bench.Selection());
    });
    driver.OnNextDialog([&](DialogView& view) {
        modeTitle = view.Title();
        EXPECT_EQ(view.Window(), bench.view.m_DialogOwner);
        for (int i = 0; i < 3; ++i)
        {
            // A click replaces the selected hit and searches on behind the inserted text. The
            // replacement is one byte longer than the hit, so the next hits lie at 4 and 8 instead
            // of 3 and 6.
            view.Click(Button(view, L"置き換え実行"));
            hits.push_back(bench.Selection());
            documents.push_back(bench.Bytes());
        }
    });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    // Both handlers must have run; otherwise the comparisons below would be made on empty lists.
    EXPECT_EQ(2u, driver.Done());
    EXPECT_EQ(L"前方置き換え(↓)", modeTitle);
    EXPECT_EQ((std::vector<std::string>{"xyz-AB-AB", "xyz-xyz-AB", "xyz-xyz-xyz"}), documents);
    // The last search finds nothing: the bar closed with the miss reported to it.
    EXPECT_EQ((std::vector<Range>{{0, 2}, {4, 6}, {8, 10}, {11, 11}}), hits);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(NOT_FOUND, boxes.Boxes()[0].text);
    EXPECT_EQ(bench.ViewWindow(), bench.view.m_DialogOwner);
    // The search that opened the bar is the one change reported; the three replacements from the
    // bar add nothing to this list.
    EXPECT_EQ((std::vector<WPARAM>{CMD_SEARCH_NEXT}), bench.DocumentChanges());
    ExpectOneUndoStepEach(bench, documents, "AB-AB-AB");
    // A history entry is the tab's index, a colon and the text. Tab 1 is the hexadecimal one, and
    // its text is stored with a blank before each byte.
    EXPECT_EQ(L"1: 41 42", g_Inifile.GetString(L"SearchHistory", L"item0", L""));
    EXPECT_EQ(L"1: 78 79 7A", g_Inifile.GetString(L"ReplaceHistory", L"item0", L""));
}

TEST_F(ReplaceDialogs, ReplaceAndSkipBackwards)
{
    DialogBench bench("AB-AB-AB");
    // The caret is at the end of the document, so the first search backwards finds the last hit,
    // {6, 8}.
    bench.Select(8, 8);
    std::vector<std::string> documents;
    std::vector<Range> hits;
    std::wstring modeTitle;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        // Digits without blanks are accepted too: 4142 is the same two bytes as 41 42.
        EnterPatterns(view, L"4142", L"");
        view.Click(Button(view, L"前検索(↑)"));
    });
    driver.OnNextDialog([&](DialogView& view) {
        modeTitle = view.Title();
        hits.push_back(bench.Selection());
        view.Click(Button(view, L"置き換え実行"));
        documents.push_back(bench.Bytes());
        hits.push_back(bench.Selection());
        // Skipping leaves {3, 5} as it is and goes on backwards to {0, 2}.
        view.Click(Button(view, L"スキップ"));
        hits.push_back(bench.Selection());
        // Cancel ends the bar with a hit still selected, so no miss is reported and no message box
        // has to be expected.
        view.Click(Button(view, L"キャンセル"));
    });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    EXPECT_EQ(2u, driver.Done());
    EXPECT_EQ(L"後方置き換え(↑)", modeTitle);
    // An empty replacement deletes the hit.
    EXPECT_EQ((std::vector<std::string>{"AB-AB-"}), documents);
    EXPECT_EQ((std::vector<Range>{{6, 8}, {3, 5}, {0, 2}}), hits);
    EXPECT_EQ("AB-AB-", bench.Bytes());
    EXPECT_EQ(bench.ViewWindow(), bench.view.m_DialogOwner);
}

TEST_F(ReplaceDialogs, SkipPastTheLastHitClosesTheBar)
{
    DialogBench bench("AB-AB");
    bench.Select(0, 0);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        EnterPatterns(view, L"41 42", L"00");
        PressKey(EditOf(view, REPLACEMENT_INPUT), VK_RETURN);  // Enter in either edit searches forwards
    });
    driver.OnNextDialog([&](DialogView& view) {
        // The opening search has selected {0, 2}; the first skip moves to {3, 5}, and the second
        // finds nothing, which brings the message and closes the bar.
        view.Click(Button(view, L"スキップ"));
        EXPECT_EQ((Range{3, 5}), bench.Selection());
        view.Click(Button(view, L"スキップ"));
    });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    EXPECT_EQ(2u, driver.Done());
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("AB-AB", bench.Bytes());
    // Skipping must not leave anything to undo.
    EXPECT_EQ(0, bench.Executor().GetUndoCount());
}

TEST_F(ReplaceDialogs, ReplaceAllStartsAtTheTopAndReportsTheCount)
{
    DialogBench bench("AB-AB-AB");
    bench.Select(5, 7);  // "-A": prefilled, then overwritten by the test
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    HWND replaceWindow = nullptr;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        replaceWindow = view.Window();
        // The selected bytes 5 and 6 are prefilled as hexadecimal text in the search box.
        EXPECT_EQ(L" 2D 41", view.Text(EditOf(view, SEARCH_INPUT)));
        EnterPatterns(view, L"41 42", L"5A");
        view.Click(Button(view, L"全置換え"));
    });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    EXPECT_EQ(1u, driver.Done());
    // The hits at 0 and 3 lie before the selection and are replaced as well, so the run does not
    // begin at the caret.
    EXPECT_EQ("Z-Z-Z", bench.Bytes());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"3件のデータを置き換えました。", boxes.Boxes()[0].text);
    EXPECT_EQ(L"置き換え結果", boxes.Boxes()[0].caption);
    // The type also carries the button flags; the mask leaves the icon to compare.
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), boxes.Boxes()[0].type & MB_ICONMASK);
    // The dialog is gone by now, so the owner is compared with the handle saved in the handler.
    EXPECT_EQ(replaceWindow, boxes.Boxes()[0].owner);
    // Three replacements are reported as a single change, yet the undo check below finds one step
    // for each of them.
    EXPECT_EQ((std::vector<WPARAM>{CMD_REPLACE_ALL}), bench.DocumentChanges());
    ExpectOneUndoStepEach(bench, {"Z-AB-AB", "Z-Z-AB", "Z-Z-Z"}, "AB-AB-AB");
}

TEST_F(ReplaceDialogs, AReplaceAllThatRunsOutOfMemoryTellsItsCountOnce)
{
    DialogBench bench("AB-AB-AB");
    bench.Select(0, 0);
    // Each replacement records its marker, the deletion and the insertion: the third fails.
    bench.Executor().GetDocument().GetHistory().FailRecordsAfter(2 * 3 + 1);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        EnterPatterns(view, L"41 42", L"5A");
        view.Click(Button(view, L"全置換え"));
    });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    EXPECT_EQ(1u, driver.Done());
    // Six records cover the first two replacements. The seventh, the third marker, still succeeds
    // and the deletion after it fails, so the last AB is left whole.
    EXPECT_EQ("Z-Z-AB", bench.Bytes());
    // The count is part of the out-of-memory message; a second box with the usual result would
    // fail here.
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"メモリ不足のため置き換えを中断しました。中断するまでに2件のデータを置き換えました。",
              boxes.Boxes()[0].text);
}

TEST_F(ReplaceDialogs, ReplaceAllFromTheBarGoesOnInItsDirection)
{
    DialogBench bench("AB-AB-AB-AB");
    // The caret stands inside the third AB, which spans 6 to 8. Searching backwards still takes
    // that hit, because it starts before the caret.
    bench.Select(7, 7);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        EnterPatterns(view, L"41 42", L"5A");
        view.Click(Button(view, L"前検索(↑)"));
    });
    // The bar starts with the hit at 6 selected and replaces it along with those at 3 and 0, which
    // makes the count three; the one at 9 stays.
    driver.OnNextDialog([&](DialogView& view) { view.Click(Button(view, L"一括置き換え")); });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    EXPECT_EQ(2u, driver.Done());
    // From the hit at 6 backwards, not the hit after it.
    EXPECT_EQ("Z-Z-Z-AB", bench.Bytes());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"3件のデータを置き換えました。", boxes.Boxes()[0].text);
}

TEST_F(ReplaceDialogs, EmptySearchPatternIsRefusedAndAMissEndsWithoutTheBar)
{
    DialogBench bench("AB-AB");
    // One remembered replacement is enough to have the box prefilled: the entry's tab prefix is
    // dropped and " 7A" is shown.
    g_Inifile.WriteInt(1, L"ReplaceHistory", L"count");
    g_Inifile.WriteString(L"ReplaceHistory", L"item0", L"1: 7A");
    MessageBoxRecorder boxes;
    // Two refusals of the empty pattern, one for each button, and then the miss.
    for (int i = 0; i < 3; ++i)
        boxes.Expect(IDOK);
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        EXPECT_EQ(L" 7A", view.Text(EditOf(view, REPLACEMENT_INPUT)));
        view.Type(EditOf(view, SEARCH_INPUT), L"");
        view.Click(Button(view, L"次検索(↓)"));
        view.Click(Button(view, L"全置換え"));
        EXPECT_TRUE(IsWindowVisible(view.Window()));
        // 43 is a valid pattern that does not occur in the document. The miss ends the dialog, and
        // with no second handler queued a bar would go unanswered.
        view.Type(EditOf(view, SEARCH_INPUT), L"43");
        view.Click(Button(view, L"次検索(↓)"));
    });
    BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
    EXPECT_EQ(1u, driver.Done());
    ASSERT_EQ(3u, boxes.Boxes().size());
    EXPECT_EQ(L"検索データが不正です。", boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), boxes.Boxes()[0].type & MB_ICONMASK);
    EXPECT_EQ(L"検索データが不正です。", boxes.Boxes()[1].text);
    EXPECT_EQ(NOT_FOUND, boxes.Boxes()[2].text);
    EXPECT_EQ("AB-AB", bench.Bytes());
}

// A pattern that is not one of its tab, in either box, is refused with the search dialog's
// message before anything is searched, replaced or remembered: the dialog stays open with
// the focus on the faulty box, and no bar follows.
TEST_F(ReplaceDialogs, APatternThatIsNotOneOfItsTabInEitherBoxIsRefused)
{
    const struct
    {
        const char* name;
        // Tab 0 takes decimal numbers and tab 1 hexadecimal bytes; the two inputs remember their
        // tabs separately.
        int searchTab;
        int replacementTab;
        // The width is 8 bits shifted left by this index: 0 is 8 bits, 2 is 32 and 3 is 64.
        int bitIndex;  // of both inputs
        const wchar_t* search;
        const wchar_t* replacement;
        const wchar_t* button;
        const wchar_t* message;
        // The input whose box must get the focus; the other one holds a valid pattern.
        int faulty;
    } cases[] = {
        {"hexadecimal garbage to search for", 1, 1, 2, L"41 zz", L"43", L"次検索(↓)", NOT_HEX, SEARCH_INPUT},
        {"hexadecimal garbage to replace with", 1, 1, 2, L"41", L"4G", L"全置換え", NOT_HEX, REPLACEMENT_INPUT},
        {"decimal garbage to replace with", 1, 0, 2, L"41", L"12abc", L"前検索(↑)", NOT_DECIMAL, REPLACEMENT_INPUT},
        {"a number past 8 bits to search for", 0, 1, 0, L"256", L"43", L"全置換え", RANGE_8, SEARCH_INPUT},
        {"a number below 8 bits to replace with", 1, 0, 0, L"41", L"-129", L"次検索(↓)", RANGE_8, REPLACEMENT_INPUT},
        {"a number past 64 bits to replace with", 1, 0, 3, L"41", L"99999999999999999999999", L"全置換え", RANGE_64,
         REPLACEMENT_INPUT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The zero byte is what 256 would be cut to in 8 bits.
        DialogBench bench(std::string("AB-AB\0", 6));
        bench.Select(0, 0);
        for (const wchar_t* section : {L"SearchHistory", L"ReplaceHistory"})
            g_Inifile.WriteInt(c.bitIndex, section, L"bit_index");
        // Tabs and widths are written before the dialogs run, since the inputs take their starting
        // state from these settings.
        g_Inifile.WriteInt(c.searchTab, L"SearchHistory", L"tab_index");
        g_Inifile.WriteInt(c.replacementTab, L"ReplaceHistory", L"tab_index");
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        HWND replaceWindow = nullptr;
        bool openAfter = false;
        bool focusOnTheFaultyBox = false;
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) {
            replaceWindow = view.Window();
            EnterPatterns(view, c.search, c.replacement);
            view.Click(Button(view, c.button));
            // Pending messages are handled before the focus is read, so that a focus change that
            // was posted would count as well.
            PumpMessages(0);
            openAfter = IsWindowVisible(view.Window()) != FALSE;
            HWND combo = view.ItemByClass(L"ComboBoxEx32", 3 * c.faulty);
            // The focus may be on the extended combo box itself or on the edit inside it; IsChild
            // also accepts windows nested deeper.
            focusOnTheFaultyBox = GetFocus() == combo || IsChild(combo, GetFocus());
            EXPECT_EQ(c.search, view.Text(EditOf(view, SEARCH_INPUT)));
            EXPECT_EQ(c.replacement, view.Text(EditOf(view, REPLACEMENT_INPUT)));
            // The refusal leaves the dialog open, so it has to be cancelled for RunReplaceDialogs
            // to return.
            view.Click(Button(view, L"キャンセル"));
        });
        BinDumpReplaceDialog_CL::RunReplaceDialogs(bench.view);
        EXPECT_EQ(1u, driver.Done());
        EXPECT_TRUE(openAfter);
        EXPECT_TRUE(focusOnTheFaultyBox);
        ASSERT_EQ(1u, boxes.Boxes().size());
        ExpectNotice(boxes.Boxes()[0], c.message, replaceWindow);
        // The length is given because the constructor would otherwise stop at the zero byte and
        // compare five bytes instead of six.
        EXPECT_EQ(std::string("AB-AB\0", 6), bench.Bytes());
        EXPECT_EQ(0, bench.Executor().GetUndoCount());
        // Had the valid 41 been searched forwards before the replacement was checked, the
        // selection would be {0, 1}.
        EXPECT_EQ((Range{0, 0}), bench.Selection());
        EXPECT_TRUE(bench.DocumentChanges().empty());
        // The test wrote the tab and width keys but no count, so getting the default back shows
        // that no pattern was remembered.
        EXPECT_EQ(L"(none)", g_Inifile.GetString(L"SearchHistory", L"count", L"(none)"));
        EXPECT_EQ(L"(none)", g_Inifile.GetString(L"ReplaceHistory", L"count", L"(none)"));
    }
}

TEST_F(ReplaceDialogs, ExecutorOpensThePair)
{
    DialogBench bench("AB-AB");
    // Connects the dialogs to the view's executor, so that CMD_REPLACE below opens them without a
    // direct call to RunReplaceDialogs.
    InstallExecutorDialogs(bench.view);
    std::vector<std::wstring> titles;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        titles.push_back(view.Title());
        EnterPatterns(view, L"41 42", L"43");
        view.Click(Button(view, L"次検索(↓)"));
    });
    driver.OnNextDialog([&](DialogView& view) {
        titles.push_back(view.Title());
        // Closing the bar replaces nothing, although the search has already found a hit.
        view.Close();
    });
    EXPECT_EQ(1, bench.view.ExecuteCommand(CMD_REPLACE));
    EXPECT_EQ((std::vector<std::wstring>{L"置換え", L"前方置き換え(↓)"}), titles);
    EXPECT_EQ("AB-AB", bench.Bytes());
}
