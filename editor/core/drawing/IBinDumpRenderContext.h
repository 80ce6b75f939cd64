#pragma once
// A drawing surface with rectangles, lines, clipping, text, measuring and images, so that
// one drawing routine serves GDI+ and Direct2D: the dump view, the theme picture and
// printing draw through it. Fonts are always GDI+ fonts; the Direct2D surface derives its
// text formats from them.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

struct ID2D1Bitmap;

// A colour as the bytes R, G, B, A.
struct BinDumpColor_ST
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    // From a brush's 0xAARRGGBB value.
    static BinDumpColor_ST FromArgb(uint32_t argb)
    {
        return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                static_cast<uint8_t>(argb >> 24)};
    }
    uint32_t ToArgb() const
    {
        return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
};

class BackBuffer_CL;

// An image of a context's own kind for DrawImageNearest: a GDI+ context draws the GDI+
// image (or copies the same pixels from the DC or the buffer, where it draws with GDI and
// has one), a Direct2D context the Direct2D bitmap.
struct BinDumpImage_ST
{
    Gdiplus::Image* gdiplus;
    ID2D1Bitmap* direct2D;
    HDC gdi = nullptr;
    const BackBuffer_CL* pixels = nullptr;
};

class IBinDumpRenderContext
{
public:
    virtual ~IBinDumpRenderContext() = default;
    // 1 for Direct2D, 0 for GDI+.
    virtual int32_t IsDirect2D() const = 0;
    virtual float GetDpiX() = 0;
    virtual float GetDpiY() = 0;
    virtual void FillRect(const Gdiplus::RectF& rect, BinDumpColor_ST color) = 0;
    virtual void DrawRect(const Gdiplus::RectF& rect, BinDumpColor_ST color, float penWidth) = 0;
    virtual void DrawLine(float x1, float y1, float x2, float y2, BinDumpColor_ST color, float penWidth) = 0;
    // Clips are not nested: a second push replaces the first, one pop ends the clip.
    virtual void PushClip(const Gdiplus::RectF& rect) = 0;
    virtual void PopClip() = 0;
    // length -1: up to the terminator; format null: the default layout.
    virtual void DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout, BinDumpColor_ST color,
                            const Gdiplus::Font* font, const Gdiplus::StringFormat* format) = 0;
    // 0 x 0 for a null text or font.
    virtual void MeasureString(const wchar_t* text, int32_t length, const Gdiplus::Font* font,
                               const Gdiplus::StringFormat* format, float* width, float* height) = 0;
    // Draws the source rectangle of the image into the destination; below opacity 1 it is
    // drawn semi-transparent.
    virtual void DrawImage(Gdiplus::Image* image, const Gdiplus::RectF& destination, float sourceX, float sourceY,
                           float sourceWidth, float sourceHeight, float opacity) = 0;
    // The same with nearest-neighbour sampling, for an image of the context's own kind.
    virtual void DrawImageNearest(const BinDumpImage_ST& image, const Gdiplus::RectF& source,
                                  const Gdiplus::RectF& destination, float opacity) = 0;
    // Copies a part of the surface onto itself; 0 when the surface cannot.
    virtual int32_t CopyRegion(float destinationX, float destinationY, const Gdiplus::RectF& source) = 0;
};
