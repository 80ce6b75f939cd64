// The search and mismatch-search dialogs driven under Xvfb: patterns typed or prefilled from
// the selection, searches in both directions read back from the view's selection, the keys
// of the view's key map inside the pattern edit, the voice of each search, the reports to the
// main window, and the dialog-owner role.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpMisMatchSearchDialog.h"
#include "editor/app/dialogs/BinDumpSearchDialog.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyTable.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/editor/app/patterninput/PatternFaultTexts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace patternfault;

namespace
{
typedef std::pair<int64_t, int64_t> Range;

const wchar_t NOT_FOUND[] = L"見つかりませんでした。";

class SearchDialog : public WindowTest
{
protected:
    // Runs the dialog with the voices it plays recorded.
    void Run(BinDumpSearchDialog_CL& dialog, DialogBench& bench, const std::function<void(DialogView&)>& action)
    {
        dialog.SetVoicePlayer([this](const std::string& voice) { voices.push_back(voice); });
        EXPECT_EQ(0, bench.Run(dialog, action));
    }

    std::vector<std::string> voices;
};
}

TEST_F(SearchDialog, TypedPatternIsFoundForwardsAndBackwards)
{
    DialogBench bench("xxABxxABxx");
    bench.Select(5, 5);
    BinDumpSearchDialog_CL dialog(bench.view);
    std::vector<Range> found;
    Run(dialog, bench, [&](DialogView& view) {
        EXPECT_EQ(L"検索", view.Title());
        view.Type(dialog.Input().PatternEdit(), L"4142");
        view.Click(dialog.NextButton()->Window());
        found.push_back(bench.Selection());
        view.Click(dialog.PreviousButton()->Window());
        found.push_back(bench.Selection());
        EXPECT_EQ(L" 41 42", view.Text(dialog.Input().PatternEdit()));
    });
    EXPECT_EQ((std::vector<Range>{{6, 8}, {2, 4}}), found);
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x42}), bench.view.m_SearchPattern);
    EXPECT_EQ((std::vector<WPARAM>{CMD_SEARCH_NEXT, CMD_SEARCH_PREV}), bench.DocumentChanges());
    EXPECT_EQ((std::vector<std::string>{"edit_search2", "edit_search2"}), voices);
    EXPECT_EQ(L"1: 41 42", g_Inifile.GetString(L"SearchHistory", L"item0", L""));
}

TEST_F(SearchDialog, EnterSearchesForwardsAndAMissIsReportedToTheDialog)
{
    DialogBench bench("ABxxAB");
    bench.Select(0, 0);
    BinDumpSearchDialog_CL dialog(bench.view);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    std::vector<Range> found;
    HWND dialogWindow = nullptr;
    Run(dialog, bench, [&](DialogView& view) {
        dialogWindow = view.Window();
        HWND edit = dialog.Input().PatternEdit();
        view.Type(edit, L"41 42");
        for (int i = 0; i < 3; ++i)
        {
            PressKey(edit, VK_RETURN);
            found.push_back(bench.Selection());
            // The view moved behind the dialog; the typing goes on in the dialog.
            EXPECT_EQ(edit, GetFocus());
        }
    });
    // The third search finds nothing: the caret stays at the last hit's start.
    EXPECT_EQ((std::vector<Range>{{0, 2}, {4, 6}, {4, 4}}), found);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(NOT_FOUND, boxes.Boxes()[0].text);
    EXPECT_EQ(dialogWindow, boxes.Boxes()[0].owner);
    // The miss has its voice too.
    EXPECT_EQ(3u, voices.size());
}

