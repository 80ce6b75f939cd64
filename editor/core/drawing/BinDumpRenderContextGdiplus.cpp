#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"

#include <cwchar>

namespace
{
Gdiplus::Color ToGdiplus(BinDumpColor_ST color)
{
    return Gdiplus::Color(color.ToArgb());
}

int32_t TextLength(const wchar_t* text, int32_t length)
{
    return length == -1 ? static_cast<int32_t>(wcslen(text)) : length;
}
}

BinDumpRenderContextGdiplus_CL::BinDumpRenderContextGdiplus_CL(Gdiplus::Graphics* graphics) : m_pGraphics(graphics)
{
}

BinDumpRenderContextGdiplus_CL::~BinDumpRenderContextGdiplus_CL() = default;

float BinDumpRenderContextGdiplus_CL::GetDpiX()
{
    return m_pGraphics->GetDpiX();
}

float BinDumpRenderContextGdiplus_CL::GetDpiY()
{
    return m_pGraphics->GetDpiY();
}

void BinDumpRenderContextGdiplus_CL::FillRect(const Gdiplus::RectF& rect, BinDumpColor_ST color)
{
    Gdiplus::SolidBrush brush(ToGdiplus(color));
    m_pGraphics->FillRectangle(&brush, rect);
}

void BinDumpRenderContextGdiplus_CL::DrawRect(const Gdiplus::RectF& rect, BinDumpColor_ST color, float penWidth)
{
    Gdiplus::Pen pen(ToGdiplus(color), penWidth);
    m_pGraphics->DrawRectangle(&pen, rect);
}

void BinDumpRenderContextGdiplus_CL::DrawLine(float x1, float y1, float x2, float y2, BinDumpColor_ST color,
                                              float penWidth)
{
    Gdiplus::Pen pen(ToGdiplus(color), penWidth);
    m_pGraphics->DrawLine(&pen, x1, y1, x2, y2);
}

void BinDumpRenderContextGdiplus_CL::PushClip(const Gdiplus::RectF& rect)
{
    // One saved state: a second push forgets the state the first one saved.
    m_SavedState = m_pGraphics->Save();
    m_HasSavedState = true;
    m_pGraphics->IntersectClip(rect);
}

void BinDumpRenderContextGdiplus_CL::PopClip()
{
    if (!m_HasSavedState)
        return;
    m_pGraphics->Restore(m_SavedState);
    m_HasSavedState = false;
}

void BinDumpRenderContextGdiplus_CL::DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout,
                                                BinDumpColor_ST color, const Gdiplus::Font* font,
                                                const Gdiplus::StringFormat* format)
{
    if (!text || !font)
        return;
    Gdiplus::SolidBrush brush(ToGdiplus(color));
    if (format)
    {
        m_pGraphics->DrawString(text, TextLength(text, length), font, layout, format, &brush);
        return;
    }
    Gdiplus::StringFormat defaultFormat;
    m_pGraphics->DrawString(text, TextLength(text, length), font, layout, &defaultFormat, &brush);
}

void BinDumpRenderContextGdiplus_CL::MeasureString(const wchar_t* text, int32_t length, const Gdiplus::Font* font,
                                                   const Gdiplus::StringFormat* format, float* width, float* height)
{
    *width = 0.0f;
    *height = 0.0f;
    if (!text || !font)
        return;
    Gdiplus::RectF box(0.0f, 0.0f, 65535.0f, 65535.0f);
    Gdiplus::RectF bounds;
    if (m_pGraphics->MeasureString(text, TextLength(text, length), font, box, format, &bounds) != Gdiplus::Ok)
        return;
    *width = bounds.Width;
    *height = bounds.Height;
}

void BinDumpRenderContextGdiplus_CL::DrawImage(Gdiplus::Image* image, const Gdiplus::RectF& destination,
                                               float sourceX, float sourceY, float sourceWidth, float sourceHeight,
                                               float opacity)
{
    if (!image)
        return;
    if (opacity >= 1.0f)
    {
        m_pGraphics->DrawImage(image, destination, sourceX, sourceY, sourceWidth, sourceHeight, Gdiplus::UnitPixel);
        return;
    }
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, opacity, 0},
                                    {0, 0, 0, 0, 1}}};
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    m_pGraphics->DrawImage(image, destination, sourceX, sourceY, sourceWidth, sourceHeight, Gdiplus::UnitPixel,
                           &attributes);
}

void BinDumpRenderContextGdiplus_CL::DrawImageNearest(const BinDumpImage_ST& image, const Gdiplus::RectF& source,
                                                      const Gdiplus::RectF& destination, float opacity)
{
    const Gdiplus::InterpolationMode interpolation = m_pGraphics->GetInterpolationMode();
    const Gdiplus::PixelOffsetMode offset = m_pGraphics->GetPixelOffsetMode();
    m_pGraphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    m_pGraphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    DrawImage(image.gdiplus, destination, source.X, source.Y, source.Width, source.Height, opacity);
    m_pGraphics->SetInterpolationMode(interpolation);
    m_pGraphics->SetPixelOffsetMode(offset);
}

int32_t BinDumpRenderContextGdiplus_CL::CopyRegion(float, float, const Gdiplus::RectF&)
{
    return 0;
}
