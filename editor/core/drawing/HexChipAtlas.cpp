/*
 * Draws the sixteen hex digits and all 256 byte texts once into an off-screen image, so that a
 * dump can copy ready chips instead of drawing text. EnsureD2D and EnsureGdiplus each compare the
 * stored key with the request and return at once when their image is still good. Otherwise they
 * release everything, store the new key and draw through the shared DrawChips. Since Release drops
 * the images of both engines, the atlas serves one engine at a time.
 */
#include "editor/core/drawing/HexChipAtlas.h"

#include "editor/core/drawing/BinDumpRenderContextD2D.h"
#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"
#include "editor/core/drawing/Direct2DFactory.h"

namespace
{
const wchar_t HEX_DIGITS[] = L"0123456789ABCDEF";

// 0xAARRGGBB to 0x00BBGGRR.
uint32_t ToColorRef(uint32_t argb)
{
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// The header strip and the 256 chips, through either context.
void DrawChips(IBinDumpRenderContext& context, const HexChipAtlas_ST& atlas, const Gdiplus::Font* font,
               uint32_t textArgb, uint32_t backgroundArgb, HexChipAtlas_ST::ByteTexts texts,
               const Gdiplus::StringFormat* format)
{
    const BinDumpColor_ST text = BinDumpColor_ST::FromArgb(textArgb);
    const BinDumpColor_ST background = BinDumpColor_ST::FromArgb(backgroundArgb);
    const float w = static_cast<float>(atlas.chipWidth);
    const float c = static_cast<float>(atlas.charWidth);
    const float h = static_cast<float>(atlas.lineHeight);
    for (int i = 0; i < 16; ++i)
    {
        context.FillRect(Gdiplus::RectF(i * w, 0, w, h), background);
        // Centres the digit over its column with whole pixels: a chip 20 wide and a character 8
        // wide give an offset of 6.
        const float x = i * w + static_cast<float>((atlas.chipWidth - atlas.charWidth) / 2);
        context.DrawString(&HEX_DIGITS[i], 1, Gdiplus::RectF(x, 0, c, h), text, font, format);
    }
    for (int j = 0; j < 256; ++j)
    {
        const Gdiplus::RectF chip = atlas.ChipRect(j);
        context.FillRect(chip, background);
        context.DrawString(texts[j], 2, chip, text, font, format);
    }
}
}

HexChipAtlas_ST::~HexChipAtlas_ST()
{
    // The Direct2D pointers are raw COM references, which nothing else would release.
    Release();
}

// The high digit selects the row and the low digit the column, below the header strip. With chips
// of 20 by 18 and a line height of 16, byte 0x3A (58) is in column 10, row 3, so its corner is at
// 200, 16 + 3 * 18 = 70.
Gdiplus::RectF HexChipAtlas_ST::ChipRect(int byteValue) const
{
    return Gdiplus::RectF(static_cast<float>(chipWidth * (byteValue % 16)),
                          static_cast<float>(lineHeight + chipHeight * (byteValue / 16)), static_cast<float>(chipWidth),
                          static_cast<float>(chipHeight));
}

// Compares the key only. Release leaves the key in place, so callers must also test the valid flag
// and the image of their engine.
int32_t HexChipAtlas_ST::IsCurrent(const Gdiplus::Font* font, uint32_t textArgb, uint32_t backgroundArgb,
                                   int32_t fontWeight, int32_t fontItalic, int32_t c, int32_t h, int32_t w, int32_t p,
                                   float x, float y) const
{
    if (!font || c <= 0 || h <= 0 || w <= 0 || p <= 0 || x <= 0.0f || y <= 0.0f || !keySet)
        return 0;
    return fontSize == static_cast<int32_t>(font->GetSize()) && weight == fontWeight && italic == fontItalic &&
                   textColor == ToColorRef(textArgb) && backgroundColor == ToColorRef(backgroundArgb) &&
                   charWidth == c && lineHeight == h && chipWidth == w && chipHeight == p && dpiX == x && dpiY == y
               ? 1
               : 0;
}

// Stores values in the same form in which IsCurrent compares them; a new input that changes the
// drawing belongs in both. The atlas extent follows from the sizes: w 20, h 16 and p 18 give 320
// by 16 + 16 * 18 = 304.
void HexChipAtlas_ST::StoreKey(const Gdiplus::Font* font, uint32_t textArgb, uint32_t backgroundArgb,
                               int32_t fontWeight, int32_t fontItalic, int32_t c, int32_t h, int32_t w, int32_t p,
                               float x, float y)
{
    fontSize = static_cast<int32_t>(font->GetSize());
    weight = fontWeight;
    italic = fontItalic;
    textColor = ToColorRef(textArgb);
    backgroundColor = ToColorRef(backgroundArgb);
    charWidth = c;
    lineHeight = h;
    chipWidth = w;
    chipHeight = p;
    atlasWidth = 16 * w;
    atlasHeight = h + 16 * p;
    dpiX = x;
    dpiY = y;
    keySet = 1;
}

void HexChipAtlas_ST::Release()
{
    ReleaseComObject(d2dAtlas);
    ReleaseComObject(atlasTarget);
    gdiplusAtlas.reset();
    gdiAtlas.reset();
    d2dValid = 0;
    gdiplusValid = 0;
}

int32_t HexChipAtlas_ST::EnsureD2D(ID2D1RenderTarget* target, const Gdiplus::Font* font, uint32_t textArgb,
                                   uint32_t backgroundArgb, int32_t fontWeight, int32_t fontItalic, int32_t c,
                                   int32_t h, int32_t w, int32_t p, ByteTexts texts)
{
    if (!target || !font || !texts || c <= 0 || h <= 0 || w <= 0 || p <= 0)
        return 0;
    float x = 96.0f;
    float y = 96.0f;
    target->GetDpi(&x, &y);
    // An unusable resolution falls back to 96 on both axes, since IsCurrent rejects values that
    // are not positive.
    if (x <= 0.0f || y <= 0.0f)
        x = y = 96.0f;
    if (IsCurrent(font, textArgb, backgroundArgb, fontWeight, fontItalic, c, h, w, p, x, y) && d2dValid && d2dAtlas)
        return 1;
    Release();
    if (FAILED(EnsureFactories()))
        return 0;
    // Stored before drawing because DrawChips and the target size read these fields. If a later
    // step fails, Release clears d2dValid, so the matching key does not pass for a finished atlas.
    StoreKey(font, textArgb, backgroundArgb, fontWeight, fontItalic, c, h, w, p, x, y);
    if (FAILED(target->CreateCompatibleRenderTarget(
            D2D1::SizeF(static_cast<float>(atlasWidth), static_cast<float>(atlasHeight)), &atlasTarget)))
    {
        Release();
        return 0;
    }
    atlasTarget->BeginDraw();
    atlasTarget->Clear(D2D1::ColorF(0, 0, 0, 0));
    const D2D1_TEXT_ANTIALIAS_MODE antialias = atlasTarget->GetTextAntialiasMode();
    atlasTarget->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_CLEARTYPE);
    {
        BinDumpRenderContextD2D_CL context(atlasTarget, true);
        DrawChips(context, *this, font, textArgb, backgroundArgb, texts, nullptr);
    }
    atlasTarget->SetTextAntialiasMode(antialias);
    // Errors of the drawing calls surface only in EndDraw, so the bitmap is fetched only after it
    // succeeds. GetBitmap hands over a reference that Release gives back.
    if (FAILED(atlasTarget->EndDraw()) || FAILED(atlasTarget->GetBitmap(&d2dAtlas)))
    {
        Release();
        return 0;
    }
    d2dValid = 1;
    return 1;
}

