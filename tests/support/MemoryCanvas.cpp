#include "tests/support/MemoryCanvas.h"

MemoryCanvas::MemoryCanvas(int width, int height) : m_width(width), m_height(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all = {0, 0, width, height};
    FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

MemoryCanvas::~MemoryCanvas()
{
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

COLORREF MemoryCanvas::Pixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    GdiFlush();
    uint32_t p = m_bits[y * m_width + x];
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
