/*
 * Keeps an off-screen bitmap and copies its pixels to a device context, within itself or from
 * another buffer. Resize first tries a DIB section whose memory a DC and a GDI+ bitmap share, and
 * falls back to a plain GDI+ bitmap. With shared memory the pixels move by BitBlt or plain memory
 * copies; without it CopyToDevice and MoveArea lock the bitmap, while CopyFrom refuses. Resize has
 * to succeed before any of the three can move pixels.
 */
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
    // Zero makes CopyToDevice, MoveArea and CopyFrom return false.
    default:
        return 0;
    }
}

// The area clipped to the bitmap; false when nothing is left.
bool ClipTo(const Gdiplus::Bitmap& bitmap, RECT* area)
{
    const LONG width = static_cast<LONG>(const_cast<Gdiplus::Bitmap&>(bitmap).GetWidth());
    const LONG height = static_cast<LONG>(const_cast<Gdiplus::Bitmap&>(bitmap).GetHeight());
    // In a 100 x 50 bitmap, left -10 and right 130 become 0 and 100. An area from 120 to 130 ends
    // with right 100 below left 120, which counts as empty.
    area->left = std::max<LONG>(0, area->left);
    area->top = std::max<LONG>(0, area->top);
    area->right = std::min(width, area->right);
    area->bottom = std::min(height, area->bottom);
    return area->right > area->left && area->bottom > area->top;
}

// Moves width x height pixels within rows of stride bytes that begin at base (the pixel at
// left, top), in the order that never overwrites a row before it was moved.
void MoveRows(uint8_t* base, ptrdiff_t stride, int bytes, int left, int top, int sourceX, int sourceY,
              int destinationX, int destinationY, int width, int height)
{
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    for (int i = 0; i < height; ++i)
    {
        // Moving rows 0 to 9 down by 3 starts with row 9 going to row 12; starting at row 0 would
        // overwrite row 3 before it was read.
        const int row = destinationY > sourceY ? height - 1 - i : i;
        uint8_t* to = base + (destinationY - top + row) * stride + (destinationX - left) * bytes;
        const uint8_t* from = base + (sourceY - top + row) * stride + (sourceX - left) * bytes;
        // A sideways move overlaps within the row itself, which memcpy does not allow.
        memmove(to, from, rowBytes);
    }
}
}

BackBuffer_CL::BackBuffer_CL(Gdiplus::PixelFormat pixelFormat) : m_PixelFormat(pixelFormat)
{
}

BackBuffer_CL::~BackBuffer_CL()
{
    Release();
}

bool BackBuffer_CL::MakeShared(int width, int height)
{
    const bool rgb565 = m_PixelFormat == PixelFormat16bppRGB565;
    // Any other format returns before anything is created, and Resize then makes a plain bitmap.
    if (!rgb565 && m_PixelFormat != PixelFormat32bppRGB)
        return false;
    // BITMAPINFO has room for one colour entry only, but BI_BITFIELDS expects three masks right
    // behind the header.
    struct
    {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info = {};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 comes first in m_Bits. The row arithmetic
    // in MoveArea and CopyFrom depends on this.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = rgb565 ? 16 : 32;
    info.header.biCompression = rgb565 ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    m_Dc = CreateCompatibleDC(nullptr);
    if (!m_Dc)
        return false;
    m_Section = CreateDIBSection(m_Dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &m_Bits, nullptr, 0);
    if (!m_Section || !m_Bits)
    {
        ReleaseShared();
        return false;
    }
    // The DC's first bitmap is kept because it must be selected back before the section can be
    // deleted.
    m_OldBitmap = SelectObject(m_Dc, m_Section);
    // DIB rows are padded to four bytes.
    m_Stride = ((width * (rgb565 ? 2 : 4)) + 3) & ~3;
    // The GDI+ bitmap only borrows the section's memory, so its stride must match the section's
    // rows: 5 pixels of RGB565 take 10 bytes, padded to 12.
    std::unique_ptr<Gdiplus::Bitmap> bitmap(
        new Gdiplus::Bitmap(width, height, m_Stride, m_PixelFormat, static_cast<BYTE*>(m_Bits)));
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
    {
        // CopyToDevice and MoveArea choose their path by m_Dc and m_Bits, so leftovers here would
        // send the fallback bitmap down the shared path.
        ReleaseShared();
        return false;
    }
    m_pBitmap = std::move(bitmap);
    return true;
}

void BackBuffer_CL::ReleaseShared()
{
    // The order matters: the bitmap goes first because it points into the section, and the section
    // must leave the DC before DeleteObject can free it. The checks let this run after a
    // half-finished MakeShared too.
    m_pBitmap.reset();
    if (m_Dc && m_OldBitmap)
        SelectObject(m_Dc, m_OldBitmap);
    if (m_Section)
        DeleteObject(m_Section);
    if (m_Dc)
        DeleteDC(m_Dc);
    m_Dc = nullptr;
    m_Section = nullptr;
    m_OldBitmap = nullptr;
    m_Bits = nullptr;
    m_Stride = 0;
}

void BackBuffer_CL::Resize(int width, int height)
{
    // An unchanged size keeps the bitmap and its pixels; any other size discards them.
    if (m_pBitmap && static_cast<int>(m_pBitmap->GetWidth()) == width &&
        static_cast<int>(m_pBitmap->GetHeight()) == height)
        return;
    Release();
    if (width <= 0 || height <= 0)
        return;
    if (MakeShared(width, height))
        return;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(width, height, m_PixelFormat));
    if (bitmap->GetLastStatus() == Gdiplus::Ok)
        m_pBitmap = std::move(bitmap);
}

