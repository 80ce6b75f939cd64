/*
 * Reads a white surface back pixel by pixel; both searches go through Pixel and so share its
 * bounds check and its flush.
 */
#include "tests/support/MemoryCanvas.h"

MemoryCanvas::MemoryCanvas(int width, int height) : m_width(width), m_height(height), m_pixels(width, height)
{
    m_pixels.Fill(0x00FFFFFF);
}

COLORREF MemoryCanvas::Pixel(int x, int y) const
{
    // Columns outside the surface read as CLR_INVALID, which AnyOtherThan counts as differing from
    // an ordinary colour.
    if (!m_pixels.IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    // GDI may still hold batched drawing, which must reach the memory before it is read.
    GdiFlush();
    const uint32_t p = m_pixels.At(x, y);
    // Red and blue swap places: 0x00FF8000 in memory becomes RGB(255, 128, 0), which is
    // 0x000080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool MemoryCanvas::AnyOtherThan(COLORREF colour, int left, int right) const
{
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            if (Pixel(x, y) != colour)
                return true;
        }
    }
    return false;
}

bool MemoryCanvas::Contains(COLORREF colour, int left, int right) const
{
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = left; x < right; ++x)
        {
            if (Pixel(x, y) == colour)
                return true;
        }
    }
    return false;
}
