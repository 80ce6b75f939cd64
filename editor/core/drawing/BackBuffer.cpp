#include "editor/core/drawing/BackBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// Bytes per pixel of the formats whose pixels are handed over directly; 0 for others.
int BytesPerPixel(Gdiplus::PixelFormat format)
{
    switch (format)
    {
    case PixelFormat16bppRGB565:
        return 2;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return 4;
    default:
        return 0;
    }
}

// The area clipped to the bitmap; false when nothing is left.
bool ClipTo(const Gdiplus::Bitmap& bitmap, RECT* area)
{
    const LONG width = static_cast<LONG>(const_cast<Gdiplus::Bitmap&>(bitmap).GetWidth());
    const LONG height = static_cast<LONG>(const_cast<Gdiplus::Bitmap&>(bitmap).GetHeight());
    area->left = std::max<LONG>(0, area->left);
    area->top = std::max<LONG>(0, area->top);
    area->right = std::min(width, area->right);
    area->bottom = std::min(height, area->bottom);
    return area->right > area->left && area->bottom > area->top;
}
}

BackBuffer_CL::BackBuffer_CL(Gdiplus::PixelFormat pixelFormat) : m_PixelFormat(pixelFormat)
{
}

BackBuffer_CL::~BackBuffer_CL() = default;

void BackBuffer_CL::Resize(int width, int height)
{
    if (m_pBitmap && static_cast<int>(m_pBitmap->GetWidth()) == width &&
        static_cast<int>(m_pBitmap->GetHeight()) == height)
        return;
    m_pBitmap.reset();
    if (width <= 0 || height <= 0)
        return;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(width, height, m_PixelFormat));
    if (bitmap->GetLastStatus() == Gdiplus::Ok)
        m_pBitmap = std::move(bitmap);
}

void BackBuffer_CL::Release()
{
    m_pBitmap.reset();
}

bool BackBuffer_CL::CopyToDevice(HDC dc, const RECT& requested) const
{
    const int bytes = BytesPerPixel(m_PixelFormat);
    RECT area = requested;
    if (!m_pBitmap || bytes == 0 || !ClipTo(*m_pBitmap, &area))
        return m_pBitmap && bytes != 0;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    Gdiplus::Rect rect(area.left, area.top, width, height);
    Gdiplus::BitmapData data = {};
    if (m_pBitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, m_PixelFormat, &data) != Gdiplus::Ok)
        return false;
    bool copied = false;
    if (data.Stride > 0 && data.Stride % bytes == 0)
    {
        // A top-down bitmap as wide as a row of the lock, so each locked row is one DIB row.
        struct
        {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info = {};
        info.header.biSize = sizeof(info.header);
        info.header.biWidth = data.Stride / bytes;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bytes * 8);
        info.header.biCompression = bytes == 2 ? BI_BITFIELDS : BI_RGB;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
        copied = SetDIBitsToDevice(dc, area.left, area.top, width, height, 0, 0, 0, height, data.Scan0,
                                   reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
    }
    m_pBitmap->UnlockBits(&data);
    return copied;
}

bool BackBuffer_CL::MoveArea(int sourceX, int sourceY, int destinationX, int destinationY, int width, int height)
{
    const int bytes = BytesPerPixel(m_PixelFormat);
    if (!m_pBitmap || bytes == 0)
        return false;
    if (width <= 0 || height <= 0)
        return true;
    const int left = std::min(sourceX, destinationX);
    const int top = std::min(sourceY, destinationY);
    RECT whole = {left, top, std::max(sourceX, destinationX) + width, std::max(sourceY, destinationY) + height};
    RECT clipped = whole;
    if (!ClipTo(*m_pBitmap, &clipped) || !EqualRect(&whole, &clipped))
        return false;
    Gdiplus::Rect rect(left, top, whole.right - left, whole.bottom - top);
    Gdiplus::BitmapData data = {};
    if (m_pBitmap->LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, m_PixelFormat, &data) !=
        Gdiplus::Ok)
        return false;
    uint8_t* base = static_cast<uint8_t*>(data.Scan0);
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    // Rows are taken in the order that never overwrites a row before it was moved.
    for (int i = 0; i < height; ++i)
    {
        const int row = destinationY > sourceY ? height - 1 - i : i;
        uint8_t* to = base + static_cast<ptrdiff_t>(destinationY - top + row) * data.Stride + (destinationX - left) * bytes;
        const uint8_t* from = base + static_cast<ptrdiff_t>(sourceY - top + row) * data.Stride + (sourceX - left) * bytes;
        memmove(to, from, rowBytes);
    }
    m_pBitmap->UnlockBits(&data);
    return true;
}
