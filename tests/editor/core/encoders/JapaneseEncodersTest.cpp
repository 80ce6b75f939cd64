// SHIFT_JIS, EUC and JIS: decoding tables, the look-back, and every double-byte character
// of code page 932 through encode and decode, checked against the code page itself.
#include "EncoderTestSupport.h"

#include <windows.h>

namespace
{
const Cell kEmpty{0, L""};
const std::wstring kKatakanaA(1, static_cast<wchar_t>(0xFF71));

std::string Repeat(const char* hex, int times)
{
    std::string out;
    const std::string one = Bytes(hex);
    for (int i = 0; i < times; ++i)
        out += one;
    return out;
}

// The code page's own answer for a byte pair: one unit, or 0 when it does not give one.
wchar_t SystemPairUnit(unsigned lead, unsigned trail)
{
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    wchar_t unit = 0;
    return MultiByteToWideChar(932, 0, pair, 2, &unit, 1) == 1 ? unit : 0;
}

std::string SystemToCp932(wchar_t unit)
{
    char bytes[8];
    const int n = WideCharToMultiByte(932, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
    return std::string(bytes, n > 0 ? n : 0);
}

TEST(ShiftJis, Decode)
{
    CheckDecodeCases({
        Whole("double-byte", TEXT_ENCODING_SJIS, "82 A0", {{2, L"あ"}, kEmpty}),
        Whole("half-width katakana", TEXT_ENCODING_SJIS, "B1", {{1, kKatakanaA}}),
        Whole("letter", TEXT_ENCODING_SJIS, "41", {{1, L"A"}}),
        Whole("lead byte ending the data", TEXT_ENCODING_SJIS, "41 82", {{1, L"A"}, {1, std::wstring(1, wchar_t(0xFFFF))}}),
        Whole("control bytes by the rule", TEXT_ENCODING_SJIS, "0D 0A 80", {{1, L"."}, {1, L"."}, {1, L"."}}),
        // The look-back passes both bytes of the pair and stops at the space before them.
        {"start on a trail byte", TEXT_ENCODING_SJIS, Bytes("20 82 A0 41"), 2, 2, {kEmpty, {1, L"A"}}},
        {"pair running past the range", TEXT_ENCODING_SJIS, Bytes("41 82 A0"), 0, 2, {{1, L"A"}, {2, L"あ"}}},
        // With only pair bytes down to offset 0 the look-back finds no boundary, so decoding
        // begins at the range start itself and A0 shows by the rule.
        {"no boundary before the data", TEXT_ENCODING_SJIS, Bytes("82 A0"), 1, 1, {{1, L"."}}},
    });
}

// The look-back examines the start and the 255 bytes before it. The data is 88 bytes
// (each a lead and a trail byte) with one space; the range starts on offset 300.
TEST(ShiftJis, LookBackExaminesAtMost256Bytes)
{
    const wchar_t kanji = SystemPairUnit(0x88, 0x88);
    ASSERT_NE(kanji, 0);
    const std::vector<Cell> pairAtStart{{2, std::wstring(1, kanji)}, kEmpty};
    const std::vector<Cell> trailAtStart{kEmpty, {2, std::wstring(1, kanji)}};
    const struct
    {
        int64_t space;
        std::vector<Cell> expected;
    } cases[] = {
        {46, trailAtStart},  // found: pairs from 47 put a trail byte on 300
        {45, pairAtStart},   // the 256th byte examined
        {44, pairAtStart},   // out of reach: decoding begins at the start, not at 45
        {-1, pairAtStart},   // none at all
    };
    for (const auto& c : cases)
    {
        std::string data(303, '\x88');
        if (c.space >= 0)
            data[static_cast<size_t>(c.space)] = ' ';
        MemorySource source(data);
        HexToString_CL set(&source);
        set.SelectEncoding(TEXT_ENCODING_SJIS);
        set.Decode(300, 2);
        EXPECT_EQ(CellsOf(set), c.expected) << "space at " << c.space;
    }
}

TEST(Euc, Decode)
{
    CheckDecodeCases({
        Whole("double-byte", TEXT_ENCODING_EUC, "A4 A2", {{2, L"あ"}, kEmpty}),
        // 8E gets no special treatment: the pair converts to nothing and shows its two bytes.
        Whole("8E B1 is one pair", TEXT_ENCODING_EUC, "8E B1", {{2, L"." + kKatakanaA}, kEmpty}),
        Whole("single bytes by the rule", TEXT_ENCODING_EUC, "41 0A", {{1, L"A"}, {1, L"."}}),
        Whole("kanji", TEXT_ENCODING_EUC, "B0 A1 41", {{2, L"亜"}, kEmpty, {1, L"A"}}),
        {"start on the second byte", TEXT_ENCODING_EUC, Bytes("41 A4 A2 41"), 2, 2, {kEmpty, {1, L"A"}}},
    });
}

TEST(Jis, Decode)
{
    CheckDecodeCases({
        Whole("escapes around a run", TEXT_ENCODING_JIS, "1B 24 42 24 22 1B 28 42 41",
              {kEmpty, kEmpty, kEmpty, {2, L"あ"}, kEmpty, kEmpty, kEmpty, kEmpty, {1, L"A"}}),
        Whole("control bytes are paired in a run", TEXT_ENCODING_JIS, "1B 24 42 0D 0A",
              {kEmpty, kEmpty, kEmpty, {2, L""}, kEmpty}),
        Whole("unknown designation keeps the mode", TEXT_ENCODING_JIS, "1B 41 42 41", {kEmpty, kEmpty, kEmpty, {1, L"A"}}),
        Whole("single-byte mode by the rule", TEXT_ENCODING_JIS, "24 22 B1", {{1, L"$"}, {1, L"\""}, {1, kKatakanaA}}),
    });
}

// A range inside a double-byte run decodes the run when its ESC $ B lies within the
// look-back, and shows the run's bytes as single characters when it lies further back.
TEST(Jis, RangeInsideARun)
{
    const std::string nearRun = Bytes("1B 24 42") + Repeat("24 22", 120) + Bytes("1B 28 42 41");
    const std::string farRun = Bytes("1B 24 42") + Repeat("24 22", 200) + Bytes("1B 28 42 41");
    CheckDecodeCases({
        {"ESC 203 bytes back", TEXT_ENCODING_JIS, nearRun, 203, 4, {{2, L"あ"}, kEmpty, {2, L"あ"}, kEmpty}},
        {"start on a second byte", TEXT_ENCODING_JIS, nearRun, 204, 3, {kEmpty, {2, L"あ"}, kEmpty}},
        {"ESC 303 bytes back", TEXT_ENCODING_JIS, farRun, 303, 3, {{1, L"$"}, {1, L"\""}, {1, L"$"}}},
        {"run end in the range", TEXT_ENCODING_JIS, nearRun, 241, 6, {{2, L"あ"}, kEmpty, kEmpty, kEmpty, kEmpty, {1, L"A"}}},
    });
}

TEST(Encode, JapaneseEncodings)
{
    CheckEncodeCases({
        {TEXT_ENCODING_SJIS, L"あ", "82 A0"},
        {TEXT_ENCODING_SJIS, L"ｱA", "B1 41"},
        {TEXT_ENCODING_EUC, L"あ", "A4 A2"},
        {TEXT_ENCODING_EUC, L"ｱ", "8E B1"},
        {TEXT_ENCODING_EUC, L"A", "41"},
        {TEXT_ENCODING_EUC, L"亜", "B0 A1"},
        {TEXT_ENCODING_JIS, L"あA", "1B 24 42 24 22 1B 28 42 41"},
        {TEXT_ENCODING_JIS, L"Aあ", "41 1B 24 42 24 22 1B 28 42"},
        {TEXT_ENCODING_JIS, L"A\r\nB\rC\n", "41 0A 42 0D 43 0A"},
        {TEXT_ENCODING_JIS, L"あ\r\nい", "1B 24 42 24 22 1B 28 42 0A 1B 24 42 24 24 1B 28 42"},
        {TEXT_ENCODING_JIS, L"あい", "1B 24 42 24 22 24 24 1B 28 42"},
        // Half-width katakana are single bytes of code page 932 and pass through unchanged.
        {TEXT_ENCODING_JIS, L"ｱ", "B1"},
    });
}

// Decoding any lead byte with any second byte gives what code page 932 makes of the pair.
TEST(ShiftJis, EveryPairDecodesAsTheCodePageSays)
{
    std::string pairs;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead)
    {
        if (lead >= 0xA0 && lead < 0xE0)
            continue;
        for (unsigned trail = 0; trail < 256; ++trail)
        {
            pairs += static_cast<char>(lead);
            pairs += static_cast<char>(trail);
        }
    }
    const std::vector<Cell> cells = DecodeAll(TEXT_ENCODING_SJIS, pairs);
    for (size_t k = 0; k < pairs.size(); k += 2)
    {
        const wchar_t unit = SystemPairUnit(static_cast<uint8_t>(pairs[k]), static_cast<uint8_t>(pairs[k + 1]));
        const Cell expected{2, unit ? std::wstring(1, unit) : std::wstring()};
        ASSERT_EQ(cells[k], expected) << Hex(pairs.substr(k, 2));
        ASSERT_EQ(cells[k + 1], kEmpty);
    }
}

// Every valid double-byte code of code page 932 goes through encode then decode. The
// Shift_JIS bytes are the code page's own; the EUC and JIS bytes are its row and cell in
// JIS X 0208, computed here independently, for the characters that lie in rows 1 to 94.
TEST(JapaneseRoundTrip, EveryDoubleByteCharacterOfCodePage932)
{
    HexToString_CL encoders;
    std::wstring characters;
    std::string sjisAll, eucAll, jisAll;
    int beyondJisX0208 = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead)
    {
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
        {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            wchar_t unit = 0;
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) != 1)
                continue;
            const std::wstring text(1, unit);
            const std::string sjis = SystemToCp932(unit);
            ASSERT_EQ(sjis.size(), 2u) << Hex(std::string(pair, 2));
            ASSERT_EQ(encoders.Encoder(TEXT_ENCODING_SJIS)->EncodeText(text), sjis);
            characters += unit;
            sjisAll += sjis;

