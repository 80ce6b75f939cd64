#pragma once
// A GDI+ bitmap that holds the last rendered frame: the dump view keeps one in 32-bit
// RGB, the print preview another. In the formats GDI shares (5-6-5 and 32-bit RGB)
// its pixels live in a DIB section with a memory DC, so GDI and GDI+ draw into the same
// pixels and the frame reaches the screen with one blit.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

class BackBuffer_CL
{
public:
    explicit BackBuffer_CL(Gdiplus::PixelFormat pixelFormat = PixelFormat16bppRGB565);
    virtual ~BackBuffer_CL();
    BackBuffer_CL(const BackBuffer_CL&) = delete;
    BackBuffer_CL& operator=(const BackBuffer_CL&) = delete;

    // Keeps the bitmap when it has this size already; otherwise makes a new one (contents
    // undefined until rendered). An empty size, or a bitmap that cannot be made, leaves none.
    void Resize(int width, int height);
    // Drops the bitmap (before GDI+ shuts down).
    void Release();
    // Copies the area of the bitmap to the same place on a device context, pixel for pixel;
    // false when the pixels cannot be handed over this way (the caller draws them instead).
    bool CopyToDevice(HDC dc, const RECT& area) const;
    // Moves an area of the bitmap within it (the areas may overlap); false when the pixels
    // cannot be reached this way.
    bool MoveArea(int sourceX, int sourceY, int destinationX, int destinationY, int width, int height);
    // Copies the area of another buffer of the same format here, pixel for pixel, the
    // destination clipped to this bitmap; false when the pixels cannot be reached this way.
    // GDI drawing into either buffer must have been flushed (GdiFlush) before.
    bool CopyFrom(const BackBuffer_CL& source, int sourceX, int sourceY, const RECT& destination);

    Gdiplus::Bitmap* GetBitmap() const { return m_pBitmap.get(); }
    // The memory DC that holds the pixels; null in a format GDI does not share.
    HDC GetDc() const { return m_Dc; }
    Gdiplus::PixelFormat GetPixelFormat() const { return m_PixelFormat; }

private:
    // Makes the DIB section, its DC and the bitmap over its pixels; false when it cannot.
    bool MakeShared(int width, int height);
    void ReleaseShared();

    Gdiplus::PixelFormat m_PixelFormat;
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
    HDC m_Dc = nullptr;
    HBITMAP m_Section = nullptr;
    HGDIOBJ m_OldBitmap = nullptr;
    void* m_Bits = nullptr;
    int m_Stride = 0;
};
