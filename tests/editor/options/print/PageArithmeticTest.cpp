// The arithmetic of printed pages without a printer: the rectangles from margins and the
// device's page, the hex-dump page count for paper, margins, fonts and document sizes, the
// pages a print sends in which order, and the text of dump rows.
#include <gtest/gtest.h>

// The print dialog's structures are declared only when COM's are.
#include <objbase.h>
#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/options/print/HexDumpPageLayout.h"
#include "editor/options/print/PrintLayout.h"

TEST(PrintPageGeometry, MarginsBecomePrinterPixelsBesideTheUnprintableOffsets)
{
    // A4 at 600 dots per inch with 10 mm margins: 1000 x 600 / 2540 = 236 pixels.
    const PrinterPageMetrics_ST a4 = {4960, 7016, 600, 600, 100, 120};
    const PrintPageGeometry_ST geometry = ComputePrintPageGeometry(a4, RECT{1000, 1000, 1000, 1000});
    EXPECT_FLOAT_EQ(geometry.page.width, 4960);
    EXPECT_FLOAT_EQ(geometry.page.height, 7016);
    EXPECT_FLOAT_EQ(geometry.printable.x, 336);
    EXPECT_FLOAT_EQ(geometry.printable.y, 356);
    EXPECT_FLOAT_EQ(geometry.printable.width, 4960 - 336 - 336);
    EXPECT_FLOAT_EQ(geometry.printable.height, 7016 - 356 - 356);
    EXPECT_FLOAT_EQ(geometry.body.y, geometry.printable.y);
    EXPECT_FLOAT_EQ(geometry.body.height, geometry.printable.height - PRINT_FOOTER_BAND);

    // Different resolutions across and down; margins that swallow the page leave nothing.
    const PrintPageGeometry_ST skewed = ComputePrintPageGeometry({2000, 3000, 300, 600, 0, 0}, RECT{2540, 254, 0, 0});
    EXPECT_FLOAT_EQ(skewed.printable.x, 300);
    EXPECT_FLOAT_EQ(skewed.printable.y, 60);
    const PrintPageGeometry_ST swallowed = ComputePrintPageGeometry({500, 500, 300, 300, 0, 0}, RECT{5000, 5000, 5000, 5000});
    EXPECT_FLOAT_EQ(swallowed.printable.width, 0);
    EXPECT_FLOAT_EQ(swallowed.body.height, 0);
}

