/*
 * Pins down the text helpers with tables of inputs and exact results, edge cases included: number
 * parsing, splitting and replacing, conversions between encodings, and comparison without regard
 * to case. Each test stands alone and keeps no state; the parsing tests share only the ParseCase
 * row type. Several rows fix behaviour that callers may not expect, such as silent wrapping or
 * stopping at a zero character, so a change in a helper that looks harmless can fail here. The
 * system code page tests depend on the locale of the process, and one of them asserts it before
 * converting.
 */
#include "library/text/StringHelpers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <climits>

namespace
{
struct ParseCase
{
    const wchar_t* text;
    int64_t expected;
};

TEST(ParseHexTest, ReadsDigitsUntilTheFirstOtherCharacter)
{
    // Only one leading minus is taken, and no "0x" or space is skipped: "0x10" gives the 0 before
    // the 'x'. "12G" stops at 'G' with 1 * 16 + 2 = 18. Sixteen f digits set all 64 bits, which
    // reads as -1.
    const ParseCase cases[] = {
        {L"1F", 31},
        {L"-ff", -255},
        {L"aBc", 0xABC},
        {L"12G", 18},
        {L"", 0},
        {L"-", 0},
        {L"0x10", 0},
        {L" 1", 0},
        {L"7FFFFFFFFFFFFFFF", INT64_MAX},
        {L"ffffffffffffffff", -1},
        {L"10000000000000001", 1},  // the 17th digit pushes the first out of 64 bits
        {L"--1", 0},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseHex(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

TEST(ParseHexTest, SaturatedFormStopsAtTheLargestValueInsteadOfWrapping)
{
    // "8000000000000000" is one above the largest value and already stops there. The sign is
    // applied to the limited value, so the lowest result is -INT64_MAX and not INT64_MIN.
    const ParseCase cases[] = {
        {L"1F", 31},
        {L"-ff", -255},
        {L"12G", 18},
        {L"", 0},
        {L"7FFFFFFFFFFFFFFF", INT64_MAX},
        {L"8000000000000000", INT64_MAX},
        {L"ffffffffffffffff", INT64_MAX},
        {L"10000000000000001", INT64_MAX},
        {L"00000000000000000000000010", 16},  // leading zeros are no overflow
        {L"-ffffffffffffffffffff", -INT64_MAX},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseHexSaturated(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

TEST(SplitAtCharTest, SplitsAtTheFirstOccurrence)
{
    using Parts = std::pair<std::wstring, std::wstring>;
    EXPECT_EQ(Parts(L"元に戻す", L"Ctrl+Z"), SplitAtChar(L"元に戻す\tCtrl+Z", L'\t'));
    // Later separators stay in the second part; the one split at goes to neither.
    EXPECT_EQ(Parts(L"a", L"b\tc"), SplitAtChar(L"a\tb\tc", L'\t'));
    // Without a separator the whole text is the first part.
    EXPECT_EQ(Parts(L"敷き詰め", L""), SplitAtChar(L"敷き詰め", L'\t'));
    EXPECT_EQ(Parts(L"", L"x"), SplitAtChar(L"\tx", L'\t'));
    EXPECT_EQ(Parts(L"", L""), SplitAtChar(L"", L'\t'));
}

TEST(ParseDecimalTest, CountsEveryCharacterAsADigit)
{
    // Each character adds its distance from '0' after the sum is multiplied by ten: " 1" gives (32
    // - 48) * 10 + 1 = -159. In the last row the digits wrap to INT64_MIN, and negating that in 64
    // bits gives the same value again.
    const ParseCase cases[] = {
        {L"123", 123},
        {L"-42", -42},
        {L"1a", 59},  // 'a' is 49 above '0'
        {L"", 0},
        {L"-", 0},
        {L"1-", 7},  // '-' inside the number is 3 below '0'
        {L" 1", -159},
        {L"9223372036854775807", INT64_MAX},
        {L"9223372036854775808", INT64_MIN},  // wraps silently
        {L"-9223372036854775808", INT64_MIN},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

TEST(ShiftJisToJisTest, ConvertsDoubleByteRunsAndLineBreaks)
{
    struct Case
    {
        std::string shiftJis;
        // ESC $ B opens a double-byte run and ESC ( B returns to ASCII; the text must end in
        // ASCII, so a run still open at the end is closed too.
        std::string jis;
    };
    // Two Shift_JIS trail ranges share one lead byte, so the trail decides the row. For 82 A0 the
    // lead gives (0x82 - 0x81) * 2 + 0x21 = 0x23; a trail from 0x9F up adds one, giving 0x24, and
    // 0xA0 - 0x7E = 0x22. Literals are split before "A" because it would otherwise be read as a
    // further hex digit.
    const Case cases[] = {
        {"plain text 123", "plain text 123"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\n\r", "a\rb\n\r"},  // only CR directly before LF is dropped
        {"\r\r\n", "\r\n"},
        {"\x82\xa0" "A", "\x1b$B\x24\x22\x1b(BA"},                        // hiragana a, then ASCII
        {"A\x82\xa0", "A\x1b$B\x24\x22\x1b(B"},                           // ends inside a double-byte run
        {"\x83\x41\x82\xa0", "\x1b$B\x25\x22\x24\x22\x1b(B"},             // one escape for a whole run
        {"\x88\x9f", "\x1b$B\x30\x21\x1b(B"},                             // trail byte 0x9F
        {"\x83\x80", "\x1b$B\x25\x60\x1b(B"},                             // trail byte between 0x7F and 0x9E
        {"\xe0\x40", "\x1b$B\x5f\x21\x1b(B"},                             // lead byte above 0xDF
        {"\xea\xa4", "\x1b$B\x74\x26\x1b(B"},                             // last row of JIS X 0208
        {"\x82\xa0\xb1\x82\xa0", "\x1b$B\x24\x22\x1b(B\xb1\x1b$B\x24\x22\x1b(B"},  // half-width kana is single-byte
        {"\x82\xa0\r\n", "\x1b$B\x24\x22\x1b(B\n"},
        {"A\x82", "A"},    // a lead byte without its trail byte is dropped
        {"\x82", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftJisToJis(c.shiftJis), c.jis) << testing::PrintToString(c.shiftJis);
}

TEST(ShiftJisToJisTest, StopsAtTheTerminator)
{
    // The explicit length keeps the zero and "CD" in the argument, so it is the converter that
    // stops there.
    EXPECT_EQ(ShiftJisToJis(std::string("AB\0CD", 5)), "AB");
}

TEST(ConversionTest, Utf8RoundTrip)
{
    const std::string utf8 = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e abc \xf0\x9f\x98\x80";  // 日本語 abc U+1F600
    // The last character lies above U+FFFF and takes two units: 0x1F600 - 0x10000 = 0xF600, whose
    // upper ten bits give 0xD83D and lower ten 0xDE00.
    const std::wstring wide = L"\u65e5\u672c\u8a9e abc \xd83d\xde00";
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_EQ(WideToUtf8(L""), "");
    EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), L"ab");
}

// The test command runs under the Japanese locale: both system code pages are Shift_JIS.
TEST(ConversionTest, AnsiAndOemAreTheSystemCodePages)
{
    // The bytes below mean these characters only in code page 932, so under another one the test
    // stops here.
    ASSERT_EQ(GetACP(), 932u);
    ASSERT_EQ(GetOEMCP(), 932u);
    EXPECT_EQ(AnsiToWide("\x82\xa0" "A\xb1"), L"\u3042A\uff71");
    EXPECT_EQ(WideToOem(L"\u3042A\uff71"), "\x82\xa0" "A\xb1");
    EXPECT_EQ(AnsiToWide(""), L"");
    EXPECT_EQ(WideToOem(L""), "");
}

TEST(ConversionTest, OemGivesTheDefaultCharacterForMissingCharacters)
{
    CPINFO info = {};
    ASSERT_TRUE(GetCPInfo(CP_OEMCP, &info));
    // The substitute is taken from the code page in use instead of being written into the test.
    const std::string expected = std::string("A") + static_cast<char>(info.DefaultChar[0]) + "B";
    EXPECT_EQ(WideToOem(L"A\uD55CB"), expected);  // a Hangul syllable has no Shift_JIS code
}

TEST(ConversionTest, ByteSwappedAnsiEndsWithAZeroUnit)
{
    // Each unit has its two bytes exchanged, 0x0041 becoming 0x4100. The length 3 counts the
    // closing zero, which a plain literal would lose.
    EXPECT_EQ(AnsiToWideByteSwapped("AB"), std::wstring(L"\x4100\x4200\0", 3));
    EXPECT_EQ(AnsiToWideByteSwapped("\x82\xa0"), std::wstring(L"\x4230\0", 2));
    // Even empty text gives one unit, so the result is never empty.
    EXPECT_EQ(AnsiToWideByteSwapped(""), std::wstring(1, L'\0'));
    EXPECT_EQ(AnsiToWideByteSwapped("AB").size(), AnsiToWide("AB").size() + 1);
}

TEST(ConversionTest, IntToWide)
{
    EXPECT_EQ(IntToWide(0), L"0");
    EXPECT_EQ(IntToWide(-5), L"-5");
    EXPECT_EQ(IntToWide(INT_MAX), L"2147483647");
    // The positive counterpart does not fit an int, so negating first and then writing digits
    // would overflow.
    EXPECT_EQ(IntToWide(INT_MIN), L"-2147483648");
}

TEST(ReplaceAllTest, ReplacesEveryOccurrenceOnce)
{
    struct Case
    {
        const wchar_t* source;
        const wchar_t* search;
        const wchar_t* replacement;
        const wchar_t* expected;
    };
    // The search goes on behind the inserted text: each of the three letters in "aaa" is doubled
    // once, giving six. Searching the inserted text again would never end.
    const Case cases[] = {
        {L"c:/dir/file.txt", L"/", L"\\", L"c:\\dir\\file.txt"},
        {L"aaa", L"a", L"aa", L"aaaaaa"},
        {L"ab", L"ab", L"aab", L"aab"},  // the replacement holds the search text: not searched again
        {L"abab", L"ab", L"b", L"bb"},
        {L"xyz", L"q", L"r", L"xyz"},
        {L"", L"q", L"r", L""},
        {L"one two one", L"one", L"", L" two "},
        {L"abc", L"", L"x", L"abc"},  // an empty search text changes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.source, c.search, c.replacement), c.expected)
            << testing::PrintToString(std::wstring(c.source));
}

TEST(CaseInsensitiveTest, WideTextFoldsCaseOnly)
{
    EXPECT_TRUE(EqualsIgnoringCase(L"Corvelnaut", L"CORVELNAUT"));
    EXPECT_TRUE(EqualsIgnoringCase(L"\uff41\u00e9", L"\uff21\u00c9"));  // full-width and accented letters
    EXPECT_TRUE(EqualsIgnoringCase(L"", L""));
    // A trailing space counts as a difference; nothing is trimmed.
    EXPECT_FALSE(EqualsIgnoringCase(L"Corvelnaut", L"Corvelnaut "));
    EXPECT_FALSE(EqualsIgnoringCase(L"abc", L"abd"));
}

TEST(CaseInsensitiveTest, ByteStringsFoldOnlyAsciiLetters)
{
    // '@' and '[' stand directly before 'A' and after 'Z', so these rows catch a letter range that
    // is one too wide. The accented pair also differs by 0x20 in its last byte, 0xA9 against 0x89,
    // and must not be folded.
    const struct
    {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"App_Start", "app_start", true},
        {"month01", "MONTH01", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"@", "`", false},             // differ by 0x20 but are no letters
        {"[", "{", false},
        {"\xc3\xa9", "\xc3\x89", false},  // UTF-8 e-acute and E-acute stay distinct
        {"\xe3\x81\x82", "\xe3\x81\x82", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}
}
