// The GDI+ render context and back buffer: what each drawing call leaves in a bitmap (by
// colour at chosen pixels, never text pixels), the one-level clip, opacity and sampling of
// images, and the back buffer's reuse of its bitmap.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/drawing/BackBuffer.h"
#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"
#include "tests/editor/core/drawing/DrawingTestSupport.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"

namespace
{
const BinDumpColor_ST RED = {255, 0, 0, 255};
const BinDumpColor_ST BLUE = {0, 0, 255, 255};
const uint32_t WHITE = 0xFFFFFFFF;

// A white 16 x 16 canvas unless told otherwise.
struct Canvas : GdiplusCanvas
{
    explicit Canvas(int width = 16, int height = 16) : GdiplusCanvas(width, height) {}
};

// A solid image of one colour.
std::unique_ptr<Gdiplus::Bitmap> SolidImage(int width, int height, uint32_t argb)
{
    std::unique_ptr<Gdiplus::Bitmap> image(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
    Gdiplus::Graphics graphics(image.get());
    graphics.Clear(Gdiplus::Color(argb));
    return image;
}
}

TEST(RenderContextGdiplus, ColourRecordTakesTheBrushBytesApart)
{
    const BinDumpColor_ST color = BinDumpColor_ST::FromArgb(0x80C86400);
    EXPECT_EQ(color.r, 0xC8);
    EXPECT_EQ(color.g, 0x64);
    EXPECT_EQ(color.b, 0x00);
    EXPECT_EQ(color.a, 0x80);
    EXPECT_EQ(color.ToArgb(), 0x80C86400u);
}

TEST(RenderContextGdiplus, RectanglesAndLinesLandOnTheirPixels)
{
    Canvas canvas;
    canvas.context.FillRect(Gdiplus::RectF(2, 2, 4, 4), RED);
    canvas.context.DrawLine(0, 10, 16, 10, BLUE, 1);
    canvas.context.DrawRect(Gdiplus::RectF(8, 1, 6, 6), BLUE, 1);

    EXPECT_EQ(canvas.At(2, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(5, 5), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(6, 6), WHITE);
    EXPECT_EQ(canvas.At(1, 2), WHITE);
    EXPECT_EQ(canvas.At(7, 10), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(7, 12), WHITE);
    // The frame's edge is drawn, its inside is not.
    EXPECT_EQ(canvas.At(8, 4), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(11, 4), WHITE);
    EXPECT_EQ(canvas.context.IsDirect2D(), 0);
    EXPECT_EQ(canvas.context.GetDpiX(), canvas.graphics.GetDpiX());
    EXPECT_EQ(canvas.context.CopyRegion(0, 0, Gdiplus::RectF(0, 0, 4, 4)), 0);
}

TEST(RenderContextGdiplus, ASecondPushReplacesTheSavedStateAndOnePopEndsIt)
{
    Canvas canvas;
    canvas.context.PushClip(Gdiplus::RectF(0, 0, 8, 8));
    canvas.context.PushClip(Gdiplus::RectF(0, 0, 4, 4));
    canvas.context.FillRect(Gdiplus::RectF(0, 0, 16, 16), RED);
    EXPECT_EQ(canvas.At(3, 3), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(5, 5), WHITE);

    // The pop goes back to the state before the second push: the first clip still holds.
    canvas.context.PopClip();
    canvas.context.FillRect(Gdiplus::RectF(0, 0, 16, 16), BLUE);
    EXPECT_EQ(canvas.At(7, 7), 0xFF0000FFu);
    EXPECT_EQ(canvas.At(9, 9), WHITE);

    // No state is left to restore.
    canvas.context.PopClip();
    canvas.context.FillRect(Gdiplus::RectF(0, 0, 16, 16), RED);
    EXPECT_EQ(canvas.At(7, 7), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(9, 9), WHITE);
}

TEST(RenderContextGdiplus, OpacityBelowOneBlendsTheImageAndOneOrMoreCoversIt)
{
    std::unique_ptr<Gdiplus::Bitmap> red = SolidImage(4, 4, 0xFFFF0000);
    struct Case
    {
        float opacity;
        int minGreen, maxGreen;
    } cases[] = {{0.5f, 110, 145}, {0.25f, 180, 205}, {1.0f, 0, 0}, {3.0f, 0, 0}};
    for (const Case& c : cases)
    {
        Canvas canvas;
        canvas.context.DrawImage(red.get(), Gdiplus::RectF(0, 0, 8, 8), 0, 0, 4, 4, c.opacity);
        const Gdiplus::Color pixel(canvas.At(4, 4));
        EXPECT_EQ(pixel.GetR(), 255) << c.opacity;
        EXPECT_GE(pixel.GetG(), c.minGreen) << c.opacity;
        EXPECT_LE(pixel.GetG(), c.maxGreen) << c.opacity;
        EXPECT_EQ(canvas.At(12, 12), WHITE) << c.opacity;
    }
}

TEST(RenderContextGdiplus, NearestSamplingKeepsHardEdgesAndRestoresTheModes)
{
    // Two pixels, black and white, stretched eight times.
    Gdiplus::Bitmap image(2, 1, PixelFormat32bppARGB);
    image.SetPixel(0, 0, Gdiplus::Color(0xFF000000));
    image.SetPixel(1, 0, Gdiplus::Color(0xFFFFFFFF));
    Canvas canvas;
    canvas.graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    BinDumpImage_ST source = {&image, nullptr};

    canvas.context.DrawImageNearest(source, Gdiplus::RectF(0, 0, 2, 1), Gdiplus::RectF(0, 0, 16, 8), 1.0f);

    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(canvas.At(x, 4), x < 8 ? 0xFF000000u : WHITE) << x;
    EXPECT_EQ(canvas.graphics.GetInterpolationMode(), Gdiplus::InterpolationModeHighQualityBicubic);
    EXPECT_EQ(canvas.graphics.GetPixelOffsetMode(), Gdiplus::PixelOffsetModeDefault);
}

TEST(RenderContextGdiplus, TextCallsWithoutTextOrFontDoNothing)
{
    Canvas canvas(64, 32);
    Gdiplus::Font font(L"MS Gothic", 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    ASSERT_EQ(font.GetLastStatus(), Gdiplus::Ok);
    float width = -1;
    float height = -1;
    canvas.context.MeasureString(nullptr, 2, &font, nullptr, &width, &height);
    EXPECT_EQ(width, 0.0f);
    EXPECT_EQ(height, 0.0f);
    canvas.context.MeasureString(L"00", 2, nullptr, nullptr, &width, &height);
    EXPECT_EQ(width, 0.0f);
    canvas.context.DrawString(L"FF", 2, Gdiplus::RectF(0, 0, 64, 32), RED, nullptr, nullptr);
    EXPECT_EQ(CountPixelsNot(canvas.bitmap, WHITE), 0);

    // With a font: a terminated text measures as its explicit length, and drawing marks the box.
    float explicitWidth = 0;
    canvas.context.MeasureString(L"00", 2, &font, nullptr, &explicitWidth, &height);
    canvas.context.MeasureString(L"00", -1, &font, nullptr, &width, &height);
    EXPECT_GT(explicitWidth, 0.0f);
    EXPECT_EQ(width, explicitWidth);
    canvas.context.DrawString(L"FF", -1, Gdiplus::RectF(0, 0, 64, 32), RED, &font, nullptr);
    EXPECT_GT(CountPixelsNot(canvas.bitmap, WHITE), 0);
}

TEST(BackBuffer, KeepsItsBitmapForTheSameSizeAndReplacesItForAnother)
{
    BackBuffer_CL buffer;
    EXPECT_EQ(buffer.GetBitmap(), nullptr);
    buffer.Resize(40, 30);
    Gdiplus::Bitmap* first = buffer.GetBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPixelFormat(), PixelFormat16bppRGB565);
    EXPECT_EQ(first->GetWidth(), 40u);

    buffer.Resize(40, 30);
    EXPECT_EQ(buffer.GetBitmap(), first);

    buffer.Resize(41, 30);
    ASSERT_NE(buffer.GetBitmap(), nullptr);
    EXPECT_EQ(buffer.GetBitmap()->GetWidth(), 41u);

    // A minimised client has no size: no bitmap, and no failure.
    buffer.Resize(0, 30);
    EXPECT_EQ(buffer.GetBitmap(), nullptr);

    BackBuffer_CL preview(PixelFormat32bppARGB);
    preview.Resize(8, 8);
    ASSERT_NE(preview.GetBitmap(), nullptr);
    EXPECT_EQ(preview.GetBitmap()->GetPixelFormat(), PixelFormat32bppARGB);
}

TEST(BackBuffer, MovesOverlappingAreasAndCopiesToADevice)
{
    for (Gdiplus::PixelFormat format : {PixelFormat16bppRGB565, PixelFormat32bppARGB})
    {
        BackBuffer_CL buffer(format);
        buffer.Resize(8, 8);
        ASSERT_NE(buffer.GetBitmap(), nullptr);
        // Row y is red (0), green (1), blue (2) and so on.
        const uint32_t colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        {
            Gdiplus::Graphics graphics(buffer.GetBitmap());
            for (int y = 0; y < 8; ++y)
            {
                Gdiplus::SolidBrush brush{Gdiplus::Color(colours[y % 3])};
                graphics.FillRectangle(&brush, 0, y, 8, 1);
            }
        }
        // Down by one row, overlapping: row y + 1 now holds what row y held.
        ASSERT_TRUE(buffer.MoveArea(0, 1, 0, 2, 8, 5));
        for (int y = 2; y < 7; ++y)
            EXPECT_EQ(PixelAt(*buffer.GetBitmap(), 3, y), colours[(y - 1) % 3]) << y;
        // Left by two columns, overlapping, in a row whose pixel x is colour x % 3: pixel x
        // then holds what pixel x + 2 held, and the last two are left as they were.
        {
            Gdiplus::Graphics graphics(buffer.GetBitmap());
            for (int x = 0; x < 8; ++x)
            {
                Gdiplus::SolidBrush brush{Gdiplus::Color(colours[x % 3])};
                graphics.FillRectangle(&brush, x, 0, 1, 1);
            }
        }
        ASSERT_TRUE(buffer.MoveArea(2, 0, 0, 0, 6, 1));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(*buffer.GetBitmap(), x, 0), colours[(x < 6 ? x + 2 : x) % 3]) << x;
        // An area reaching out of the bitmap is not moved.
        EXPECT_FALSE(buffer.MoveArea(0, 4, 0, 5, 8, 4));

        // Pixel for pixel onto a 32-bpp device bitmap, at the same place.
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, target);
        PatBlt(memory, 0, 0, 8, 8, WHITENESS);
        const RECT area = {2, 3, 6, 7};
        EXPECT_TRUE(buffer.CopyToDevice(memory, area));
        GdiFlush();
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        EXPECT_EQ(pixels[4 * 8 + 3] & 0xFFFFFF, colours[(4 - 1) % 3] & 0xFFFFFF);
        EXPECT_EQ(pixels[5 * 8 + 3] & 0xFFFFFF, colours[(5 - 1) % 3] & 0xFFFFFF);
        EXPECT_EQ(pixels[4 * 8 + 7] & 0xFFFFFF, 0xFFFFFFu) << "outside the area";
        SelectObject(memory, old);
        DeleteObject(target);
        DeleteDC(memory);
    }
}