void BackBuffer_CL::Release()
{
    ReleaseShared();
    m_pBitmap.reset();
}

bool BackBuffer_CL::CopyToDevice(HDC dc, const RECT& requested) const
{
    const int bytes = BytesPerPixel(m_PixelFormat);
    RECT area = requested;
    // An area wholly outside the bitmap counts as done and returns true; a missing bitmap or a
    // format without direct copying returns false.
    if (!m_pBitmap || bytes == 0 || !ClipTo(*m_pBitmap, &area))
        return m_pBitmap && bytes != 0;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (m_Dc)
    {
        GdiFlush();
        return BitBlt(dc, area.left, area.top, width, height, m_Dc, area.left, area.top, SRCCOPY) != FALSE;
    }
    Gdiplus::Rect rect(area.left, area.top, width, height);
    Gdiplus::BitmapData data = {};
    if (m_pBitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, m_PixelFormat, &data) != Gdiplus::Ok)
        return false;
    bool copied = false;
    // The DIB width is counted in whole pixels, so a bottom-up lock or a stride that is no
    // multiple of the pixel size cannot be described and yields false.
    if (data.Stride > 0 && data.Stride % bytes == 0)
    {
        // A top-down bitmap as wide as a row of the lock, so each locked row is one DIB row.
        struct
        {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info = {};
        info.header.biSize = sizeof(info.header);
        // A stride of 400 bytes at 2 bytes per pixel gives a width of 200, of which only the
        // requested width is drawn.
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
    // One rectangle around source and destination lets a single bounds check and a single lock
    // cover both. Moving 100 x 40 pixels from (0, 10) to (0, 0) gives (0, 0, 100, 50).
    const int left = std::min(sourceX, destinationX);
    const int top = std::min(sourceY, destinationY);
    RECT whole = {left, top, std::max(sourceX, destinationX) + width, std::max(sourceY, destinationY) + height};
    RECT clipped = whole;
    // Unlike CopyToDevice, this does not clip: if either area sticks out, no pixel moves.
    if (!ClipTo(*m_pBitmap, &clipped) || !EqualRect(&whole, &clipped))
        return false;
    if (m_Bits)
    {
        // Whatever GDI still holds back must land before the pixels move.
        GdiFlush();
        // Points at the pixel (left, top), just as Scan0 does for the lock below, so MoveRows
        // serves both paths.
        uint8_t* base = static_cast<uint8_t*>(m_Bits) + static_cast<ptrdiff_t>(top) * m_Stride + left * bytes;
        MoveRows(base, m_Stride, bytes, left, top, sourceX, sourceY, destinationX, destinationY, width, height);
        return true;
    }
    Gdiplus::Rect rect(left, top, whole.right - left, whole.bottom - top);
    Gdiplus::BitmapData data = {};
    // Reading is needed along with writing, since pixels of the locked area outside the
    // destination must keep their values.
    if (m_pBitmap->LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, m_PixelFormat, &data) !=
        Gdiplus::Ok)
        return false;
    MoveRows(static_cast<uint8_t*>(data.Scan0), data.Stride, bytes, left, top, sourceX, sourceY, destinationX,
             destinationY, width, height);
    m_pBitmap->UnlockBits(&data);
    return true;
}

bool BackBuffer_CL::CopyFrom(const BackBuffer_CL& source, int sourceX, int sourceY, const RECT& destination)
{
    const int bytes = BytesPerPixel(m_PixelFormat);
    // Rows are copied byte for byte, so both buffers need shared memory and the same format.
    if (!m_Bits || !source.m_Bits || bytes == 0 || source.m_PixelFormat != m_PixelFormat)
        return false;
    RECT area = destination;
    if (!ClipTo(*m_pBitmap, &area))
        return true;
    // What clipping cut off at the left and top is skipped in the source as well: with destination
    // left -5 and sourceX 10, copying starts at source column 15.
    sourceX += area.left - destination.left;
    sourceY += area.top - destination.top;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int sourceWidth = static_cast<int>(source.m_pBitmap->GetWidth());
    const int sourceHeight = static_cast<int>(source.m_pBitmap->GetHeight());
    // The source area is not clipped; if it sticks out, nothing is copied.
    if (sourceX < 0 || sourceY < 0 || sourceX + width > sourceWidth || sourceY + height > sourceHeight)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    // Each side steps by its own stride, because buffers of different widths can have rows of
    // different length.
    for (int row = 0; row < height; ++row)
        memcpy(static_cast<uint8_t*>(m_Bits) + static_cast<ptrdiff_t>(area.top + row) * m_Stride + area.left * bytes,
               static_cast<const uint8_t*>(source.m_Bits) + static_cast<ptrdiff_t>(sourceY + row) * source.m_Stride +
                   sourceX * bytes,
               rowBytes);
    return true;
}
