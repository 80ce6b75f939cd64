#pragma once
// A 32-bit off-screen surface for drawing tests: a memory device context whose pixels can
// be read back directly.
#include <windows.h>

#include <cstdint>

#include "library/system/DibSection.h"

class MemoryCanvas
{
public:
    // Filled with white.
    MemoryCanvas(int width, int height);
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC Dc() const { return m_pixels.Dc(); }
    COLORREF Pixel(int x, int y) const;
    // Whether some pixel in the columns [left, right) differs from colour.
    bool AnyOtherThan(COLORREF colour, int left, int right) const;
    // Whether some pixel in the columns [left, right) is exactly colour.
    bool Contains(COLORREF colour, int left, int right) const;

private:
    int m_width;
    int m_height;
    DibSection_CL m_pixels;
};
