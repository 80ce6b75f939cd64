// The Direct2D render context drawing into a WIC bitmap (read back as a GDI+ bitmap):
// rectangles and lines, nested clips, GDI+ bitmaps drawn with their opacity and with
// nearest sampling, a copy within a bitmap target; the text formats it makes from GDI+
// fonts; and the chip atlas, rebuilt only when what it was drawn from changes.
#include <gtest/gtest.h>

#include <objbase.h>

#include <memory>

#include "editor/core/drawing/BinDumpRenderContextD2D.h"
#include "editor/core/drawing/D2DBitmapCache.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/HexChipAtlas.h"
#include "editor/core/drawing/TextFormatCache.h"
#include "editor/core/drawing/WicRender.h"
#include "tests/editor/core/drawing/DrawingTestSupport.h"

namespace
{
// The drawing colours are records in r, g, b, a order, while WHITE is a packed 0xAARRGGBB value,
// the form PixelAt returns. The two are not interchangeable.
const BinDumpColor_ST RED = {255, 0, 0, 255};
const BinDumpColor_ST BLUE = {0, 0, 255, 255};
const uint32_t WHITE = 0xFFFFFFFF;

// Opens COM around each test and offers Draw, which hands a test the Direct2D context and gives
// back the finished pixels, so the checks run after the drawing has ended.
class RenderContextD2D : public testing::Test
{
protected:
    void SetUp() override
    {
        // S_FALSE, given when the thread already has COM open, also counts as success and also
        // needs its own CoUninitialize.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        ASSERT_EQ(IsDirect2DAvailable(), 1);
    }
    void TearDown() override
    {
        // Comes before CoUninitialize, so that bitmaps put in the cache by a test are let go while
        // COM is still open.
        DropAllCachedBitmaps();
        CoUninitialize();
    }
    // A white 16 x 16 surface drawn by draw, read back; null when Direct2D made no target.
    std::unique_ptr<Gdiplus::Bitmap> Draw(const std::function<void(BinDumpRenderContextD2D_CL&)>& draw, int size = 16)
    {
        // At 96 DPI one device-independent pixel is one bitmap pixel, so the tests can use the
        // same coordinates for drawing and for PixelAt.
        return RenderWithWic(size, size, 96, 96, [&](IBinDumpRenderContext& context) {
            // An opaque white ground makes an untouched pixel read exactly WHITE. The cast below
            // is unchecked and relies on RenderWithWic passing a Direct2D context.
            context.FillRect(Gdiplus::RectF(0, 0, float(size), float(size)), {255, 255, 255, 255});
            draw(static_cast<BinDumpRenderContextD2D_CL&>(context));
        });
    }
};
}

TEST_F(RenderContextD2D, RectanglesAndLinesLandOnTheirPixels)
{
    std::unique_ptr<Gdiplus::Bitmap> frame = Draw([](BinDumpRenderContextD2D_CL& context) {
        EXPECT_EQ(context.IsDirect2D(), 1);
        EXPECT_EQ(context.GetDpiX(), 96.0f);
        context.FillRect(Gdiplus::RectF(2, 2, 4, 4), RED);
        // A line of width 1 centred on 10.5 covers 10 to 11, which is row 10 alone. Centred on 10
        // it would straddle rows 9 and 10, and antialiasing would blend both.
        context.DrawLine(0, 10.5f, 16, 10.5f, BLUE, 1);
    });
    ASSERT_TRUE(frame) << "Direct2D made no target";
    EXPECT_EQ(PixelAt(*frame, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*frame, 5, 5), 0xFFFF0000u);
    // The rectangle starts at 2 and is 4 long, so it covers pixels 2 to 5; 6 is the first one
    // outside.
    EXPECT_EQ(PixelAt(*frame, 6, 6), WHITE);
    EXPECT_EQ(PixelAt(*frame, 7, 10), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*frame, 7, 12), WHITE);
}