            const unsigned l = static_cast<uint8_t>(sjis[0]), t = static_cast<uint8_t>(sjis[1]);
            const unsigned row = 2 * (l - (l <= 0x9F ? 0x81 : 0xC1)) + 1 + (t >= 0x9F ? 1 : 0);
            const unsigned cell = t >= 0x9F ? t - 0x9E : t - 0x3F - (t >= 0x80 ? 1 : 0);
            if (row > 94)
            {
                ++beyondJisX0208;
                continue;
            }
            const std::string euc{static_cast<char>(row + 0xA0), static_cast<char>(cell + 0xA0)};
            const std::string jis = "\x1B$B" + std::string{static_cast<char>(row + 0x20), static_cast<char>(cell + 0x20)} + "\x1B(B";
            ASSERT_EQ(Hex(encoders.Encoder(TEXT_ENCODING_EUC)->EncodeText(text)), Hex(euc)) << Hex(sjis);
            ASSERT_EQ(Hex(encoders.Encoder(TEXT_ENCODING_JIS)->EncodeText(text)), Hex(jis)) << Hex(sjis);
            eucAll += euc;
            jisAll += jis;
        }
    }
    // Code page 932 holds the 6879 characters of JIS X 0208 and its extensions.
    EXPECT_GT(characters.size(), 7000u);

    auto checkDecoded = [](int32_t encoding, const std::string& bytes, size_t step, size_t offset,
                           const std::wstring& expected) {
        const std::vector<Cell> cells = DecodeAll(encoding, bytes);
        ASSERT_EQ(cells.size(), expected.size() * step);
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(cells[k * step + offset], (Cell{2, std::wstring(1, expected[k])}))
                << encoding << " at " << k * step << ": " << Hex(bytes.substr(k * step, step));
    };
    checkDecoded(TEXT_ENCODING_SJIS, sjisAll, 2, 0, characters);

    std::wstring inJisX0208;
    for (size_t k = 0; k < characters.size(); ++k)
        if (static_cast<uint8_t>(sjisAll[2 * k]) <= 0xEF)
            inJisX0208 += characters[k];
    EXPECT_EQ(inJisX0208.size() + beyondJisX0208, characters.size());
    checkDecoded(TEXT_ENCODING_EUC, eucAll, 2, 0, inJisX0208);
    checkDecoded(TEXT_ENCODING_JIS, jisAll, 8, 3, inJisX0208);
}
} // namespace

// Long texts are converted a piece at a time; nothing may show where one piece meets the next.
TEST(Encode, LongTextsAreSeamless)
{
    const std::wstring kana(5000, L'あ');
    std::string expected = "\x1B$B";
    for (int i = 0; i < 5000; ++i)
        expected += "\x24\x22";
    expected += "\x1B(B";
    EXPECT_EQ(EncodeWith(TEXT_ENCODING_JIS, kana), expected);

    // A CR LF pair and a surrogate pair at every position around the piece size.
    for (size_t before = 4090; before <= 4100; ++before)
    {
        const std::wstring letters(before, L'A');
        EXPECT_EQ(EncodeWith(TEXT_ENCODING_JIS, letters + L"\r\nB"), std::string(before, 'A') + "\nB") << before;
        for (int32_t e : {TEXT_ENCODING_SJIS, TEXT_ENCODING_EUC, TEXT_ENCODING_UTF16BE, TEXT_ENCODING_UCS4})
            EXPECT_EQ(EncodeWith(e, letters + L"\U0001F600あ"), EncodeWith(e, letters) + EncodeWith(e, L"\U0001F600あ"))
                << e << " " << before;
    }
}
