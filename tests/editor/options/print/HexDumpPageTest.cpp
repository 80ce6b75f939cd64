// The hex-dump pages drawn through a render context that records what it is asked to draw:
// header, rule and rows at their places, the last page, a page that holds only the header,
// the text column in the view's encoding at the moment of drawing, and the font scaled to
// the target's resolution. No printer is needed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/core/drawing/IBinDumpRenderContext.h"
#include "editor/options/print/HexDumpPageLayout.h"
#include "editor/options/print/PrintPreviewDialog.h"
#include "editor/options/print/Printer.h"
#include "tests/editor/core/support/DumpModelTestModel.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/editor/options/print/PrintTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Measures like a monospaced font (half an em a character, a line of lineHeight at an em of
// 72 pixels, both in proportion to the em) and remembers every text and line.
class RecordingContext : public IBinDumpRenderContext
{
public:
    struct Text
    {
        std::wstring text;
        float x, y, width, height;
        float fontSize;
        Gdiplus::Unit fontUnit;
    };
    struct Line
    {
        float x1, y1, x2, y2;
    };

    explicit RecordingContext(float dpi = 96.0f, float lineHeight = 100.6f) : m_dpi(dpi), m_lineHeight(lineHeight) {}

    int32_t IsDirect2D() const override { return 0; }
    float GetDpiX() override { return m_dpi; }
    float GetDpiY() override { return m_dpi; }
    void FillRect(const Gdiplus::RectF&, BinDumpColor_ST) override {}
    void DrawRect(const Gdiplus::RectF&, BinDumpColor_ST, float) override {}
    void DrawLine(float x1, float y1, float x2, float y2, BinDumpColor_ST, float) override
    {
        lines.push_back({x1, y1, x2, y2});
    }
    void PushClip(const Gdiplus::RectF&) override {}
    void PopClip() override {}
    void DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout, BinDumpColor_ST,
                    const Gdiplus::Font* font, const Gdiplus::StringFormat*) override
    {
        texts.push_back({length < 0 ? std::wstring(text) : std::wstring(text, length), layout.X, layout.Y,
                         layout.Width, layout.Height, font ? font->GetSize() : 0.0f,
                         font ? font->GetUnit() : Gdiplus::UnitWorld});
    }
    void MeasureString(const wchar_t* text, int32_t length, const Gdiplus::Font* font, const Gdiplus::StringFormat*,
                       float* width, float* height) override
    {
        const float em = font && font->GetUnit() == Gdiplus::UnitPixel ? font->GetSize() : 0.0f;
        *width = TextWidth(length < 0 ? std::wstring(text) : std::wstring(text, length), em);
        *height = m_lineHeight * em / 72.0f;
    }
    static float TextWidth(const std::wstring& text, float em) { return float(text.size()) * em / 2.0f; }
    void DrawImage(Gdiplus::Image*, const Gdiplus::RectF&, float, float, float, float, float) override {}
    void DrawImageNearest(const BinDumpImage_ST&, const Gdiplus::RectF&, const Gdiplus::RectF&, float) override {}
    int32_t CopyRegion(float, float, const Gdiplus::RectF&) override { return 0; }

    std::vector<Text> texts;
    std::vector<Line> lines;

private:
    float m_dpi;
    float m_lineHeight;
};

// Lines of 100 pixels: the header, the rule's gap of 20 and 9 rows of 16 bytes a page; the
// header line at an em of 72 pixels (3132) fits the width.
const PrintRect_ST BODY = {50.0f, 70.0f, 4000.0f, 1020.0f};
constexpr int32_t ROWS = 9;

class HexDumpPageTest : public testing::Test
{
protected:
    // Counts the pages of the model's document and draws one page.
    RecordingContext Draw(int64_t page, float dpi = 96.0f)
    {
        PrintPreviewDialog_CL dialog(&printer, nullptr, &model, &settings.file);
        RecordingContext measure;
        pages = dialog.GetPageCount(measure, BODY);
        EXPECT_EQ(dialog.LineHeight(), 100);
        EXPECT_EQ(dialog.RowsPerPage(), ROWS);
        RecordingContext context(dpi);
        dialog.DrawPage(page, context, BODY, false);
        return context;
    }
    std::wstring ExpectedRow(int64_t offset, int available)
    {
        std::vector<uint8_t> bytes(16);
        std::vector<DisplayCell_ST> cells(16);
        for (int i = 0; i < available; ++i)
        {
            bytes[i] = DumpActionFake::GeneratedByte(offset + i);
            const wchar_t c = bytes[i] >= 0x20 && bytes[i] < 0x7F ? bytes[i] : L'.';
            cells[i] = {1, {c, 0}};
        }
        return FormatHexDumpRow(offset, bytes.data(), available, cells.data(), offset, available, model.action->GetSize());
    }

    TestSettings settings;
    Printer_CL printer;
    TestModel model;
    int64_t pages = -1;
};
}