TEST_F(RenderContextD2D, ClipsNestAndPopInOrder)
{
    std::unique_ptr<Gdiplus::Bitmap> frame = Draw([](BinDumpRenderContextD2D_CL& context) {
        context.PushClip(Gdiplus::RectF(0, 0, 8, 8));
        // Taller than the first clip on purpose: the two must intersect to 4 x 8. Pixel (3, 10)
        // lies in this clip but not in the first, so it turns red if the inner clip merely
        // replaces the outer one.
        context.PushClip(Gdiplus::RectF(0, 0, 4, 16));
        context.FillRect(Gdiplus::RectF(0, 0, 16, 16), RED);
        context.PopClip();
        context.FillRect(Gdiplus::RectF(0, 12, 16, 4), BLUE);  // outside the first clip
        context.PopClip();
        // With both clips popped this corner can be reached again; a clip left behind would keep
        // (13, 13) white.
        context.FillRect(Gdiplus::RectF(12, 12, 4, 4), BLUE);
    });
    ASSERT_TRUE(frame) << "Direct2D made no target";
    EXPECT_EQ(PixelAt(*frame, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*frame, 5, 5), WHITE);
    EXPECT_EQ(PixelAt(*frame, 3, 10), WHITE);
    EXPECT_EQ(PixelAt(*frame, 2, 13), WHITE);
    EXPECT_EQ(PixelAt(*frame, 13, 13), 0xFF0000FFu);
}

TEST_F(RenderContextD2D, GdiplusBitmapsAreDrawnWithTheirOpacityAndNearestSampling)
{
    Gdiplus::Bitmap red(4, 4, PixelFormat32bppARGB);
    {
        // The graphics lives in its own block so that it is gone before the bitmap is read as an
        // image.
        Gdiplus::Graphics graphics(&red);
        graphics.Clear(Gdiplus::Color(0xFFFF0000));
    }
    Gdiplus::Bitmap pair(2, 1, PixelFormat32bppARGB);
    pair.SetPixel(0, 0, Gdiplus::Color(0xFF000000));
    pair.SetPixel(1, 0, Gdiplus::Color(0xFFFFFFFF));
    std::unique_ptr<Gdiplus::Bitmap> frame = Draw(
        [&](BinDumpRenderContextD2D_CL& context) {
            context.DrawImage(&red, Gdiplus::RectF(0, 0, 8, 8), 0, 0, 4, 4, 1.0f);
            context.DrawImage(&red, Gdiplus::RectF(8, 0, 8, 8), 0, 0, 4, 4, 0.5f);
            ID2D1Bitmap* bitmap = GetCachedD2DBitmap(context.GetTarget(), &pair);
            // An ASSERT inside the lambda leaves only the lambda; the test itself goes on to the
            // checks after Draw.
            ASSERT_NE(bitmap, nullptr);
            // Two source pixels stretched over 16 columns give 8 columns each: 0 to 7 black, 8 to
            // 15 white. Smoothing would leave greys around the boundary.
            context.DrawImageNearest({nullptr, bitmap}, Gdiplus::RectF(0, 0, 2, 1), Gdiplus::RectF(0, 8, 16, 8), 1.0f);
        },
        16);
    ASSERT_TRUE(frame) << "Direct2D made no target";
    EXPECT_EQ(PixelAt(*frame, 4, 4), 0xFFFF0000u);
    const Gdiplus::Color blended(PixelAt(*frame, 12, 4));
    EXPECT_EQ(blended.GetR(), 255);
    // Red at half opacity over white keeps red at 255 and leaves green at 255 * 0.5, about 128;
    // the tolerance allows for rounding.
    EXPECT_NEAR(blended.GetG(), 128, 8);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(PixelAt(*frame, x, 12), x < 8 ? 0xFF000000u : WHITE) << x;
}

