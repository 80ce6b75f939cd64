#pragma once
// Drawing tests: a white bitmap with a GDI+ render context over it, and reading rendered
// bitmaps as single pixels and counts of pixels.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"

// The pixel as 0xAARRGGBB.
inline uint32_t PixelAt(Gdiplus::Bitmap& bitmap, int x, int y)
{
    Gdiplus::Color color;
    bitmap.GetPixel(x, y, &color);
    return color.GetValue();
}

// Pixels of the bitmap whose colour is not argb.
inline int CountPixelsNot(Gdiplus::Bitmap& bitmap, uint32_t argb)
{
    int count = 0;
    for (UINT y = 0; y < bitmap.GetHeight(); ++y)
        for (UINT x = 0; x < bitmap.GetWidth(); ++x)
            if (PixelAt(bitmap, static_cast<int>(x), static_cast<int>(y)) != argb)
                ++count;
    return count;
}

// A white 32-bpp bitmap with a graphics and a render context over it.
struct GdiplusCanvas
{
    GdiplusCanvas(int width, int height)
        : bitmap(width, height, PixelFormat32bppARGB), graphics(&bitmap), context(&graphics)
    {
        graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
    }
    uint32_t At(int x, int y) { return PixelAt(bitmap, x, y); }

    Gdiplus::Bitmap bitmap;
    Gdiplus::Graphics graphics;
    BinDumpRenderContextGdiplus_CL context;
};