TEST_F(HexDumpPageTest, HeaderRuleAndRowsAtTheirPlaces)
{
    model.Open(3 * ROWS * 16 + 5);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    const RecordingContext page2 = Draw(2);
    EXPECT_EQ(pages, 4);
    ASSERT_EQ(page2.texts.size(), 1u + ROWS);
    EXPECT_EQ(page2.texts[0].text, HEX_DUMP_HEADER);
    EXPECT_FLOAT_EQ(page2.texts[0].x, BODY.x);
    EXPECT_FLOAT_EQ(page2.texts[0].y, BODY.y);
    ASSERT_EQ(page2.lines.size(), 1u);
    EXPECT_FLOAT_EQ(page2.lines[0].y1, BODY.y + 100);
    EXPECT_FLOAT_EQ(page2.lines[0].y2, BODY.y + 100);
    EXPECT_FLOAT_EQ(page2.lines[0].x1, BODY.x);
    EXPECT_FLOAT_EQ(page2.lines[0].x2, BODY.x + BODY.width);
    for (int row = 0; row < ROWS; ++row)
    {
        const RecordingContext::Text& text = page2.texts[1 + row];
        EXPECT_FLOAT_EQ(text.y, BODY.y + 100 + HEX_DUMP_RULE_GAP + 100.0f * row) << row;
        EXPECT_EQ(text.text, ExpectedRow(ROWS * 16 + row * 16, 16)) << row;
    }
    // Every text stays inside the body, the last row with room for its whole height.
    for (const RecordingContext::Text& text : page2.texts)
        EXPECT_LE(text.y + text.height, BODY.y + BODY.height + 0.01f);
    EXPECT_GE(page2.texts.back().height, 100.0f);
}

TEST_F(HexDumpPageTest, WithTheSelectionChosenThePagesHoldItsRowsAloneAndAfterwardsAllAgain)
{
    model.Open(3 * ROWS * 16 + 5);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    PrintPreviewDialog_CL dialog(&printer, nullptr, &model, &settings.file);
    EXPECT_FALSE(dialog.HasSelection());
    // 0x53 to 0x102: the twelve rows 0x50 to 0x100, nine on page 1 and three on page 2.
    model.SetCaret(0x53, false);
    model.SetCaret(0x103, true);
    EXPECT_TRUE(dialog.HasSelection());
    auto rowsOf = [&](int64_t page) {
        RecordingContext context;
        dialog.DrawPage(page, context, BODY, false);
        std::vector<std::wstring> rows;
        for (size_t i = 1; i < context.texts.size(); ++i)
            rows.push_back(context.texts[i].text);
        if (!context.texts.empty())
        {
            EXPECT_EQ(context.texts[0].text, HEX_DUMP_HEADER);
        }
        return rows;
    };
    auto expectedRows = [&](int64_t first, int count) {
        std::vector<std::wstring> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(ExpectedRow(first + 16 * i, 16));
        return rows;
    };

    dialog.LimitToSelection(true);
    RecordingContext measure;
    EXPECT_EQ(dialog.GetPageCount(measure, BODY), 2);
    EXPECT_EQ(rowsOf(1), expectedRows(0x50, ROWS));
    EXPECT_EQ(rowsOf(2), expectedRows(0x50 + ROWS * 16, 3));
    EXPECT_TRUE(rowsOf(3).empty());

    dialog.LimitToSelection(false);
    EXPECT_EQ(dialog.GetPageCount(measure, BODY), 4);
    EXPECT_EQ(rowsOf(1), expectedRows(0, ROWS));
}

TEST_F(HexDumpPageTest, BytesTheSourceDoesNotDeliverAreLeftBlank)
{
    // The source stops delivering 5 bytes into the page's third row, as a file cut short
    // by another program would.
    model.Open(3 * ROWS * 16 + 5);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    const int64_t cut = ROWS * 16 + 2 * 16 + 5;
    model.action->deliverEnd = cut;
    LogCapture log;
    const RecordingContext page2 = Draw(2);
    ASSERT_EQ(page2.texts.size(), 1u + ROWS);
    EXPECT_EQ(page2.texts[2].text, ExpectedRow(ROWS * 16 + 16, 16));
    EXPECT_EQ(page2.texts[3].text, ExpectedRow(ROWS * 16 + 32, 5));
    EXPECT_EQ(page2.texts[3].text.size(), 71u + 5u) << "the text column ends with the bytes read";
    for (int row = 3; row < ROWS; ++row)
    {
        SCOPED_TRACE(row);
        const std::wstring& line = page2.texts[1 + row].text;
        EXPECT_EQ(line, ExpectedRow(ROWS * 16 + row * 16, 0));
        EXPECT_EQ(line.find(L"00 ", 20), std::wstring::npos) << "zeros printed for bytes never read";
    }
    EXPECT_TRUE(log.Contains(L"印刷ページを読み込めなかった"));
}

TEST_F(HexDumpPageTest, TheLastPageEndsWithTheDocument)
{
    model.Open(3 * ROWS * 16 + 5);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    const RecordingContext last = Draw(4);
    ASSERT_EQ(last.texts.size(), 2u);
    EXPECT_EQ(last.texts[1].text, ExpectedRow(3 * ROWS * 16, 5));

    // Beyond the last page nothing is drawn.
    EXPECT_TRUE(Draw(5).texts.empty());
    EXPECT_TRUE(Draw(0).texts.empty());
}

