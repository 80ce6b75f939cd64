#pragma once
// Reading rendered bitmaps in the drawing tests: single pixels and counts of pixels.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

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
