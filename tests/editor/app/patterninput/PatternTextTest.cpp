// Hexadecimal text, decimal numbers, encoded text and the history list, without windows.
#include <gtest/gtest.h>

#include "editor/app/patterninput/HexText.h"
#include "editor/app/patterninput/HistoryList.h"
#include "editor/app/patterninput/PatternBytes.h"
#include "editor/app/patterninput/PatternHistory.h"
#include "editor/core/encoders/HexToString.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "tests/editor/app/patterninput/PatternFaultTexts.h"
#include "tests/support/ScratchSettings.h"

using namespace patternfault;

namespace
{
typedef std::vector<uint8_t> Bytes;
}

// The space leads each byte instead of parting two of them, so the first byte has one as well and
// no bytes give an empty text. The history tests below rely on this form: the bytes 12 30 are kept
// as "1: 12 30", with the space after the colon.
TEST(HexText, BytesToHexTextPutsASpaceBeforeEveryByte)
{
    EXPECT_EQ(L" AB 0C", BytesToHexText(Bytes{0xAB, 0x0C}));
    EXPECT_EQ(L" 00 FF 7E", BytesToHexText(Bytes{0x00, 0xFF, 0x7E}));
    EXPECT_EQ(L"", BytesToHexText(Bytes{}));
}

TEST(HexText, HexTextToBytesTable)
{
    // Digits are paired across spaces, so " a b  c d " reads as AB CD. A digit left alone at the
    // end becomes the high half of a last byte: "12 3" gives 12 30. A wrong character instead ends
    // the reading with -1 and keeps only the bytes completed before it.
    struct Case
    {
        const wchar_t* text;
        int result;
        const wchar_t* normalised;
        Bytes bytes;
    } cases[] = {
        {L"12 3", 0, L" 12 30", {0x12, 0x30}},
        {L"12 zz 34", -1, L" 12", {0x12}},
        {L"", 0, L"", {}},
        {L"   ", 0, L"", {}},
        {L"abc", 0, L" AB C0", {0xAB, 0xC0}},
        {L"a", 0, L" A0", {0xA0}},
        {L" a b  c d ", 0, L" AB CD", {0xAB, 0xCD}},
        {L"0123456789abcdefABCDEF", 0, L" 01 23 45 67 89 AB CD EF AB CD EF",
         {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF}},
        {L"1g", -1, L"", {}},          // the pending half byte is dropped
        {L"0x12", -1, L"", {}},        // no prefix: the x ends the bytes
        {L"12,34", -1, L" 12", {0x12}},
        {L"12\t34", -1, L" 12", {0x12}}, // only the space is skipped
        {L"ＡＢ", -1, L"", {}},          // full-width letters are not digits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Both outputs start with content, so the rows that expect nothing also show that the
        // parser clears them and does not append to what the caller had there.
        std::wstring normalised = L"junk";
        Bytes bytes = {0x99};
        EXPECT_EQ(c.result, HexTextToBytes(c.text, &normalised, &bytes));
        EXPECT_EQ(c.normalised, normalised);
        EXPECT_EQ(c.bytes, bytes);
    }
}

