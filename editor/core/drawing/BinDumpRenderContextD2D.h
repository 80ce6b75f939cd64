#pragma once
// The render context over a Direct2D render target with DirectWrite text. It holds a
// reference on the target while it lives; every operation does nothing without a target.
#include "editor/core/drawing/Direct2DHeaders.h"
#include "editor/core/drawing/IBinDumpRenderContext.h"

class BinDumpRenderContextD2D_CL : public IBinDumpRenderContext
{
public:
    // keepTextAntialiasing: leave the target's text antialiasing as the caller set it
    // (the chip atlas draws with ClearType); otherwise each text is drawn in the default mode.
    explicit BinDumpRenderContextD2D_CL(ID2D1RenderTarget* target, bool keepTextAntialiasing = false);
    ~BinDumpRenderContextD2D_CL() override;
    BinDumpRenderContextD2D_CL(const BinDumpRenderContextD2D_CL&) = delete;
    BinDumpRenderContextD2D_CL& operator=(const BinDumpRenderContextD2D_CL&) = delete;

    int32_t IsDirect2D() const override { return 1; }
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

    ID2D1RenderTarget* GetTarget() const { return m_pTarget; }

private:
    ID2D1SolidColorBrush* MakeBrush(BinDumpColor_ST color);

    ID2D1RenderTarget* m_pTarget;
    bool m_KeepTextAntialiasing;
};

// Copies an area of a bitmap target's bitmap to another place in it, through a temporary
// bitmap: a copy within one bitmap is undefined where the areas overlap (and some systems
// do not copy a bitmap onto itself at all).
HRESULT CopyWithinTarget(ID2D1BitmapRenderTarget* target, D2D1_POINT_2U to, D2D1_RECT_U from);
