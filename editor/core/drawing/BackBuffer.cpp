#include "editor/core/drawing/BackBuffer.h"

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