TEST_F(HexDumpPageTest, WholePagesGetAPageWithTheHeaderOnlyAndAnEmptyDocumentOnePage)
{
    model.Open(ROWS * 16);
    const RecordingContext second = Draw(2);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(second.texts.size(), 1u);
    EXPECT_EQ(second.texts[0].text, HEX_DUMP_HEADER);
    EXPECT_EQ(second.lines.size(), 1u);

    model.Open(0);
    const RecordingContext empty = Draw(1);
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(empty.texts.size(), 1u);
    EXPECT_EQ(empty.lines.size(), 1u);
}

TEST_F(HexDumpPageTest, TextColumnUsesTheViewsEncodingWhenDrawn)
{
    // "あいう" in Shift_JIS, then plain ASCII; the view shows Shift_JIS.
    const std::string bytes = "\x82\xA0\x82\xA2\x82\xA4" "ABCDEFGHIJ";
    ScratchFolder folder;
    ASSERT_EQ(model.OpenBytes(folder, bytes), S_OK);
    model.SetTextEncoding(TEXT_ENCODING_SJIS);
    RecordingContext sjis = Draw(1);
    ASSERT_EQ(sjis.texts.size(), 2u);
    EXPECT_EQ(sjis.texts[1].text.substr(71), L"あいうABCDEFGHIJ");

    // A character that starts in the row is shown whole; the view's visible cells are
    // not replaced by the page's.
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    const int64_t viewStart = model.m_TextDecoder.RangeStart();
    const uint32_t viewCells = model.m_TextDecoder.CellCount();
    RecordingContext ascii = Draw(1);
    ASSERT_EQ(ascii.texts.size(), 2u);
    EXPECT_EQ(ascii.texts[1].text.substr(71), L"......ABCDEFGHIJ");
    EXPECT_EQ(model.m_TextDecoder.RangeStart(), viewStart);
    EXPECT_EQ(model.m_TextDecoder.CellCount(), viewCells);
}

TEST_F(HexDumpPageTest, TheEmIsSeventyTwoPixelsWhereTheLineFitsAndShrinksWhereItWouldNot)
{
    model.Open(3000);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    // The same page on targets of any resolution: the em is in the target's pixels.
    for (float dpi : {96.0f, 300.0f, 600.0f})
    {
        const RecordingContext page = Draw(1, dpi);
        ASSERT_FALSE(page.texts.empty());
        EXPECT_EQ(page.texts[0].fontUnit, Gdiplus::UnitPixel);
        EXPECT_FLOAT_EQ(page.texts[0].fontSize, 72.0f) << dpi;
    }

    // A body narrower than the line at 72 pixels (as A4 at 300 dots per inch is): the em
    // shrinks until the header and every row fit whole, and the lines and rows follow it.
    const PrintRect_ST narrow = {50.0f, 70.0f, 2500.0f, 1020.0f};
    PrintPreviewDialog_CL dialog(&printer, nullptr, &model, &settings.file);
    RecordingContext measure;
    const int64_t narrowPages = dialog.GetPageCount(measure, narrow);
    const HexDumpLayout_ST& layout = dialog.PageLayout();
    EXPECT_FLOAT_EQ(layout.em, 57.0f) << "87 characters of half an em in 2500 pixels";
    EXPECT_EQ(layout.lineHeight, 79) << "the recording font's line of 100.6 pixels at 72, scaled to 57";
    EXPECT_EQ(layout.rowsPerPage, 11) << "(1020 - 79 - 20) / 79";
    EXPECT_EQ(narrowPages, 18) << "3000 bytes in pages of 176, and one more";
    RecordingContext page(300.0f);
    dialog.DrawPage(2, page, narrow, false);
    ASSERT_EQ(page.texts.size(), 1u + layout.rowsPerPage);
    for (size_t i = 0; i < page.texts.size(); ++i)
    {
        const RecordingContext::Text& text = page.texts[i];
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(text.fontSize, layout.em);
        EXPECT_LE(RecordingContext::TextWidth(text.text, text.fontSize), narrow.width) << "cut at the page's edge";
        EXPECT_FLOAT_EQ(text.y, i == 0 ? narrow.y : narrow.y + layout.lineHeight + 20 + float(layout.lineHeight) * (i - 1));
    }
    EXPECT_EQ(page.texts.back().text.size(), 87u) << "a whole row: 16 bytes and the text column";
}

TEST_F(HexDumpPageTest, NothingMeasuredGivesNoPagesAndDrawsNothing)
{
    model.Open(1000);
    PrintPreviewDialog_CL dialog(&printer, nullptr, &model, &settings.file);
    RecordingContext blind(96.0f, 0.0f);
    EXPECT_EQ(dialog.GetPageCount(blind, BODY), 0);
    RecordingContext context;
    dialog.DrawPage(1, context, BODY, true);
    EXPECT_TRUE(context.texts.empty());
}
