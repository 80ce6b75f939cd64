// The encoder set: list order and names, selection, the decoded range and its cells.
#include "EncoderTestSupport.h"

#include <random>

namespace
{
TEST(HexToString, NewSetDecodesAsUtf8)
{
    MemorySource source(Bytes("C3 A9"));
    HexToString_CL set(&source);
    EXPECT_EQ(set.CurrentIndex(), TEXT_ENCODING_UTF8);
    EXPECT_STREQ(set.CurrentEncoder()->Name(), L"UTF8");
    set.Decode(0, 2);
    EXPECT_EQ(CellsOf(set), (std::vector<Cell>{{2, L"é"}, {0, L""}}));
}

TEST(HexToString, ListHoldsTheTwelveNamesInStoredOrder)
{
    const struct
    {
        int32_t index;
        const wchar_t* name;
    } list[] = {
        {TEXT_ENCODING_ASCII, L"ASCII"},     {TEXT_ENCODING_EUC, L"EUC"},
        {TEXT_ENCODING_JIS, L"JIS"},         {TEXT_ENCODING_SJIS, L"SHIFT_JIS"},
        {TEXT_ENCODING_UCS2, L"UCS2"},       {TEXT_ENCODING_UCS4, L"UCS4"},
        {TEXT_ENCODING_UTF7, L"UTF7"},       {TEXT_ENCODING_UTF8, L"UTF8"},
        {TEXT_ENCODING_UTF16LE, L"UTF16(LE)"}, {TEXT_ENCODING_UTF16BE, L"UTF16(BE)"},
        {TEXT_ENCODING_UTF32LE, L"UTF32(LE)"}, {TEXT_ENCODING_UTF32BE, L"UTF32(BE)"},
    };
    HexToString_CL set;
    for (int32_t i = 0; i < TEXT_ENCODING_COUNT; ++i)
    {
        EXPECT_EQ(list[i].index, i);
        ASSERT_NE(set.Encoder(i), nullptr);
        EXPECT_STREQ(set.Encoder(i)->Name(), list[i].name);
    }
    EXPECT_EQ(set.Encoder(-1), nullptr);
    EXPECT_EQ(set.Encoder(TEXT_ENCODING_COUNT), nullptr);
}

TEST(HexToString, SelectingMovesIndexAndEncoderTogether)
{
    HexToString_CL set;
    ASSERT_TRUE(set.SelectEncoding(TEXT_ENCODING_SJIS));
    EXPECT_EQ(set.CurrentIndex(), TEXT_ENCODING_SJIS);
    EXPECT_EQ(set.CurrentEncoder(), set.Encoder(TEXT_ENCODING_SJIS));

    // A stored index outside the list (a damaged settings file) must not select past it.
    for (int32_t bad : {-1, int32_t(TEXT_ENCODING_COUNT), 480})
    {
        EXPECT_FALSE(set.SelectEncoding(bad));
        EXPECT_EQ(set.CurrentIndex(), TEXT_ENCODING_SJIS);
        EXPECT_EQ(set.CurrentEncoder(), set.Encoder(TEXT_ENCODING_SJIS));
    }
}

TEST(HexToString, DecodeRecordsRangeAndReplacesCells)
{
    MemorySource source("ABCDEFGH");
    HexToString_CL set(&source);
    set.SelectEncoding(TEXT_ENCODING_ASCII);
    set.Decode(2, 3);
    EXPECT_EQ(set.RangeStart(), 2);
    EXPECT_EQ(set.RangeEnd(), 5);
    EXPECT_EQ(set.CellCount(), 3u);
    EXPECT_EQ(CellsOf(set), (std::vector<Cell>{{1, L"C"}, {1, L"D"}, {1, L"E"}}));

    // A range of count 0 frees the cells and never reaches the encoder.
    source.ForgetReads();
    set.Decode(6, 0);
    EXPECT_EQ(set.CellCount(), 0u);
    EXPECT_EQ(set.Cells(), nullptr);
    EXPECT_EQ(set.RangeStart(), 6);
    EXPECT_EQ(set.RangeEnd(), 6);
    EXPECT_EQ(source.Reads(), 0);
}

TEST(HexToString, SetWithoutSourceLeavesCellsEmpty)
{
    HexToString_CL set;
    set.Decode(0, 4);
    EXPECT_EQ(CellsOf(set), (std::vector<Cell>(4, Cell{0, L""})));
}

// Every encoder stops where the data ends and leaves the cells after it zeroed; a range
// wholly past the end gives only empty cells.
TEST(HexToString, CellsPastTheEndOfTheDataStayEmpty)
{
    const std::string data = "AB";
    for (int32_t e = 0; e < TEXT_ENCODING_COUNT; ++e)
    {
        SCOPED_TRACE(e);
        const std::vector<Cell> cells = DecodeWith(e, data, 0, 12);
        for (size_t i = 2; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], (Cell{0, L""})) << "cell " << i;
        EXPECT_EQ(DecodeWith(e, data, 5, 4), std::vector<Cell>(4, Cell{0, L""}));
        EXPECT_EQ(DecodeWith(e, data, -8, 4), std::vector<Cell>(4, Cell{0, L""}));
    }
}