// A decimal pattern fills its width whole, read as signed when negative and as unsigned
// otherwise; at each bound it is taken, one past it refused with the range, never cut.
TEST(PatternBytes, DecimalNumbersFillTheirWidthOrAreRefusedWithTheRange)
{
    // Expected bytes stand lowest first: 258 is 0x0102 and in 16 bits gives 02 01. A row with a
    // fault expects no bytes at all, not the part of the number that would have fitted.
    struct Case
    {
        const wchar_t* text;
        // The width is 8 << bitIndex bits, so 0 to 3 stand for 8, 16, 32 and 64 bits.
        int bitIndex;
        Bytes bytes;
        const wchar_t* fault;
    } cases[] = {
        {L"255", 0, {0xFF}, L""},
        {L"256", 0, {}, RANGE_8},
        {L"-128", 0, {0x80}, L""},
        {L"-129", 0, {}, RANGE_8},
        {L"65535", 1, {0xFF, 0xFF}, L""},
        {L"65536", 1, {}, RANGE_16},
        {L"-32768", 1, {0x00, 0x80}, L""},
        {L"-32769", 1, {}, RANGE_16},
        {L"4294967295", 2, {0xFF, 0xFF, 0xFF, 0xFF}, L""},
        {L"4294967296", 2, {}, RANGE_32},
        {L"-2147483648", 2, {0, 0, 0, 0x80}, L""},
        {L"-2147483649", 2, {}, RANGE_32},
        {L"5035201029", 2, {}, RANGE_32},  // once cut to 05 12 1F 2C
        {L"18446744073709551615", 3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, L""},
        {L"18446744073709551616", 3, {}, RANGE_64},
        {L"-9223372036854775808", 3, {0, 0, 0, 0, 0, 0, 0, 0x80}, L""},
        {L"-9223372036854775809", 3, {}, RANGE_64},
        {L"99999999999999999999999", 3, {}, RANGE_64},
        {L"99999999999999999999999", 2, {}, RANGE_32},
        {L"-1", 1, {0xFF, 0xFF}, L""},
        {L"258", 1, {0x02, 0x01}, L""},
        {L"+7", 3, {7, 0, 0, 0, 0, 0, 0, 0}, L""},
        {L"-2", 3, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, L""},
        {L"9223372036854775807", 3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, L""},
        {L"305419896", 2, {0x78, 0x56, 0x34, 0x12}, L""},
        {L"  42 ", 2, {0x2A, 0, 0, 0}, L""},
        {L"  42abc", 2, {}, NOT_DECIMAL},
        {L"abc", 2, {}, NOT_DECIMAL},
    };
    HexToString_CL encoders;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WideToUtf8(c.text) + " in " + std::to_string(8 << c.bitIndex) + " bits");
        // The check and both conversions are run on the same text because they have to agree: a
        // text with a fault must give no bytes, and one without must fill its width.
        EXPECT_EQ(c.fault, PatternTextFault(PATTERN_TAB_DECIMAL, c.text, c.bitIndex));
        EXPECT_EQ(c.bytes, DecimalTextToBytes(c.text, c.bitIndex));
        std::wstring normalised;
        EXPECT_EQ(c.bytes, PatternTextToBytes(PATTERN_TAB_DECIMAL, c.text, c.bitIndex, encoders, 0, &normalised));
        // The decimal tab hands the text back as typed, with its spaces and sign and even when it
        // is refused. The hexadecimal tab differs here, as it returns the parser's text.
        EXPECT_EQ(c.text, normalised);
    }
}

TEST(PatternBytes, EmptyTextIsNoPatternOnEveryTab)
{
    HexToString_CL encoders;
    for (int tab : {PATTERN_TAB_DECIMAL, PATTERN_TAB_HEX, PATTERN_TAB_TEXT})
    {
        // Filled beforehand, so the check for an empty text fails if the conversion leaves the
        // caller's string alone.
        std::wstring normalised = L"x";
        // On the decimal tab, index 2 asks for 32 bits. Empty text still gives no bytes there, not
        // the four zero bytes of the number 0.
        EXPECT_TRUE(PatternTextToBytes(tab, L"", 2, encoders, TEXT_ENCODING_UTF16LE, &normalised).empty());
        EXPECT_TRUE(normalised.empty());
    }
}

// Garbage is told from a pattern before the conversion reads it quietly: the decimal tab
// takes a number with its sign and spaces around it, the hexadecimal tab digits and spaces,
// the text tab anything.
TEST(PatternBytes, OnlyANumberOrHexadecimalTextIsAPatternOfItsTab)
{
    const struct
    {
        int tab;
        const wchar_t* text;
        const wchar_t* fault;
    } cases[] = {
        {PATTERN_TAB_DECIMAL, L"12", L""},          {PATTERN_TAB_DECIMAL, L" -1 ", L""},
        {PATTERN_TAB_DECIMAL, L"+7", L""},          {PATTERN_TAB_DECIMAL, L"", L""},
        {PATTERN_TAB_DECIMAL, L"   ", L""},         {PATTERN_TAB_DECIMAL, L"zz!@", NOT_DECIMAL},
        {PATTERN_TAB_DECIMAL, L"12abc", NOT_DECIMAL}, {PATTERN_TAB_DECIMAL, L"-", NOT_DECIMAL},
        {PATTERN_TAB_DECIMAL, L"1 2", NOT_DECIMAL}, {PATTERN_TAB_DECIMAL, L"0x10", NOT_DECIMAL},
        {PATTERN_TAB_DECIMAL, L"1.5", NOT_DECIMAL}, {PATTERN_TAB_HEX, L" 41 42", L""},
        {PATTERN_TAB_HEX, L"abc", L""},             {PATTERN_TAB_HEX, L"   ", L""},
        {PATTERN_TAB_HEX, L"zz!@", NOT_HEX},        {PATTERN_TAB_HEX, L"12 zz 34", NOT_HEX},
        {PATTERN_TAB_HEX, L"41,42", NOT_HEX},       {PATTERN_TAB_HEX, L"0x41", NOT_HEX},
        // The hexadecimal tab has no width: any number of digits is a pattern.
        {PATTERN_TAB_HEX, L"FFFFFFFFFFFFFFFFFFFF", L""},
        {PATTERN_TAB_TEXT, L"zz!@", L""},           {PATTERN_TAB_TEXT, L"99999999999999999999999", L""},
    };
    // Index 0 means 8 bits. The well-formed decimal rows, 12, -1 and +7, fit that width, so a
    // fault in this table comes from the form of the text and not from its range. The long rows on
    // the other two tabs show that the width does not apply to them.
    for (const auto& c : cases)
        EXPECT_EQ(c.fault, PatternTextFault(c.tab, c.text, 0)) << "tab " << c.tab << ": " << WideToUtf8(c.text);
}

