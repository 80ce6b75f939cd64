// Layout arithmetic with injected metrics: bytes per row, visible rows, column
// geometry, the two row-count formulas and the address width switch at 4 GiB.
#include <gtest/gtest.h>

#include "tests/editor/core/support/DumpModelTestModel.h"

namespace
{
// Character 9, line 15, cell 23, "00" 16 (gap 7), address 72: 16 bytes need 609 pixels,
// every further 8 bytes 8 x (23 + 9) = 256 more.
BinDumpModel_CL::LayoutMetrics_ST Wide(int width, int bottom = 400)
{
    return {{0, 0, width, bottom}, 9, 15, 15, 23, 16, 72};
}
}

TEST(DumpLayout, BytesPerRowGrowsInEightsAsTheWidthAllows)
{
    // The width must exceed the need, not just reach it: 609 + 256 = 865 still gives 16 bytes and
    // 866 gives 24. Sixteen is also the floor, so a client of 100 pixels gets a row wider than
    // itself.
    struct Case { int width; int32_t bytesPerRow; } cases[] = {
        {100, 16}, {609, 16}, {610, 16}, {865, 16}, {866, 24}, {1121, 24}, {1122, 32}, {1378, 40},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.ApplyLayout(Wide(c.width));
        EXPECT_EQ(model.m_BytesPerRow, c.bytesPerRow) << c.width;
        EXPECT_EQ(model.m_AddressTextWidth, 72);
        EXPECT_EQ(model.m_AddressColumnWidth, 79);
        EXPECT_EQ(model.m_HexAreaWidth, 23 * c.bytesPerRow);
        EXPECT_EQ(model.m_TextAreaWidth, 9 * (c.bytesPerRow + 2));
        // Eight more pixels part the hex cells from the text column. They count in the row width,
        // 79 + 8 + 368 + 162 = 617 at 16 bytes, although the fit is judged by 609.
        EXPECT_EQ(model.m_FirstTextCell.x, 79 + 23 * c.bytesPerRow + 8);
        EXPECT_EQ(model.GetRowWidth(), 79 + 8 + 23 * c.bytesPerRow + 9 * (c.bytesPerRow + 2));
    }
}

TEST(DumpLayout, GapFallsBackToAQuarterCellWhenTheDigitsFillIt)
{
    TestModel model;
    BinDumpModel_CL::LayoutMetrics_ST m = Wide(800);
    // Digits as wide as the cell leave a gap of 23 - 23 = 0, so a quarter cell replaces it: 23 / 4
    // = 5 in integer division, which makes the column 77 wide.
    m.width00 = 23;
    model.ApplyLayout(m);
    EXPECT_EQ(model.m_AddressColumnWidth, 72 + 23 / 4);
}

TEST(DumpLayout, CellRectanglesOfTheFirstRow)
{
    TestModel model;
    model.ApplyLayout(Wide(700));
    EXPECT_EQ(model.m_FirstAddressCell.x, 0);
    EXPECT_EQ(model.m_FirstAddressCell.y, 15);
    EXPECT_EQ(model.m_FirstAddressCell.width, 79);
    EXPECT_EQ(model.m_FirstAddressCell.height, 15);
    EXPECT_EQ(model.m_FirstHexCell.x, 79);
    EXPECT_EQ(model.m_FirstHexCell.width, 23);
    EXPECT_EQ(model.m_FirstHexCell.height, 15);
    EXPECT_EQ(model.m_FirstTextCell.width, 27);
}

TEST(DumpLayout, UnmeasuredMetricsKeepSixteenBytesAndNoRows)
{
    TestModel model;
    // With every measure zero there is no line height or cell width to divide by, so the layout
    // has to fall back to fixed results.
    model.ApplyLayout({{0, 0, 2000, 800}, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(model.m_BytesPerRow, 16);
    EXPECT_EQ(model.m_VisibleRows, 0);
    EXPECT_TRUE(model.m_ScreenCells.empty());
}

TEST(DumpLayout, VisibleRowsBelowTheHeaderLine)
{
    // Rows are the whole lines under the header, (bottom - 15) / 15: 44 gives 29 / 15 = 1. A
    // client shorter than the header gives 0, never a negative count.
    struct Case { int bottom; int32_t rows; } cases[] = {
        {0, 0}, {10, 0}, {15, 0}, {29, 0}, {30, 1}, {44, 1}, {45, 2}, {400, 25},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.ApplyLayout(Wide(700, c.bottom));
        EXPECT_EQ(model.m_VisibleRows, c.rows) << c.bottom;
        EXPECT_EQ(model.m_ScreenCells.size(), static_cast<size_t>(16 * c.rows));
    }
}

TEST(DumpLayout, RowCountFormulasOfLayoutAndRefresh)
{
    // Layout rounds the size up to whole rows and adds one, refresh rounds down and adds one. For
    // 17 bytes that is 2 + 1 = 3 against 1 + 1 = 2; at multiples of 16 the two agree.
    struct Case { int64_t size; int64_t layoutRows; int64_t refreshRows; } cases[] = {
        {0, 1, 1}, {1, 2, 1}, {15, 2, 1}, {16, 2, 2}, {17, 3, 2}, {32, 3, 3},
        {int64_t(1) << 33, (int64_t(1) << 29) + 1, (int64_t(1) << 29) + 1},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.action->UseGenerated(c.size);
        // Layout takes the size from this field, while the refresh further down asks the action
        // for it, so both are set to the same value.
        model.m_DocumentSize = c.size;
        model.LayOut(400, 110);
        EXPECT_EQ(model.m_RowCount, c.layoutRows) << c.size;
        model.RefreshAfterEdit(0, false);
        EXPECT_EQ(model.m_RowCount, c.refreshRows) << c.size;
    }
}

TEST(DumpLayout, LayoutPullsTheTopRowBackWhenTheWindowGrows)
{
    TestModel model;
    model.Open(1600);  // 101 rows
    model.JumpToAddress(1600);
    EXPECT_EQ(model.m_TopRow, 91);
    // The highest top row is the row count less the visible rows, here 71, so the old 91 would
    // leave 20 empty lines.
    model.LayOut(400, 310);  // 30 rows
    EXPECT_EQ(model.m_VisibleRows, 30);
    EXPECT_EQ(model.m_TopRow, 101 - 30);
    model.LayOut(400, 1010);  // 100 rows: the band ends with the last row
    EXPECT_EQ(model.m_TopRow, 1);
    model.LayOut(400, 1200);  // more rows than the document
    EXPECT_EQ(model.m_TopRow, 0);
}

TEST(DumpLayout, WideAddressFlagFollowsTheSizeAtTheNextLayout)
{
    struct Case { int64_t size; int32_t wide; } cases[] = {
        {0, 0}, {(int64_t(1) << 32) - 1, 0}, {int64_t(1) << 32, 1}, {int64_t(1) << 40, 1},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.m_DocumentSize = c.size;
        model.LayOut(400, 110);
        EXPECT_EQ(model.m_WideAddress, c.wide) << c.size;
    }
}
