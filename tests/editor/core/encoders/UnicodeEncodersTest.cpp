// ASCII, UTF-16, UTF-32, UTF-7 and UTF-8: decoding tables, the byte display rule, the UTF-8
// and UTF-7 conversions against the system's own, and encoding.
#include "EncoderTestSupport.h"

#include <windows.h>

#include <random>

namespace
{
const Cell kEmpty{0, L""};

std::wstring Units(std::initializer_list<unsigned> units)
{
    std::wstring text;
    for (unsigned u : units)
        text += static_cast<wchar_t>(u);
    return text;
}

TEST(ByteDisplayRule, KatakanaByteShowsAsDotOnlyInAscii)
{
    const std::wstring katakana = Units({0xFF71});
    CheckDecodeCases({
        Whole("ASCII", TEXT_ENCODING_ASCII, "B1", {{1, L"."}}),
        Whole("SHIFT_JIS", TEXT_ENCODING_SJIS, "B1", {{1, katakana}}),
        Whole("JIS", TEXT_ENCODING_JIS, "B1", {{1, katakana}}),
        Whole("UTF7", TEXT_ENCODING_UTF7, "B1", {{1, katakana}}),
        Whole("UCS2", TEXT_ENCODING_UCS2, "B1 00", {{2, katakana}, kEmpty}),
        Whole("UTF16(BE)", TEXT_ENCODING_UTF16BE, "00 B1", {{2, katakana}, kEmpty}),
    });
}

TEST(ByteDisplayRule, RangesOfTheRule)
{
    // Each single byte through UTF16(LE), where a unit below 0x100 shows by the rule.
    for (unsigned b = 0; b < 256; ++b)
    {
        std::wstring expected = L".";
        if (b >= 0x20 && b <= 0x7E)
            expected = std::wstring(1, static_cast<wchar_t>(b));
        else if (b >= 0xA1 && b <= 0xDF)
            expected = std::wstring(1, static_cast<wchar_t>(0xFF61 + b - 0xA1));
        std::string bytes(2, '\0');
        bytes[0] = static_cast<char>(b);
        EXPECT_EQ(DecodeAll(TEXT_ENCODING_UTF16LE, bytes), (std::vector<Cell>{{2, expected}, kEmpty})) << b;
    }
}

TEST(Ascii, Decode)
{
    CheckDecodeCases({
        Whole("printable and not", TEXT_ENCODING_ASCII, "41 7E 7F 20 0A E9", {{1, L"A"}, {1, L"~"}, {1, L"."}, {1, L" "}, {1, L"."}, {1, L"."}}),
    });
}

TEST(Utf16, Decode)
{
    const std::wstring pair = Units({0xD83D, 0xDE00});
    CheckDecodeCases({
        {"odd start pairs from the start", TEXT_ENCODING_UCS2, Bytes("00 41 00"), 1, 2, {{2, L"A"}, kEmpty}},
        Whole("surrogates kept together", TEXT_ENCODING_UCS2, "00 D8 00 DC", {{4, Units({0xD800, 0xDC00})}, kEmpty, kEmpty, kEmpty}),
        Whole("emoji", TEXT_ENCODING_UTF16LE, "3D D8 00 DE 41 00", {{4, pair}, kEmpty, kEmpty, kEmpty, {2, L"A"}, kEmpty}),
        Whole("lone low surrogate takes the next unit unchecked", TEXT_ENCODING_UTF16LE, "00 DC 41 00", {{4, Units({0xDC00, 0x41})}, kEmpty, kEmpty, kEmpty}),
        Whole("E9 is outside the rule", TEXT_ENCODING_UTF16LE, "E9 00", {{2, L"."}, kEmpty}),
        Whole("A9 is katakana", TEXT_ENCODING_UTF16LE, "A9 00", {{2, Units({0xFF69})}, kEmpty}),
        Whole("unit from 0x100 as it is", TEXT_ENCODING_UTF16LE, "42 30 E9 01", {{2, L"あ"}, kEmpty, {2, Units({0x1E9})}, kEmpty}),
        Whole("zero unit", TEXT_ENCODING_UTF16LE, "00 00", {{2, L"."}, kEmpty}),
        Whole("odd last byte stops", TEXT_ENCODING_UTF16LE, "41 00 42", {{2, L"A"}, kEmpty, kEmpty}),
        Whole("surrogate without partner stops", TEXT_ENCODING_UTF16LE, "00 D8 41", {kEmpty, kEmpty, kEmpty}),
        Whole("big-endian", TEXT_ENCODING_UTF16BE, "30 42 00 41 D8 3D DE 00", {{2, L"あ"}, kEmpty, {2, L"A"}, kEmpty, {4, pair}, kEmpty, kEmpty, kEmpty}),
        Whole("big-endian rule on second byte", TEXT_ENCODING_UTF16BE, "00 E9 00 A9", {{2, L"."}, kEmpty, {2, Units({0xFF69})}, kEmpty}),
    });
}

TEST(Utf32, Decode)
{
    CheckDecodeCases({
        Whole("emoji", TEXT_ENCODING_UCS4, "00 F6 01 00", {{4, Units({0xD83D, 0xDE00})}, kEmpty, kEmpty, kEmpty}),
        Whole("line feed as it is", TEXT_ENCODING_UCS4, "0A 00 00 00", {{4, L"\n"}, kEmpty, kEmpty, kEmpty}),
        Whole("zero is an empty text", TEXT_ENCODING_UTF32LE, "00 00 00 00 41 00 00 00", {{4, L""}, kEmpty, kEmpty, kEmpty, {4, L"A"}, kEmpty, kEmpty, kEmpty}),
        Whole("beyond U+10FFFF wraps", TEXT_ENCODING_UCS4, "FF FF FF FF", {{4, Units({0xD7BF, 0xDFFF})}, kEmpty, kEmpty, kEmpty}),
        Whole("short last value stops", TEXT_ENCODING_UCS4, "41 00 00", {kEmpty, kEmpty, kEmpty}),
        {"no look-back", TEXT_ENCODING_UCS4, Bytes("41 00 00 00 42 00 00 00 00"), 1, 8,
         {{4, Units({0x57C0, 0xDC00})}, kEmpty, kEmpty, kEmpty, {4, L""}, kEmpty, kEmpty, kEmpty}},
        Whole("big-endian", TEXT_ENCODING_UTF32BE, "00 01 F6 00 00 00 00 41", {{4, Units({0xD83D, 0xDE00})}, kEmpty, kEmpty, kEmpty, {4, L"A"}, kEmpty, kEmpty, kEmpty}),
    });
}

TEST(Utf8, Decode)
{
    const std::wstring fffd = Units({0xFFFD});
    CheckDecodeCases({
        Whole("two bytes", TEXT_ENCODING_UTF8, "C3 A9", {{2, L"é"}, kEmpty}),
        Whole("three bytes", TEXT_ENCODING_UTF8, "E3 81 82", {{3, L"あ"}, kEmpty, kEmpty}),
        Whole("four bytes", TEXT_ENCODING_UTF8, "F0 9F 98 80", {{4, Units({0xD83D, 0xDE00})}, kEmpty, kEmpty, kEmpty}),
        Whole("stray continuation", TEXT_ENCODING_UTF8, "80", {{1, fffd}}),
        Whole("FF cuts the sequence and is passed over", TEXT_ENCODING_UTF8, "C3 FF 41", {{1, fffd}, kEmpty, {1, L"A"}}),
        Whole("continuation not tested", TEXT_ENCODING_UTF8, "C3 41", {{2, Units({0xFFFD, 0x41})}, kEmpty}),
        Whole("more than two units shows the bytes", TEXT_ENCODING_UTF8, "F8 41 42 43 44", {{5, L".ABCD"}, kEmpty, kEmpty, kEmpty, kEmpty}),
        Whole("control byte by the rule", TEXT_ENCODING_UTF8, "0A 7E", {{1, L"."}, {1, L"~"}}),
        Whole("cut by the end of the data", TEXT_ENCODING_UTF8, "E3 81", {{2, fffd}, kEmpty}),
        // A range that starts inside a character leaves that character's bytes empty.
        {"start on a continuation byte", TEXT_ENCODING_UTF8, Bytes("41 E3 81 82 42"), 2, 3, {kEmpty, kEmpty, {1, L"B"}}},
        {"start past a complete character", TEXT_ENCODING_UTF8, Bytes("C3 A9 80 41"), 2, 2, {{1, fffd}, {1, L"A"}}},
        {"no lead within reach", TEXT_ENCODING_UTF8, Bytes("E3 80 80 80 80 80 80 41"), 6, 2, {{1, fffd}, {1, L"A"}}},
        {"character running past the range", TEXT_ENCODING_UTF8, Bytes("41 E3 81 82"), 0, 2, {{1, L"A"}, {3, L"あ"}}},
    });
}

// Every byte sequence the decoder hands to the conversion gives the text the system's own
// UTF-8 conversion gives (at most two units, otherwise the bytes by the display rule).
TEST(Utf8, ConversionMatchesTheSystem)
{
    std::wstring display[256];
    for (unsigned b = 0; b < 256; ++b)
        display[b] = DecodeAll(TEXT_ENCODING_UTF16LE, std::string{static_cast<char>(b), 0})[0].text;
    auto check = [&display](const std::string& sequences, const std::vector<size_t>& starts) {
        const std::vector<Cell> cells = DecodeAll(TEXT_ENCODING_UTF8, sequences);
        int failures = 0;
        for (size_t k = 0; k < starts.size() && failures < 10; ++k)
        {
            const size_t at = starts[k];
            const size_t length = (k + 1 < starts.size() ? starts[k + 1] : sequences.size()) - at;
            // Converted with room to spare: more than two units means the conversion fails.
            wchar_t units[16];
            const int n = MultiByteToWideChar(CP_UTF8, 0, sequences.data() + at, static_cast<int>(length), units, 16);
            Cell expected{static_cast<int32_t>(length), std::wstring(units, n > 0 ? n : 0)};
            if (n <= 0 || n > 2)
            {
                expected.text.clear();
                for (size_t i = 0; i < length; ++i)
                    expected.text += display[static_cast<unsigned char>(sequences[at + i])];
            }
            expected.text = expected.text.c_str();  // a zero unit ends the text
            if (!(cells[at] == expected))
            {
                ++failures;
                ADD_FAILURE() << "sequence " << Hex(sequences.substr(at, length));
                EXPECT_EQ(cells[at], expected);
            }
        }
    };
    // The byte after the lead runs through every value but 0xFF (which cuts a sequence).
    const unsigned samples[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE0, 0xFE};
    for (unsigned lead = 0xC0; lead <= 0xFF; ++lead)
    {
        std::string sequences;
        std::vector<size_t> starts;
        const int follow = lead >= 0xFC ? 5 : lead >= 0xF8 ? 4 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        for (unsigned second = 0; second < 0xFF; ++second)
        {
            // Three-byte sequences are all tried; longer ones with sampled further bytes.
            const unsigned thirdCount = follow == 2 ? 0xFF : follow >= 3 ? sizeof samples / sizeof samples[0] : 1;
            for (unsigned t = 0; t < thirdCount; ++t)
            {
                const unsigned third = follow == 2 ? t : samples[t];
                const unsigned restCount = follow >= 3 ? sizeof samples / sizeof samples[0] : 1;
                for (unsigned r = 0; r < restCount; ++r)
                {
                    starts.push_back(sequences.size());
                    sequences += static_cast<char>(lead);
                    sequences += static_cast<char>(second);
                    if (follow >= 2)
                        sequences += static_cast<char>(third);
                    for (int more = 3; more <= follow; ++more)
                        sequences += static_cast<char>(samples[(r + more) % (sizeof samples / sizeof samples[0])]);
                }
            }
        }
        SCOPED_TRACE(lead);
        check(sequences, starts);
    }
}

TEST(Utf7, Decode)
{
    CheckDecodeCases({
        Whole("plus minus", TEXT_ENCODING_UTF7, "2B 2D 41", {{2, L"+"}, kEmpty, {1, L"A"}}),
        Whole("three characters", TEXT_ENCODING_UTF7, "2B 4D 45 49 77 52 44 42 47 2D",  // +MEIwRDBG-
              {{4, L"あ"}, kEmpty, kEmpty, kEmpty, {3, L"い"}, kEmpty, kEmpty, {3, L"う"}, kEmpty, kEmpty}),
        Whole("run between text", TEXT_ENCODING_UTF7, "41 2B 4D 45 49 2D 42",  // A+MEI-B
              {{1, L"A"}, {5, L"あ"}, kEmpty, kEmpty, kEmpty, kEmpty, {1, L"B"}}),
        Whole("run ended by the end of the data", TEXT_ENCODING_UTF7, "2B 4D 45 49", {{4, L"あ"}, kEmpty, kEmpty, kEmpty}),
        Whole("leftover bits give no unit", TEXT_ENCODING_UTF7, "2B 41 41 2D 41", {kEmpty, kEmpty, kEmpty, kEmpty, {1, L"A"}}),
        Whole("plus at the end of the data", TEXT_ENCODING_UTF7, "41 2B", {{1, L"A"}, kEmpty}),
        Whole("control byte by the rule", TEXT_ENCODING_UTF7, "0A B1", {{1, L"."}, {1, Units({0xFF71})}}),
        // Offset 0 is never looked at, so a leading "-" shows when the range starts there.
        Whole("dash at offset 0", TEXT_ENCODING_UTF7, "2D 41", {{1, L"-"}, {1, L"A"}}),
        {"range starting on a dash", TEXT_ENCODING_UTF7, Bytes("41 2D 41 42"), 1, 3, {kEmpty, {1, L"A"}, {1, L"B"}}},
        {"range starting inside a run", TEXT_ENCODING_UTF7, Bytes("2B 4D 45 49 77 52 44 42 47 2D"), 4, 6,
         {{3, L"い"}, kEmpty, kEmpty, {3, L"う"}, kEmpty, kEmpty}},
        {"run passing the range end", TEXT_ENCODING_UTF7, Bytes("2B 4D 45 49 77 52 44 42 47 2D"), 0, 5,
         {{4, L"あ"}, kEmpty, kEmpty, kEmpty, {3, L"い"}}},
    });
}

// The cells of a run of base64 characters carry exactly the units the system's UTF-7
// conversion makes of the run, in order.
TEST(Utf7, RunUnitsMatchTheSystem)
{
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial)
    {
        std::string run = "+";
        const int characters = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < characters; ++i)
            run += kBase64[random() % 64];
        if (run[1] == '-')
            continue;
        run += '-';
        wchar_t units[64];
        const int n = MultiByteToWideChar(CP_UTF7, 0, run.data(), static_cast<int>(run.size()), units, 64);
        ASSERT_GE(n, 0);
        std::vector<wchar_t> shown;
        for (const Cell& cell : DecodeAll(TEXT_ENCODING_UTF7, run))
            if (cell.count > 0)
                shown.push_back(cell.text.empty() ? 0 : cell.text[0]);
        EXPECT_EQ(shown, std::vector<wchar_t>(units, units + n)) << run;
    }
}