TEST_F(RenderContextD2D, ABitmapTargetCopiesWithinItself)
{
    ID2D1RenderTarget* outer = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> frame = Draw([&](BinDumpRenderContextD2D_CL& context) {
        outer = context.GetTarget();
        // The WIC target is not a bitmap target: nothing to copy within.
        EXPECT_EQ(context.CopyRegion(0, 0, Gdiplus::RectF(0, 0, 4, 4)), 0);
        ID2D1BitmapRenderTarget* inner = nullptr;
        ASSERT_TRUE(SUCCEEDED(outer->CreateCompatibleRenderTarget(D2D1::SizeF(16, 16), &inner)));
        inner->BeginDraw();
        {
            // This context ends before EndDraw, and a fresh one makes the copy afterwards, when
            // the fills have already been carried out on the inner target.
            BinDumpRenderContextD2D_CL innerContext(inner);
            innerContext.FillRect(Gdiplus::RectF(0, 0, 16, 16), {255, 255, 255, 255});
            innerContext.FillRect(Gdiplus::RectF(0, 0, 4, 4), BLUE);
        }
        ASSERT_TRUE(SUCCEEDED(inner->EndDraw()));
        BinDumpRenderContextD2D_CL innerContext(inner);
        // The blue square at 0 to 3 is copied to 8 to 11, so (1, 1) and (9, 9) are both blue while
        // (5, 5), between them, stays white.
        EXPECT_EQ(innerContext.CopyRegion(8, 8, Gdiplus::RectF(0, 0, 4, 4)), 1);
        ID2D1Bitmap* bitmap = nullptr;
        // GetBitmap hands out a reference of its own, so the bitmap and the inner target are each
        // released below.
        ASSERT_TRUE(SUCCEEDED(inner->GetBitmap(&bitmap)));
        outer->DrawBitmap(bitmap);
        bitmap->Release();
        inner->Release();
    });
    ASSERT_TRUE(frame) << "Direct2D made no target";
    EXPECT_EQ(PixelAt(*frame, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*frame, 9, 9), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(*frame, 5, 5), WHITE);
}