TEST(PatternBytes, HexTabGivesTheParsersText)
{
    HexToString_CL encoders;
    std::wstring normalised;
    // Index 2 would be four bytes on the decimal tab. Here three digits make two bytes, 12 and 30,
    // because the hexadecimal tab ignores the width.
    EXPECT_EQ((Bytes{0x12, 0x30}), PatternTextToBytes(PATTERN_TAB_HEX, L"123", 2, encoders, 0, &normalised));
    EXPECT_EQ(L" 12 30", normalised);
}

TEST(PatternBytes, TextTabUsesTheChosenEncoder)
{
    // In the SJIS row the literal is split before the A: A is a hexadecimal digit, so written in
    // one piece it would be read as part of the \x escape.
    struct Case
    {
        int encoding;
        const wchar_t* text;
        Bytes bytes;
    } cases[] = {
        {TEXT_ENCODING_ASCII, L"AB", {0x41, 0x42}},
        {TEXT_ENCODING_UTF16LE, L"AB", {0x41, 0, 0x42, 0}},
        {TEXT_ENCODING_UCS2, L"AB", {0x41, 0, 0x42, 0}},
        {TEXT_ENCODING_UTF16BE, L"AB", {0, 0x41, 0, 0x42}},
        {TEXT_ENCODING_UTF32LE, L"AB", {0x41, 0, 0, 0, 0x42, 0, 0, 0}},
        {TEXT_ENCODING_UTF32BE, L"AB", {0, 0, 0, 0x41, 0, 0, 0, 0x42}},
        {TEXT_ENCODING_UTF8, L"\x3042", {0xE3, 0x81, 0x82}},
        {TEXT_ENCODING_UTF7, L"\x3042", {0xE3, 0x81, 0x82}},
        {TEXT_ENCODING_SJIS, L"\x3042" L"A", {0x82, 0xA0, 0x41}},
        {TEXT_ENCODING_EUC, L"\x3042", {0xA4, 0xA2}},
    };
    // One encoder object serves all rows, so each conversion must select its own encoding and
    // cannot lean on the one left by the row before.
    HexToString_CL encoders;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        std::wstring normalised;
        EXPECT_EQ(c.bytes, PatternTextToBytes(PATTERN_TAB_TEXT, c.text, 2, encoders, c.encoding, &normalised));
        EXPECT_EQ(c.text, normalised);
        // The conversion leaves the chosen encoder selected in the object it was given, a side
        // effect that remains after the call.
        EXPECT_EQ(c.encoding, encoders.CurrentIndex());
    }
}

TEST(PatternHistory, EntriesCarryTheirTabAndMoveToTheFront)
{
    // The newest entry stands first. An entry is the tab number, a colon and the text, joined
    // without a further space.
    std::vector<std::wstring> history;
    EXPECT_TRUE(AddPatternHistory(&history, 1, L" 12 30"));
    EXPECT_TRUE(AddPatternHistory(&history, 0, L"42"));
    EXPECT_TRUE(AddPatternHistory(&history, 1, L" AB"));
    EXPECT_TRUE(AddPatternHistory(&history, 1, L" 12 30"));
    // Empty text is refused with false and leaves the list as it was, which the comparison below
    // confirms.
    EXPECT_FALSE(AddPatternHistory(&history, 1, L""));
    EXPECT_EQ((std::vector<std::wstring>{L"1: 12 30", L"1: AB", L"0:42"}), history);
    // The same text on another tab is another entry; case matters.
    EXPECT_TRUE(AddPatternHistory(&history, 2, L" AB"));
    EXPECT_TRUE(AddPatternHistory(&history, 1, L" ab"));
    EXPECT_EQ(5u, history.size());
    // The prefix is taken off and the order kept. Tab 2 also holds " AB", yet it appears once
    // here, from tab 1.
    EXPECT_EQ((std::vector<std::wstring>{L" ab", L" 12 30", L" AB"}), PatternHistoryOfTab(history, 1));
    EXPECT_EQ((std::vector<std::wstring>{L"42"}), PatternHistoryOfTab(history, 0));
}