// Garbage is refused with one message, owned by the dialog, and nothing else happens: the
// text stays as typed, nothing is searched or reported, no voice plays, the search pattern
// and the history stay as they were, and the dialog stays open.
TEST_F(SearchDialog, APatternThatIsNotANumberOrHexadecimalIsRefusedWithAMessage)
{
    const struct
    {
        const char* name;
        bool mismatch;
        int tab;
        bool enter;  // Enter in the edit, else the next button
        const wchar_t* text;
        const wchar_t* message;
    } cases[] = {
        {"garbage as hexadecimal", false, 1, true, L"zz!@", NOT_HEX},
        {"garbage after hexadecimal bytes", false, 1, false, L"41 42 4G", NOT_HEX},
        {"garbage between hexadecimal bytes, mismatch search", true, 1, true, L"12 zz 34", NOT_HEX},
        {"garbage as a number", false, 0, true, L"zz!@", NOT_DECIMAL},
        {"letters after a number", false, 0, false, L"12abc", NOT_DECIMAL},
        {"a sign alone, mismatch search", true, 0, false, L"-", NOT_DECIMAL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogBench bench("xxABxxABxx");
        bench.Select(3, 3);
        bench.view.m_SearchPattern = {0x42};
        g_Inifile.WriteInt(c.tab, L"SearchHistory", L"tab_index");
        g_Inifile.WriteInt(1, L"SearchHistory", L"count");
        g_Inifile.WriteString(L"SearchHistory", L"item0", c.tab == 1 ? L"1: 41" : L"0:65");
        BinDumpSearchDialog_CL search(bench.view);
        BinDumpMisMatchSearchDialog_CL mismatch(bench.view);
        BinDumpSearchDialog_CL& dialog = c.mismatch ? mismatch : search;
        voices.clear();
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        HWND dialogWindow = nullptr;
        PatternSent after;
        Run(dialog, bench, [&](DialogView& view) {
            dialogWindow = view.Window();
            after = SendPattern(view, dialog.Input().PatternEdit(), c.text, c.enter, dialog.NextButton()->Window());
        });
        ASSERT_EQ(1u, boxes.Boxes().size());
        ExpectNotice(boxes.Boxes()[0], c.message, dialogWindow);
        EXPECT_EQ(c.text, after.text);
        EXPECT_TRUE(after.open);
        EXPECT_EQ((Range{3, 3}), bench.Selection());
        EXPECT_EQ((std::vector<uint8_t>{0x42}), bench.view.m_SearchPattern);
        EXPECT_TRUE(bench.DocumentChanges().empty());
        EXPECT_TRUE(voices.empty());
        EXPECT_EQ(1, g_Inifile.GetInt(L"SearchHistory", L"count", -1));
        EXPECT_EQ(c.tab == 1 ? L"1: 41" : L"0:65", g_Inifile.GetString(L"SearchHistory", L"item0", L""));
    }
}

// A decimal pattern at a bound of its width is searched; one past the bound is refused with a
// message naming the width's range, and nothing is searched: the selection stays where it was.
// The document holds the bytes a cut number would have become (00 for 256 in 8 bits, 05 12 1F
// 2C for 5035201029 in 32 bits), so that a cut search would move the selection.
TEST_F(SearchDialog, ADecimalNumberBeyondItsWidthIsRefusedWithTheRange)
{
    const std::string document = std::string("\x05\x12\x1F\x2C" "xx", 6) + std::string(8, '\xFF') + "yy" +
                                 std::string(7, '\0') + "\x80" "zz";
    const int64_t ones = 6;         // where the run of FF starts
    const int64_t signBitEnd = 24;  // one past the 80 after the zeros
    const struct
    {
        int bitIndex;
        const wchar_t* largest;
        const wchar_t* pastLargest;
        const wchar_t* least;
        const wchar_t* pastLeast;
        const wchar_t* range;
    } widths[] = {
        {0, L"255", L"256", L"-128", L"-129", RANGE_8},
        {1, L"65535", L"65536", L"-32768", L"-32769", RANGE_16},
        {2, L"4294967295", L"4294967296", L"-2147483648", L"-2147483649",
         RANGE_32},
        {3, L"18446744073709551615", L"18446744073709551616", L"-9223372036854775808", L"-9223372036854775809",
         RANGE_64},
    };
    struct Case
    {
        std::string name;
        int bitIndex;
        const wchar_t* text;
        bool mismatch;
        Range found;            // the selection after the search
        const wchar_t* refusal;  // null when the number is searched
    };
    std::vector<Case> cases;
    for (const auto& w : widths)
    {
        const int64_t size = int64_t(1) << w.bitIndex;
        const std::string bits = std::to_string(8 << w.bitIndex) + " bits: ";
        cases.push_back({bits + "the largest", w.bitIndex, w.largest, false, {ones, ones + size}, nullptr});
        cases.push_back({bits + "one past the largest", w.bitIndex, w.pastLargest, false, {0, 0}, w.range});
        cases.push_back({bits + "the least", w.bitIndex, w.least, false, {signBitEnd - size, signBitEnd}, nullptr});
        cases.push_back({bits + "one below the least", w.bitIndex, w.pastLeast, w.bitIndex == 1, {0, 0}, w.range});
    }
    const wchar_t* const range32 = widths[2].range;
    cases.push_back({"32 bits: a number once cut to the document's first bytes", 2, L"5035201029", false, {0, 0}, range32});
    cases.push_back({"32 bits: past 64 bits, mismatch search", 2, L"99999999999999999999999", true, {0, 0}, range32});

    DialogBench bench(document);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bench.Select(0, 0);
        bench.view.m_SearchPattern = {0x42};
        g_Inifile.WriteInt(0, L"SearchHistory", L"tab_index");
        g_Inifile.WriteInt(c.bitIndex, L"SearchHistory", L"bit_index");
        g_Inifile.WriteInt(1, L"SearchHistory", L"count");
        g_Inifile.WriteString(L"SearchHistory", L"item0", L"0:65");
        BinDumpSearchDialog_CL search(bench.view);
        BinDumpMisMatchSearchDialog_CL mismatch(bench.view);
        BinDumpSearchDialog_CL& dialog = c.mismatch ? mismatch : search;
        voices.clear();
        const size_t changesBefore = bench.DocumentChanges().size();
        MessageBoxRecorder boxes;
        if (c.refusal)
            boxes.Expect(IDOK);
        HWND dialogWindow = nullptr;
        PatternSent after;
        Range selectionAfter;
        Run(dialog, bench, [&](DialogView& view) {
            dialogWindow = view.Window();
            after = SendPattern(view, dialog.Input().PatternEdit(), c.text, true, nullptr);
            selectionAfter = bench.Selection();
        });
        EXPECT_EQ(c.text, after.text);
        EXPECT_TRUE(after.open);
        if (!c.refusal)
        {
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_EQ(c.found, selectionAfter);
            EXPECT_EQ(std::wstring(L"0:") + c.text, g_Inifile.GetString(L"SearchHistory", L"item0", L""));
            continue;
        }
        ASSERT_EQ(1u, boxes.Boxes().size());
        ExpectNotice(boxes.Boxes()[0], c.refusal, dialogWindow);
        EXPECT_EQ(c.found, selectionAfter);
        EXPECT_EQ((std::vector<uint8_t>{0x42}), bench.view.m_SearchPattern);
        EXPECT_EQ(changesBefore, bench.DocumentChanges().size());
        EXPECT_TRUE(voices.empty());
        EXPECT_EQ(L"0:65", g_Inifile.GetString(L"SearchHistory", L"item0", L""));
    }
}