TEST_F(RenderContextD2D, TextFormatsFollowTheFontAndAreMadeOnce)
{
    Gdiplus::Font points(L"MS Gothic", 12.0f, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
    Gdiplus::Font pixels(L"MS Gothic", 32.0f, Gdiplus::FontStyleItalic, Gdiplus::UnitPixel);
    IDWriteTextFormat* pointFormat = GetTextFormat(&points, 96.0f);
    ASSERT_NE(pointFormat, nullptr);
    // 12 points are 12 * 96 / 72 = 16 device-independent pixels.
    EXPECT_FLOAT_EQ(pointFormat->GetFontSize(), 16.0f);
    EXPECT_EQ(pointFormat->GetFontWeight(), 700);
    EXPECT_EQ(pointFormat->GetWordWrapping(), DWRITE_WORD_WRAPPING_NO_WRAP);
    // The same pointer shows that the second request was served from the cache.
    EXPECT_EQ(GetTextFormat(&points, 96.0f), pointFormat);
    // Pixels become device-independent pixels at the context's DPI.
    IDWriteTextFormat* pixelFormat = GetTextFormat(&pixels, 192.0f);
    ASSERT_NE(pixelFormat, nullptr);
    // 32 pixels at 192 DPI are 32 * 96 / 192 = 16, the same size as the point font, so the two
    // formats must be told apart by weight and style.
    EXPECT_FLOAT_EQ(pixelFormat->GetFontSize(), 16.0f);
    EXPECT_EQ(pixelFormat->GetFontStyle(), DWRITE_FONT_STYLE_ITALIC);
    EXPECT_NE(pixelFormat, pointFormat);
    EXPECT_EQ(GetTextFormat(nullptr, 96.0f), nullptr);
    // Neither format pointer is used after this.
    ClearTextFormatCache();
}

TEST_F(RenderContextD2D, TheChipAtlasIsRebuiltOnlyWhenItsKeyChanges)
{
    Gdiplus::Font font(L"MS Gothic", 14.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    wchar_t texts[256][4] = {};
    for (int i = 0; i < 256; ++i)
    {
        // High digit, then low digit: 0x2F becomes "2F". The zeroed array leaves each text
        // terminated.
        texts[i][0] = L"0123456789ABCDEF"[i >> 4];
        texts[i][1] = L"0123456789ABCDEF"[i & 15];
    }
    HexChipAtlas_ST atlas;
    const uint32_t text = 0xFF000000;
    const uint32_t back = 0xFFFFFFFF;
    ASSERT_EQ(atlas.EnsureGdiplus(&font, text, back, 400, 0, 9, 15, 23, 15, 96, 96, texts), 1);
    Gdiplus::Bitmap* first = atlas.gdiplusAtlas.get();
    EXPECT_EQ(atlas.atlasWidth, 16 * 23);
    // Sixteen rows of 15 below a strip of 15 give 255; the strip is why every chip's Y starts from
    // 15.
    EXPECT_EQ(atlas.atlasHeight, 15 + 16 * 15);
    // Chip 0x2F: the background colour fills its corner; its digits are on it.
    const Gdiplus::RectF chip = atlas.ChipRect(0x2F);
    // 0x2F is column 15, row 2, so the chip starts at X = 345, Y = 45.
    EXPECT_EQ(chip.X, 15.0f * 23);
    EXPECT_EQ(chip.Y, 15.0f + 2 * 15);
    EXPECT_EQ(PixelAt(*first, static_cast<int>(chip.X + chip.Width - 1), static_cast<int>(chip.Y)), back);

    // The same inputs reuse it; each changed input rebuilds it.
    EXPECT_EQ(atlas.EnsureGdiplus(&font, text, back, 400, 0, 9, 15, 23, 15, 96, 96, texts), 1);
    EXPECT_EQ(atlas.gdiplusAtlas.get(), first);
    // Each row departs from the inputs the atlas was built with in one respect; "metrics" changes
    // two numbers together. IsCurrent only compares, so every row is held against the same atlas.
    struct Change
    {
        const char* what;
        uint32_t text, back;
        int32_t weight, italic, c, h, w, p;
        float dpi;
    } changes[] = {
        {"text colour", 0xFF202020, back, 400, 0, 9, 15, 23, 15, 96},
        {"background", text, 0xFF000078, 400, 0, 9, 15, 23, 15, 96},
        {"weight", text, back, 700, 0, 9, 15, 23, 15, 96},
        {"italic", text, back, 400, 1, 9, 15, 23, 15, 96},
        {"metrics", text, back, 400, 0, 10, 15, 26, 15, 96},
        {"DPI", text, back, 400, 0, 9, 15, 23, 15, 120},
    };
    for (const Change& c : changes)
    {
        EXPECT_EQ(atlas.IsCurrent(&font, c.text, c.back, c.weight, c.italic, c.c, c.h, c.w, c.p, c.dpi, c.dpi), 0)
            << c.what;
    }
    EXPECT_EQ(atlas.EnsureGdiplus(&font, text, back, 700, 0, 9, 15, 23, 15, 96, 96, texts), 1);
    // The stored weight is checked rather than the pointer, because a new bitmap may be allocated
    // at the old one's address.
    EXPECT_EQ(atlas.weight, 700);
    // Missing inputs give no atlas.
    EXPECT_EQ(atlas.EnsureGdiplus(nullptr, text, back, 400, 0, 9, 15, 23, 15, 96, 96, texts), 0);
    EXPECT_EQ(atlas.EnsureGdiplus(&font, text, back, 400, 0, 0, 15, 23, 15, 96, 96, texts), 0);
    atlas.Release();
    EXPECT_EQ(atlas.gdiplusValid, 0);
    EXPECT_EQ(atlas.gdiplusAtlas, nullptr);

    // The Direct2D atlas, on a bitmap target, drawn onto red so that its background shows.
    std::unique_ptr<Gdiplus::Bitmap> frame = Draw([&](BinDumpRenderContextD2D_CL& context) {
        context.FillRect(Gdiplus::RectF(0, 0, 24, 24), RED);
        ASSERT_EQ(atlas.EnsureD2D(context.GetTarget(), &font, text, back, 400, 0, 9, 15, 23, 15, texts), 1);
        ID2D1Bitmap* bitmap = atlas.d2dAtlas;
        EXPECT_EQ(atlas.EnsureD2D(context.GetTarget(), &font, text, back, 400, 0, 9, 15, 23, 15, texts), 1);
        EXPECT_EQ(atlas.d2dAtlas, bitmap);
        // Source and destination are both 23 x 15, so the chip is copied without scaling and ends
        // at column 22; column 23 keeps the red ground.
        context.DrawImageNearest({nullptr, atlas.d2dAtlas}, atlas.ChipRect(0x2F), Gdiplus::RectF(0, 0, 23, 15), 1.0f);
    }, 24);
    ASSERT_TRUE(frame) << "Direct2D made no target";
    EXPECT_EQ(PixelAt(*frame, 22, 0), back);
    EXPECT_EQ(PixelAt(*frame, 23, 0), 0xFFFF0000u) << "only the chip is drawn";
    // Counts pixels in the chip that differ from its background, which holds whatever shapes the
    // font gives the digits.
    int digitPixels = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 23; ++x)
            digitPixels += PixelAt(*frame, x, y) != back;
    EXPECT_GT(digitPixels, 0) << "the digits are drawn";
    atlas.Release();
}
