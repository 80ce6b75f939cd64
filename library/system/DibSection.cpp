/*
 * Creates a memory DC and a 32-bit bitmap whose pixels both GDI and this code can reach through
 * m_bits. A failed step leaves the later members null, so the destructor undoes just what was made
 * and Fill and At do nothing.
 */
#include "library/system/DibSection.h"

#include <algorithm>

DibSection_CL::DibSection_CL(int width, int height) : m_width(width), m_height(height)
{
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    if (m_dc)
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    if (m_bitmap)
        m_old = SelectObject(m_dc, m_bitmap);
}

DibSection_CL::~DibSection_CL()
{
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    if (m_old)
        SelectObject(m_dc, m_old);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_dc)
        DeleteDC(m_dc);
}

void DibSection_CL::Fill(uint32_t rgb)
{
    if (!IsValid())
        return;
    // GDI batches its drawing; calls still waiting would otherwise land on top of the fill.
    GdiFlush();
    std::fill(m_bits, m_bits + static_cast<size_t>(m_width) * m_height, rgb);
}

uint32_t DibSection_CL::At(int x, int y) const
{
    if (!IsValid() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    // Rows follow each other without padding: in a width of 100, pixel (3, 2) is index 203.
    return m_bits[static_cast<size_t>(y) * m_width + x] & 0x00FFFFFF;
}