TEST_F(SearchDialog, SelectionPrefillsTheFirst256BytesAndHeadsTheHistory)
{
    std::string bytes(300, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    DialogBench bench(bytes);
    bench.Select(0, 300);
    std::wstring expected;
    for (int i = 0; i < 256; ++i)
    {
        wchar_t pair[4];
        swprintf(pair, 4, L" %02X", i);
        expected += pair;
    }
    BinDumpSearchDialog_CL dialog(bench.view);
    Run(dialog, bench, [&](DialogView& view) {
        EXPECT_EQ(expected, view.Text(dialog.Input().PatternEdit()));
        EXPECT_EQ(1, dialog.Input().CurrentTab());
        EXPECT_EQ(GetFocus(), dialog.Input().PatternEdit());
    });
    EXPECT_EQ(L"1:" + expected, g_Inifile.GetString(L"SearchHistory", L"item0", L""));
    EXPECT_TRUE(bench.DocumentChanges().empty());
}

TEST_F(SearchDialog, WithoutSelectionTheNewestEntryOfTheRememberedTabIsShown)
{
    DialogBench bench("0123");
    g_Inifile.WriteInt(0, L"SearchHistory", L"tab_index");
    g_Inifile.WriteInt(3, L"SearchHistory", L"count");
    g_Inifile.WriteString(L"SearchHistory", L"item0", L"1: AA");
    g_Inifile.WriteString(L"SearchHistory", L"item1", L"0:513");
    g_Inifile.WriteString(L"SearchHistory", L"item2", L"0:7");
    BinDumpSearchDialog_CL dialog(bench.view);
    Run(dialog, bench, [&](DialogView& view) {
        EXPECT_EQ(0, dialog.Input().CurrentTab());
        EXPECT_EQ(L"513", view.Text(dialog.Input().PatternEdit()));
    });
}

// Keys of the view's key map pressed in the pattern edit search when they are assigned to
// the dialog's own two commands; other assignments do nothing there.
TEST_F(SearchDialog, KeysOfTheKeyMapSearchWithTheDialogsOwnCommands)
{
    struct Case
    {
        const char* name;
        bool mismatch;
        UINT key;
        bool shift;
        Range expected;
    } cases[] = {
        {"F3 searches on", false, VK_F3, false, {5, 6}},
        {"Shift+F3 searches back", false, VK_F3, true, {2, 3}},
        {"a key assigned to searching back searches back", false, VK_F2, false, {2, 3}},
        {"F4 is the mismatch search's key", false, VK_F4, false, {4, 4}},
        {"F4 searches on for mismatches", true, VK_F4, false, {5, 6}},
        {"Shift+F4 searches back for mismatches", true, VK_F4, true, {2, 3}},
        {"a key assigned to searching back is no mismatch search", true, VK_F2, false, {4, 4}},
    };
    // Exact hits of 00 at 2 and 5; from the caret at 4 the first byte other than 01 lies at
    // 5 forwards and at 2 backwards.
    DialogBench bench(std::string("\x01\x01\x00\x01\x01\x00\x01\x01", 8));
    KeyTable_ST keys;
    keys.ResetToDefaults();
    keys.command[KeyTable_ST::Index({0, VK_F2})] = CMD_SEARCH_PREV;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bench.Select(4, 4);
        BinDumpSearchDialog_CL search(bench.view);
        BinDumpMisMatchSearchDialog_CL mismatch(bench.view);
        BinDumpSearchDialog_CL& dialog = c.mismatch ? mismatch : search;
        dialog.SetKeyTable(&keys);
        Run(dialog, bench, [&](DialogView& view) {
            EXPECT_EQ(c.mismatch ? L"不一致検索" : L"検索", view.Title());
            view.Type(dialog.Input().PatternEdit(), c.mismatch ? L"01" : L"00");
            PressKey(dialog.Input().PatternEdit(), c.key, c.shift);
        });
        EXPECT_EQ(c.expected, bench.Selection());
    }
}
