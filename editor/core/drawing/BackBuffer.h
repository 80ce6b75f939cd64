#pragma once
// A GDI+ bitmap that holds the last rendered frame: the dump view keeps one in 16-bit
// RGB 5-6-5, the print preview another.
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

    Gdiplus::Bitmap* GetBitmap() const { return m_pBitmap.get(); }
    Gdiplus::PixelFormat GetPixelFormat() const { return m_PixelFormat; }

private:
    Gdiplus::PixelFormat m_PixelFormat;
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
};