TEST(PatternHistory, HundredAndFirstEntryPushesOutTheOldest)
{
    std::vector<std::wstring> history;
    // Fills the list exactly to its limit, so "0:0" is the oldest entry and still present at the
    // back.
    for (int i = 0; i < 100; ++i)
        AddPatternHistory(&history, 0, std::to_wstring(i));
    EXPECT_EQ(100u, history.size());
    EXPECT_EQ(L"0:0", history.back());
    AddPatternHistory(&history, 0, L"100");
    EXPECT_EQ(100u, history.size());
    EXPECT_EQ(L"0:100", history.front());
    EXPECT_EQ(L"0:1", history.back());
    // Re-entering an existing entry removes it first, so nothing else drops out.
    AddPatternHistory(&history, 0, L"50");
    EXPECT_EQ(100u, history.size());
    EXPECT_EQ(L"0:1", history.back());
}

TEST(PatternHistory, EntriesTooShortForThePrefixAreNotOffered)
{
    // "1" has no colon and the last entry is empty, so neither can hold a prefix and both are
    // passed over. "1:" is a bare prefix and yields an empty text, while "x:1" has another prefix.
    std::vector<std::wstring> history = {L"1", L"1:", L"1: 41", L"x:1", L""};
    EXPECT_EQ((std::vector<std::wstring>{L"", L" 41"}), PatternHistoryOfTab(history, 1));
}

TEST(HistoryList, ThirtyEntryLimit)
{
    // The limit is an argument of the call. After "*.0" to "*.30", 31 entries in all, the first
    // one added has dropped out and "*.1" is the oldest.
    std::vector<std::wstring> filters;
    for (int i = 0; i < 31; ++i)
        AddHistoryFront(&filters, L"*." + std::to_wstring(i), 30);
    EXPECT_EQ(30u, filters.size());
    EXPECT_EQ(L"*.30", filters.front());
    EXPECT_EQ(L"*.1", filters.back());
    // "*.5" is already in the list, so it moves to the front and "*.1" keeps its place at the
    // back.
    AddHistoryFront(&filters, L"*.5", 30);
    EXPECT_EQ(30u, filters.size());
    EXPECT_EQ(L"*.5", filters.front());
    EXPECT_EQ(L"*.1", filters.back());
}

TEST(HistoryList, DamagedCountsAreBoundedAndLongListsCut)
{
    ScratchSettings settings;
    // Stores more items than may be loaded, so a list of 100 was stopped by the limit and not by
    // running out of items.
    for (int i = 0; i < 150; ++i)
        g_Inifile.WriteString(L"SearchHistory", IniIndexedKey(L"item", i).c_str(), (L"1: " + std::to_wstring(i)).c_str());
    // The count is written as text and need not match the items. Too large a number is cut to 100,
    // a smaller one is obeyed, and a negative one loads nothing.
    struct Row
    {
        const wchar_t* count;
        size_t loaded;
    } rows[] = {{L"2000000000", 100}, {L"150", 100}, {L"7", 7}, {L"-3", 0}};
    for (const Row& row : rows)
    {
        g_Inifile.WriteString(L"SearchHistory", L"count", row.count);
        std::vector<std::wstring> history = LoadHistoryList(g_Inifile, L"SearchHistory", PATTERN_HISTORY_MAX);
        ASSERT_EQ(row.loaded, history.size()) << row.count;
        // The row with -3 loads an empty list, and front() or back() of an empty vector is
        // undefined.
        if (!history.empty())
        {
            EXPECT_EQ(L"1: 0", history.front());
            // The cut keeps the head of the stored list, which holds the newest entries: with 100
            // loaded the last one is "1: 99".
            EXPECT_EQ(L"1: " + std::to_wstring(row.loaded - 1), history.back());
        }
    }
}
