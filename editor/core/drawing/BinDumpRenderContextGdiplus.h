#pragma once
// The render context over a GDI+ graphics: made on the stack for one render over the
// graphics of the target bitmap, which it does not own.
#include "editor/core/drawing/IBinDumpRenderContext.h"

class BinDumpRenderContextGdiplus_CL : public IBinDumpRenderContext
{
public:
    explicit BinDumpRenderContextGdiplus_CL(Gdiplus::Graphics* graphics);
    ~BinDumpRenderContextGdiplus_CL() override;
    BinDumpRenderContextGdiplus_CL(const BinDumpRenderContextGdiplus_CL&) = delete;
    BinDumpRenderContextGdiplus_CL& operator=(const BinDumpRenderContextGdiplus_CL&) = delete;

    int32_t IsDirect2D() const override { return 0; }
    float GetDpiX() override;
    float GetDpiY() override;
    void FillRect(const Gdiplus::RectF& rect, BinDumpColor_ST color) override;
    void DrawRect(const Gdiplus::RectF& rect, BinDumpColor_ST color, float penWidth) override;
    void DrawLine(float x1, float y1, float x2, float y2, BinDumpColor_ST color, float penWidth) override;
    void PushClip(const Gdiplus::RectF& rect) override;
    void PopClip() override;
    void DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout, BinDumpColor_ST color,
                    const Gdiplus::Font* font, const Gdiplus::StringFormat* format) override;
    void MeasureString(const wchar_t* text, int32_t length, const Gdiplus::Font* font,
                       const Gdiplus::StringFormat* format, float* width, float* height) override;
    void DrawImage(Gdiplus::Image* image, const Gdiplus::RectF& destination, float sourceX, float sourceY,
                   float sourceWidth, float sourceHeight, float opacity) override;
    void DrawImageNearest(const BinDumpImage_ST& image, const Gdiplus::RectF& source,
                          const Gdiplus::RectF& destination, float opacity) override;
    int32_t CopyRegion(float destinationX, float destinationY, const Gdiplus::RectF& source) override;

    Gdiplus::Graphics* GetGraphics() const { return m_pGraphics; }

private:
    Gdiplus::Graphics* m_pGraphics;
    Gdiplus::GraphicsState m_SavedState = 0;
    bool m_HasSavedState = false;
};
