// The view's layout from a measured style: whatever the font's pixels, the columns fit
// together and the address column widens for documents of 4 GiB and more.
#include <gtest/gtest.h>

#include "tests/editor/core/support/DumpModelTestModel.h"

TEST(DumpStyleLayout, MeasuredLayoutFitsTheClientWidth)
{
    TestModel model;
    model.m_Style.SetFontFace(L"MS Gothic", 400, 0);
    model.m_Style.MeasureFont(11);
    ASSERT_GT(model.m_Style.hexCellWidth, 0);
    const DumpStyle_ST& s = model.m_Style;
    model.client = {0, 0, 2000, 20 * s.lineHeight + 5};
    model.Layout();
    EXPECT_GE(model.m_BytesPerRow, 16);
    EXPECT_EQ(model.m_BytesPerRow % 8, 0);
    // The row fits (the 8-pixel gap before the text column is not part of the fit test);
    // eight more bytes would not.
    EXPECT_LT(model.GetRowWidth() - 8, 2000);
    EXPECT_GE(model.GetRowWidth() - 8 + 8 * (s.hexCellWidth + s.charWidth), 2000);
    EXPECT_EQ(model.m_VisibleRows, 19);
    EXPECT_GT(model.m_AddressColumnWidth, model.m_AddressTextWidth);
    EXPECT_EQ(model.m_HexAreaWidth, s.hexCellWidth * model.m_BytesPerRow);
    ASSERT_NE(model.m_Style.font, nullptr);

    const int32_t narrowAddress = model.m_AddressTextWidth;
    model.m_DocumentSize = int64_t(1) << 32;
    model.Layout();
    EXPECT_EQ(model.m_WideAddress, 1);
    EXPECT_GT(model.m_AddressTextWidth, narrowAddress + narrowAddress / 2);
}

TEST(DumpStyleLayout, NarrowWindowKeepsSixteenBytesPerRow)
{
    TestModel model;
    model.m_Style.SetFontFace(L"MS Gothic", 400, 0);
    model.m_Style.MeasureFont(11);
    model.client = {0, 0, 5 * model.m_Style.hexCellWidth, 100};
    model.Layout();
    EXPECT_EQ(model.m_BytesPerRow, 16);
}