// Whatever the bytes, a cell holds a count of 0 to 6 and a terminated text that is empty
// exactly where the count is 0, and decoding reads only a bounded way around the range.
TEST(HexToString, CellsAreWellFormedForArbitraryBytes)
{
    std::mt19937 random(1234);
    std::string data(8192, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    // Some data that looks like text, so that runs and escapes occur too.
    for (size_t i = 0; i < data.size(); i += 97)
        data.replace(i, 8, "+MEIw\x1B$B");
    MemorySource source(data);
    HexToString_CL set(&source);
    for (int32_t e = 0; e < TEXT_ENCODING_COUNT; ++e)
    {
        SCOPED_TRACE(e);
        set.SelectEncoding(e);
        for (int64_t start : {0, 1, 2, 3, 1000, 4093, 8100})
        {
            source.ForgetReads();
            set.Decode(start, 64);
            EXPECT_GE(source.LowestRead(), start - 1024);
            EXPECT_LE(source.HighestRead(), start + 64 + 1026);
            for (uint32_t i = 0; i < set.CellCount(); ++i)
            {
                const DisplayCell_ST& cell = set.Cells()[i];
                EXPECT_GE(cell.byteCount, 0);
                EXPECT_LE(cell.byteCount, 6);
                EXPECT_EQ(cell.text[11], 0);
                if (cell.byteCount == 0)
                {
                    EXPECT_EQ(cell.text[0], 0) << "cell " << i;
                }
            }
        }
    }
}

// "UCS2" and "UTF16(LE)", "UCS4" and "UTF32(LE)" are one encoder under two names.
TEST(HexToString, TwinNamesBehaveAlike)
{
    std::mt19937 random(99);
    std::string data(4096, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    const std::wstring text = L"Aあ\U0001F600ｱ";
    for (auto twins : {std::make_pair(TEXT_ENCODING_UCS2, TEXT_ENCODING_UTF16LE),
                       std::make_pair(TEXT_ENCODING_UCS4, TEXT_ENCODING_UTF32LE)})
    {
        for (int64_t start : {0, 1, 2, 3})
            EXPECT_EQ(DecodeWith(twins.first, data, start, 1024), DecodeWith(twins.second, data, start, 1024));
        EXPECT_EQ(EncodeWith(twins.first, text), EncodeWith(twins.second, text));
    }
}
} // namespace

namespace
{
// Text of tens of thousands of bytes is decoded through many windows of the source: the cell
// texts, read in order, give the text back in every encoding that holds it, characters that
// straddle a window's edge included.
TEST(HexToString, LongRangesDecodeAcrossTheReadWindows)
{
    std::wstring text;
    const wchar_t* const words[] = {L"漢字", L"かな", L"カタカナ", L"Ascii", L"x", L"表示設定"};
    for (int i = 0; text.size() < 30000; ++i)
        text += words[(i * 7 + i / 3) % 6];
    MemorySource source;
    HexToString_CL set(&source);
    for (int32_t encoding : {TEXT_ENCODING_SJIS, TEXT_ENCODING_EUC, TEXT_ENCODING_JIS, TEXT_ENCODING_UTF8,
                             TEXT_ENCODING_UTF16LE, TEXT_ENCODING_UTF16BE, TEXT_ENCODING_UTF32LE,
                             TEXT_ENCODING_UTF32BE})
    {
        SCOPED_TRACE(encoding);
        const std::string bytes = set.Encoder(encoding)->EncodeText(text);
        ASSERT_GT(bytes.size(), 40000u);
        source.Reset(bytes);
        set.SelectEncoding(encoding);
        set.Decode(0, static_cast<uint32_t>(bytes.size()));
        std::wstring decoded;
        for (uint32_t i = 0; i < set.CellCount(); ++i)
            decoded += set.Cells()[i].text;
        EXPECT_TRUE(decoded == text);
    }
}
}