// A run whose characters are not all base64 goes to the system's conversion; its cells take
// no unit beyond those the conversion made.
TEST(Utf7, IllFormedRunTakesOnlyConvertedUnits)
{
    for (const char* run : {"+\x80\x80\x80\x80\x80\x80\x80\x80-", "+.AAAAAA-", "+MEI.AAAA-", "+ \r\n\t!!!!!!!-"})
    {
        const std::string bytes = run;
        wchar_t units[64];
        const int n = MultiByteToWideChar(CP_UTF7, 0, bytes.data(), static_cast<int>(bytes.size()), units, 64);
        std::vector<wchar_t> shown;
        for (const Cell& cell : DecodeAll(TEXT_ENCODING_UTF7, bytes))
            if (cell.count > 0)
                shown.push_back(cell.text.empty() ? 0 : cell.text[0]);
        // The bits of N characters call for 6N/16 units; the cells show that many of the
        // converted units (never more than were converted), not base64 decoded by hand.
        const size_t called = (bytes.size() - 2) * 6 / 16;
        const size_t expected = std::min<size_t>(called, static_cast<size_t>(std::max(n, 0)));
        EXPECT_EQ(shown, std::vector<wchar_t>(units, units + expected)) << Hex(bytes);
    }
}

// The look-back and the run stop at 1024 bytes, so data without "-" is not read from its
// beginning on every decode (the source is read a window at a time, within those bounds).
TEST(Utf7, LookBackAndRunAreBounded)
{
    MemorySource source(std::string(100000, 'A'));
    HexToString_CL set(&source);
    set.SelectEncoding(TEXT_ENCODING_UTF7);
    set.Decode(90000, 16);
    EXPECT_GE(source.LowestRead(), 90000 - 1024);
    EXPECT_EQ(CellsOf(set)[0], (Cell{1, L"A"}));

    // Within reach of offset 1, decoding begins at offset 0 and sees the run opened there.
    source.Reset("+MEIwRDBG" + std::string(1000, 'A') + "-");
    set.Decode(4, 4);
    EXPECT_EQ(CellsOf(set), (std::vector<Cell>{{3, L"い"}, kEmpty, kEmpty, {2, L"う"}}));

    // A run with no "-" in reach ends after 1024 characters; what follows is plain text.
    source.Reset("+" + std::string(2000, 'A'));
    set.Decode(0, 16);
    EXPECT_LE(source.HighestRead(), 16 + 1026);
    EXPECT_EQ(CellsOf(set)[0], (Cell{4, L""}));
    set.Decode(1020, 8);
    EXPECT_EQ(CellsOf(set), (std::vector<Cell>{{3, L""}, kEmpty, kEmpty, {2, L""}, kEmpty, {1, L"A"}, {1, L"A"}, {1, L"A"}}));
}