TEST(BackBuffer, CopiesAnAreaOfAnotherBufferOfItsFormatPixelForPixel)
{
    BackBuffer_CL source(PixelFormat32bppRGB);
    BackBuffer_CL target(PixelFormat32bppRGB);
    source.Resize(8, 8);
    target.Resize(8, 8);
    ASSERT_NE(source.GetDc(), nullptr);
    ASSERT_NE(target.GetDc(), nullptr);
    // Column x of the source is the grey x * 16; the target is white.
    for (int x = 0; x < 8; ++x)
    {
        const RECT column = {x, 0, x + 1, 8};
        HBRUSH brush = CreateSolidBrush(RGB(x * 16, x * 16, x * 16));
        FillRect(source.GetDc(), &column, brush);
        DeleteObject(brush);
    }
    PatBlt(target.GetDc(), 0, 0, 8, 8, WHITENESS);
    GdiFlush();

    // Source columns 1 to 3 land at 5 to 7 of rows 2 to 4; the part past the right edge
    // is dropped.
    ASSERT_TRUE(target.CopyFrom(source, 1, 0, RECT{5, 2, 9, 5}));
    EXPECT_EQ(PixelAt(*target.GetBitmap(), 5, 2), 0xFF101010u);
    EXPECT_EQ(PixelAt(*target.GetBitmap(), 7, 4), 0xFF303030u);
    EXPECT_EQ(PixelAt(*target.GetBitmap(), 4, 2), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*target.GetBitmap(), 5, 5), 0xFFFFFFFFu);

    // Pixels the source does not have, or of another format, are not copied this way.
    EXPECT_FALSE(target.CopyFrom(source, 6, 0, RECT{0, 0, 4, 2}));
    BackBuffer_CL other(PixelFormat16bppRGB565);
    other.Resize(8, 8);
    EXPECT_FALSE(target.CopyFrom(other, 0, 0, RECT{0, 0, 2, 2}));
}
