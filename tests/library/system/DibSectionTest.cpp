/*
 * Checks that At shows what GDI painted over a filled bitmap, and that positions outside it or in
 * an empty bitmap read as 0.
 */
#include "library/system/DibSection.h"

#include <gtest/gtest.h>

TEST(DibSection, ShowsWhatGdiDrewIntoItsDcAndWhatItWasFilledWith)
{
    DibSection_CL pixels(6, 4);
    ASSERT_TRUE(pixels.IsValid());
    pixels.Fill(0x00123456);
    EXPECT_EQ(pixels.At(5, 3), 0x00123456u);
    const RECT square = {1, 1, 3, 3};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(pixels.Dc(), &square, red);
    DeleteObject(red);
    // GDI may hold drawing calls back in a batch, so they are flushed before the pixel memory is
    // read.
    GdiFlush();
    // Pixels hold red in the high colour byte, unlike a COLORREF, where RGB(255, 0, 0) is
    // 0x000000FF.
    EXPECT_EQ(pixels.At(1, 1), 0x00FF0000u);
    EXPECT_EQ(pixels.At(2, 2), 0x00FF0000u);
    // FillRect leaves out the right and bottom edges, so the square covers 1 and 2 but not 3.
    EXPECT_EQ(pixels.At(3, 3), 0x00123456u);
    EXPECT_EQ(pixels.At(6, 0), 0u) << "outside";

    DibSection_CL none(0, 4);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.At(0, 0), 0u);
}