TEST(Encode, TheTextAB)
{
    CheckEncodeCases({
        {TEXT_ENCODING_ASCII, L"AB", "41 42"},
        {TEXT_ENCODING_UCS2, L"AB", "41 00 42 00"},
        {TEXT_ENCODING_UTF16LE, L"AB", "41 00 42 00"},
        {TEXT_ENCODING_UTF16BE, L"AB", "00 41 00 42"},
        {TEXT_ENCODING_UCS4, L"AB", "41 00 00 00 42 00 00 00"},
        {TEXT_ENCODING_UTF32LE, L"AB", "41 00 00 00 42 00 00 00"},
        {TEXT_ENCODING_UTF32BE, L"AB", "00 00 00 41 00 00 00 42"},
        {TEXT_ENCODING_UTF7, L"AB", "41 42"},
        {TEXT_ENCODING_UTF8, L"AB", "41 42"},
        {TEXT_ENCODING_SJIS, L"AB", "41 42"},
        {TEXT_ENCODING_EUC, L"AB", "41 42"},
        {TEXT_ENCODING_JIS, L"AB", "41 42"},
    });
}

TEST(Encode, BeyondAscii)
{
    // U+0E01 is not in code page 932, so the encoders that pass through it write its default
    // character; the UTF-16 little-endian and UTF-8 forms keep it.
    const std::wstring text = L"あ\x0E01ｱ";
    CheckEncodeCases({
        {TEXT_ENCODING_ASCII, text, "42 01 71"},
        {TEXT_ENCODING_UCS2, text, "42 30 01 0E 71 FF"},
        {TEXT_ENCODING_UTF16BE, text, "30 42 00 3F FF 71"},
        {TEXT_ENCODING_UCS4, text, "42 30 00 00 3F 00 00 00 71 FF 00 00"},
        {TEXT_ENCODING_UTF32BE, text, "00 00 30 42 00 00 00 3F 00 00 FF 71"},
        {TEXT_ENCODING_UTF7, text, "E3 81 82 E0 B8 81 EF BD B1"},
        {TEXT_ENCODING_UTF8, text, "E3 81 82 E0 B8 81 EF BD B1"},
    });

    // A character beyond U+FFFF: its surrogate pair as it is in UTF-16, one sequence in UTF-8.
    CheckEncodeCases({
        {TEXT_ENCODING_UCS2, L"\U0001F600", "3D D8 00 DE"},
        {TEXT_ENCODING_UTF8, L"\U0001F600", "F0 9F 98 80"},
        {TEXT_ENCODING_UTF8, L"", ""},
        {TEXT_ENCODING_UTF16BE, L"", ""},
    });
}
} // namespace