TEST(HexDumpPages, RowsAndPagesForPaperFontsAndDocuments)
{
    struct Case
    {
        const char* what;
        float bodyHeight;
        int32_t lineHeight;
        int64_t size;
        int32_t rows;
        int64_t pages;
    };
    const int64_t fourGiB = int64_t(1) << 32;
    // A body of 1020 pixels holds the header line of 100, the rule's gap of 20 and 9 rows.
    const Case cases[] = {
        {"empty document: the header page", 1020, 100, 0, 9, 1},
        {"one row", 1020, 100, 16, 9, 1},
        {"one byte", 1020, 100, 1, 9, 1},
        {"a page less a byte", 1020, 100, 9 * 16 - 1, 9, 1},
        {"exactly a page: one more with the header only", 1020, 100, 9 * 16, 9, 2},
        {"a page plus one row", 1020, 100, 10 * 16, 9, 2},
        {"fractional body height is cut", 1119.9f, 100, 0, 9, 1},
        {"A4 at 600 dpi, 10 mm margins, 72 pixel em", 7016 - 712 - 160, 98, 4096, 61, 5},
        {"past 4 GiB", 1020, 100, fourGiB + 1, 9, fourGiB / 144 + 1},
        {"exactly 4 GiB of whole pages", 1020, 100, 144 * (fourGiB / 16), 9, fourGiB / 16 + 1},
        {"a body too low for two lines: one row a page", 150, 100, 40, 1, 3},
        {"a huge font: one row a page", 1000, 5000, 16, 1, 2},
        {"no body at all", 0, 100, 16, 1, 2},
        {"nothing measured: no pages, never a division by zero", 1000, 0, 100, 0, 0},
        {"negative line height", 1000, -3, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int32_t rows = HexDumpRowsPerPage(c.bodyHeight, c.lineHeight);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(HexDumpPageCount(c.size, rows), c.pages);
    }
    EXPECT_EQ(HexDumpPageStart(1, 9), 0);
    EXPECT_EQ(HexDumpPageStart(3, 9), 2 * 144);
    EXPECT_EQ(HexDumpPageStart(fourGiB / 144 + 1, 9), (fourGiB / 144) * 144);
}

TEST(HexDumpPages, TheEmFitsTheLineToTheBodyAndTheRowsFollowIt)
{
    // A monospaced face as measured: 87 characters of half an em and the format's padding of
    // a sixth of an em on either side, a line 1.36 em high; glyphs fitted to whole pixels add
    // a little that does not grow with the em.
    const auto width = [](float extra) { return [extra](float em) { return em * (43.5f + 1.0f / 3.0f) + extra; }; };
    const auto height = [](float em) { return em * 1.36f; };
    struct Case
    {
        const char* what;
        PrinterPageMetrics_ST page;
        float extra;
        float em;
    };
    // Margins of 10 mm on every side.
    const Case cases[] = {
        {"A4 at 600 dpi: the whole em", {4960, 7016, 600, 600, 0, 0}, 0, 72},
        {"A4 at 300 dpi: 2244 pixels wide", {2480, 3508, 300, 300, 0, 0}, 0, 51},
        {"A4 at 300 dpi with unprintable edges", {2480, 3508, 300, 300, 50, 50}, 0, 48},
        {"A4 at 300 dpi turned: the whole em", {3508, 2480, 300, 300, 0, 0}, 0, 72},
        {"A4 at 300 dpi, pixels that do not scale", {2480, 3508, 300, 300, 0, 0}, 40, 50},
        {"Letter at 300 dpi", {2550, 3300, 300, 300, 0, 0}, 0, 52},
        {"A5 at 150 dpi", {874, 1240, 150, 150, 0, 0}, 0, 17},
        {"a body narrower than anything: one pixel", {300, 3508, 300, 300, 0, 0}, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const PrintPageGeometry_ST geometry = ComputePrintPageGeometry(c.page, RECT{1000, 1000, 1000, 1000});
        const HexDumpLayout_ST layout =
            ComputeHexDumpLayout(geometry.body.width, geometry.body.height, width(c.extra), height);
        EXPECT_FLOAT_EQ(layout.em, c.em);
        EXPECT_LE(layout.em, HEX_DUMP_MAX_EM);
        if (c.em > 1)
        {
            EXPECT_LE(width(c.extra)(layout.em), geometry.body.width) << "the line is cut at the page's edge";
            if (c.em < HEX_DUMP_MAX_EM)
            {
                EXPECT_GT(width(c.extra)(layout.em + 1), geometry.body.width) << "a larger em would fit";
            }
        }
    }

    // A4 at 300 dpi, 5000 bytes: 43 rows of 69 pixels upright, 20 rows of 97 turned.
    const HexDumpLayout_ST upright = ComputeHexDumpLayout(2244, 3508 - 236 - 160, width(0), height);
    EXPECT_EQ(upright.lineHeight, 69);
    EXPECT_EQ(upright.rowsPerPage, 43);
    EXPECT_EQ(HexDumpPageCount(5000, upright.rowsPerPage), 8);
    const HexDumpLayout_ST turned = ComputeHexDumpLayout(3508 - 236, 2480 - 236 - 160, width(0), height);
    EXPECT_EQ(turned.lineHeight, 97);
    EXPECT_EQ(turned.rowsPerPage, 20);
    EXPECT_EQ(HexDumpPageCount(5000, turned.rowsPerPage), 16);

    // Nothing measured: the whole em and no rows, so no pages.
    const HexDumpLayout_ST blind = ComputeHexDumpLayout(2000, 3000, [](float) { return 0.0f; }, [](float) { return 0.0f; });
    EXPECT_FLOAT_EQ(blind.em, HEX_DUMP_MAX_EM);
    EXPECT_EQ(blind.rowsPerPage, 0);
}

TEST(HexDumpPages, EveryRowFitsTheBodyWholeWhateverItsHeight)
{
    // Heights just under, at and over a whole number of lines, and those whose remainder is
    // below the rule's gap of 20, where a row more would still seem to fit.
    struct Case
    {
        float bodyHeight;
        int32_t lineHeight;
    };
    const Case cases[] = {{1000, 100}, {1005, 100}, {1019, 100}, {1020, 100}, {1099, 100}, {6144, 98},
                          {6130, 98},  {6125, 98},  {2048, 64},  {2060, 64},  {2079, 64},  {2080, 64}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bodyHeight << " / " << c.lineHeight);
        const int32_t rows = HexDumpRowsPerPage(c.bodyHeight, c.lineHeight);
        const int32_t used = c.lineHeight + static_cast<int32_t>(HEX_DUMP_RULE_GAP) + rows * c.lineHeight;
        EXPECT_LE(used, static_cast<int32_t>(c.bodyHeight)) << "the last row is cut off";
        EXPECT_GT(used + c.lineHeight, static_cast<int32_t>(c.bodyHeight)) << "room for another row is left";
    }
}

TEST(HexDumpPages, ASelectionPrintsTheRowsThatHoldItAndThePagesTheyFill)
{
    struct Case
    {
        const char* what;
        int64_t start, length, size;
        int32_t rows;
        int64_t first, end, pages;
    };
    const Case cases[] = {
        {"0x25 to 0x64: the rows 0x20 to 0x60", 0x25, 64, 0x1000, 9, 0x20, 0x70, 1},
        {"one byte: its row", 0x47, 1, 0x1000, 9, 0x40, 0x50, 1},
        {"whole rows stay as they are", 0x30, 0x20, 0x1000, 9, 0x30, 0x50, 1},
        {"the last row ends with the document", 0x95, 20, 0xAB, 9, 0x90, 0xAB, 1},
        {"nine rows fill one page", 0x00, 9 * 16, 0x1000, 9, 0x00, 0x90, 1},
        {"ten rows start a second page, not a page of the header alone", 0x05, 9 * 16, 0x1000, 9, 0x00, 0xA0, 2},
        {"a selection past the document keeps to it", 0x20, 0x100, 0x28, 9, 0x20, 0x28, 1},
        {"no selection: nothing", 0x40, 0, 0x1000, 9, 0, 0, 0},
        {"no rows a page: no pages", 0x40, 16, 0x1000, 0, 0x40, 0x50, 0},
        {"beyond 4 GiB", (int64_t(1) << 32) + 0x11, 0x30, int64_t(1) << 33, 2, (int64_t(1) << 32) + 0x10,
         (int64_t(1) << 32) + 0x50, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const HexDumpSpan_ST span = HexDumpSelectionRows(c.start, c.length, c.size);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.end, c.end);
        EXPECT_EQ(HexDumpSpanPageCount(span, c.rows), c.pages);
    }
}

TEST(PrintRange, FlagsChooseTheRangeAReversedOneIsSwappedAndItEndsAtTheLastPage)
{
    struct Case
    {
        const char* what;
        DWORD flags;
        int64_t from, to, previewPage, count;
        int64_t expectFrom, expectTo;
    };
    const Case cases[] = {
        {"all pages", 0, 3, 4, 2, 12, 1, 12},
        {"page numbers", PD_PAGENUMS, 5, 7, 2, 12, 5, 7},
        {"page numbers reversed", PD_PAGENUMS, 7, 5, 2, 12, 5, 7},
        {"the preview's page", PD_CURRENTPAGE, 5, 7, 2, 12, 2, 2},
        {"the selection: every page counted for it, never the preview's page", PD_SELECTION, 5, 7, 4, 3, 1, 3},
        {"no pages: an empty range", 0, 1, 1, 0, 0, 1, 0},
        {"a range typed for other paper is cut at the last page", PD_PAGENUMS, 12, 20, 1, 14, 12, 14},
        {"a range past the last page is empty", PD_PAGENUMS, 15, 20, 1, 14, 15, 14},
        {"page 0 is none", PD_PAGENUMS, 0, 3, 1, 14, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const PrintRange_ST range = ChoosePrintRange(c.flags, c.from, c.to, c.previewPage, c.count);
        EXPECT_EQ(range.from, c.expectFrom);
        EXPECT_EQ(range.to, c.expectTo);
    }
}

TEST(PrintRange, CopiesCollatedRepeatTheRangeUncollatedRepeatEachPage)
{
    auto order = [](PrintRange_ST range, int32_t copies, bool collate, int64_t stopAfter = -1) {
        std::vector<int64_t> pages;
        ForEachPrintedSheet(range, copies, collate, [&](int64_t page) {
            pages.push_back(page);
            return stopAfter < 0 || int64_t(pages.size()) < stopAfter;
        });
        return pages;
    };
    EXPECT_EQ(order({5, 7}, 2, true), (std::vector<int64_t>{5, 6, 7, 5, 6, 7}));
    EXPECT_EQ(order({5, 7}, 2, false), (std::vector<int64_t>{5, 5, 6, 6, 7, 7}));
    EXPECT_EQ(order({5, 7}, 1, true), (std::vector<int64_t>{5, 6, 7}));
    EXPECT_EQ(order({5, 7}, 0, false), (std::vector<int64_t>{5, 6, 7}));
    // Stopping (a cancel) ends every remaining copy too.
    EXPECT_EQ(order({1, 3}, 3, true, 4), (std::vector<int64_t>{1, 2, 3, 1}));

    // The footer numbers pages within the range.
    EXPECT_EQ(FormatPrintFooter(5 - 5 + 1, 3), L"- 1 / 3 -");
    EXPECT_EQ(FormatPrintFooter(7 - 5 + 1, 3), L"- 3 / 3 -");
    EXPECT_EQ(FormatPrintFooter(int64_t(1) << 33, int64_t(1) << 34), L"- 8589934592 / 17179869184 -");
}

namespace
{
DisplayCell_ST Cell(int32_t byteCount, const wchar_t* text)
{
    DisplayCell_ST cell = {};
    cell.byteCount = byteCount;
    wcsncpy(cell.text, text, 11);
    return cell;
}

std::vector<DisplayCell_ST> AsciiCells(const std::string& bytes)
{
    std::vector<DisplayCell_ST> cells;
    for (unsigned char c : bytes)
    {
        wchar_t text[2] = {static_cast<wchar_t>(c >= 0x20 && c < 0x7F ? c : L'.'), 0};
        cells.push_back(Cell(1, text));
    }
    return cells;
}
}

TEST(HexDumpRows, AddressHexAndTextColumns)
{
    const std::wstring header = HEX_DUMP_HEADER;
    const size_t textColumn = header.find(L"0123456789ABCDEF");
    ASSERT_EQ(textColumn, 71u);

    const std::string bytes = "ABCDEFGHIJKLMNOP";
    const std::vector<DisplayCell_ST> cells = AsciiCells(bytes);
    const std::wstring full = FormatHexDumpRow(0x123456789A0, reinterpret_cast<const uint8_t*>(bytes.data()), 16,
                                               cells.data(), 0x123456789A0, 16, 0x123456789A0 + 100);
    EXPECT_EQ(full, L"00000123456789A0    41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50    ABCDEFGHIJKLMNOP");
    EXPECT_EQ(full.find(L"ABCD"), textColumn);

    // The last row: blanks for missing bytes and a shorter text column.
    const std::wstring last = FormatHexDumpRow(32, reinterpret_cast<const uint8_t*>(bytes.data()), 3, cells.data(), 32,
                                               3, 35);
    EXPECT_EQ(last, L"0000000000000020    41 42 43 " + std::wstring(13 * 3, L' ') + L"   ABC");

    // Bytes past what was read are blanks even when the document is longer (never stale),
    // in the hexadecimal and in the text column.
    const std::wstring shortRead = FormatHexDumpRow(0, reinterpret_cast<const uint8_t*>(bytes.data()), 2,
                                                    cells.data(), 0, 16, 1000);
    EXPECT_EQ(shortRead, L"0000000000000000    41 42 " + std::wstring(14 * 3, L' ') + L"   AB");
}

TEST(HexDumpRows, TextShowsOneCharacterPerCharacterStartAndBlanksForControls)
{
    const uint8_t bytes[16] = {0x82, 0xA0, 0x41, 0x0A, 0x00, 0x42};
    // A two-byte character, 'A', a line feed, an empty cell (nothing shown), then 'B' whose
    // character runs on into the next row: its further bytes show as blanks there.
    std::vector<DisplayCell_ST> cells = {Cell(2, L"あ"), Cell(0, L""), Cell(1, L"A"), Cell(1, L"\n"),
                                         Cell(0, L""),   Cell(1, L"B")};
    cells.resize(16, Cell(1, L"."));
    cells[15] = Cell(3, L"漢");
    const std::wstring row = FormatHexDumpRow(0, bytes, 16, cells.data(), 0, 16, 100);
    EXPECT_EQ(row.substr(71), L"あA  B.........漢");

    // Cells outside the decoded range count as nothing shown.
    const std::wstring outside = FormatHexDumpRow(16, bytes, 16, cells.data(), 0, 16, 18);
    EXPECT_EQ(outside.substr(71), L"  ");
}