int32_t HexChipAtlas_ST::EnsureGdiplus(const Gdiplus::Font* font, uint32_t textArgb, uint32_t backgroundArgb,
                                       int32_t fontWeight, int32_t fontItalic, int32_t c, int32_t h, int32_t w,
                                       int32_t p, float x, float y, ByteTexts texts, Gdiplus::PixelFormat gdiFormat)
{
    if (!font || !texts || c <= 0 || h <= 0 || w <= 0 || p <= 0 || x <= 0.0f || y <= 0.0f)
        return 0;
    // A missing gdiAtlas is accepted, so a copy that failed once is not tried again on every call.
    // An existing copy in another pixel format forces both images to be rebuilt.
    if (IsCurrent(font, textArgb, backgroundArgb, fontWeight, fontItalic, c, h, w, p, x, y) && gdiplusValid &&
        gdiplusAtlas && (!gdiAtlas || gdiAtlas->GetPixelFormat() == gdiFormat))
        return 1;
    Release();
    StoreKey(font, textArgb, backgroundArgb, fontWeight, fontItalic, c, h, w, p, x, y);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(atlasWidth, atlasHeight, PixelFormat32bppARGB));
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
    {
        Release();
        return 0;
    }
    // Must come before the Graphics is made, which takes its resolution from the bitmap; at 144
    // dpi a 12 point font is then drawn 24 pixels high.
    bitmap->SetResolution(x, y);
    {
        Gdiplus::Graphics graphics(bitmap.get());
        if (graphics.GetLastStatus() != Gdiplus::Ok)
        {
            Release();
            return 0;
        }
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsNoFitBlackBox);
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        BinDumpRenderContextGdiplus_CL context(&graphics);
        DrawChips(context, *this, font, textArgb, backgroundArgb, texts, &format);
    }
    // The chips are opaque, so the copy without alpha shows the same pixels.
    std::unique_ptr<BackBuffer_CL> copy(new BackBuffer_CL(gdiFormat));
    copy->Resize(atlasWidth, atlasHeight);
    // The copy is optional: if it has no DC or the drawing fails, gdiAtlas stays null and the call
    // still succeeds with gdiplusAtlas.
    if (copy->GetDc())
    {
        Gdiplus::Graphics graphics(copy->GetBitmap());
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        // Source and destination are given with the same pixel size, so the resolution set on the
        // bitmap does not scale the copy.
        if (graphics.DrawImage(bitmap.get(), Gdiplus::Rect(0, 0, atlasWidth, atlasHeight), 0, 0, atlasWidth,
                               atlasHeight, Gdiplus::UnitPixel) == Gdiplus::Ok)
            gdiAtlas = std::move(copy);
    }
    gdiplusAtlas = std::move(bitmap);
    gdiplusValid = 1;
    return 1;
}
