#pragma once
// The render context over a GDI+ graphics: made on the stack for one render over the
// graphics of the target bitmap, which it does not own.
//
// Made with gdiText over a graphics of its own on a DC (the dump view's back buffer), it
// writes text in the default layout, fills and same-size image copies with GDI on that DC,
// where GDI+ costs far more a call, and hands its clip to GDI+ only before GDI+ draws.
// Text of one line and colour is gathered and written with one ExtTextOutW that places
// every character where GDI+ would have started it; anything else drawn writes the
// gathered text first, so what lies over what is unchanged. Given the back buffer it draws
// into, it copies images held in a buffer of the same format by moving their pixels.
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/core/drawing/IBinDumpRenderContext.h"

class BackBuffer_CL;
struct GdiTextFont_ST;

class BinDumpRenderContextGdiplus_CL : public IBinDumpRenderContext
{
public:
    explicit BinDumpRenderContextGdiplus_CL(Gdiplus::Graphics* graphics, bool gdiText = false,
                                            BackBuffer_CL* target = nullptr);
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

    // The graphics, with every gathered text written and its DC given back.
    Gdiplus::Graphics* GetGraphics();

private:
    // Text gathered for one ExtTextOutW: characters, the advance after each, the start of
    // the first and of the last character, the baseline and the union of the boxes.
    struct TextRun_ST
    {
        std::wstring text;
        std::vector<INT> advances;
        int x = 0;
        int lastX = 0;
        int baseline = 0;
        RECT clip = {};
        COLORREF color = 0;
        GdiTextFont_ST* font = nullptr;
    };

    // The graphics' DC for GDI drawing, taken once and kept until GDI+ draws again.
    HDC GdiDc();
    void ReleaseGdiDc();
    // Writes the gathered text.
    void FlushText();
    // Writes the gathered text before drawing over pixels it may cover.
    void FlushTextOver(const RECT& pixels);
    // Fills the rectangle's pixels with GDI; false without a DC.
    bool FillGdi(const Gdiplus::RectF& rect, BinDumpColor_ST color);
    // Before a GDI+ call: the text written, the DC given back and the clip handed over.
    void BeforeGdiplus();
    // Selects the font into the DC unless it is selected already.
    void UseFont(HDC dc, HFONT font);
    GdiTextFont_ST* FontFor(const Gdiplus::Font* font);
    // The rectangle's pixels (those whose centres it holds) within the clip; false when none.
    bool PixelRect(const Gdiplus::RectF& rect, RECT* pixels) const;
    // Writes the text in the box with GDI; false when it must go to GDI+.
    bool DrawGdiText(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout, BinDumpColor_ST color,
                     const Gdiplus::Font* font);

    Gdiplus::Graphics* m_pGraphics;
    Gdiplus::GraphicsState m_SavedState = 0;
    bool m_HasSavedState = false;
    const bool m_GdiText;
    BackBuffer_CL* m_pTarget;
    // With gdiText: the clip changed since GDI+ was last told.
    bool m_ClipChanged = false;
    HFONT m_SelectedFont = nullptr;
    // GDI or GDI+ drew since the pixels were last handed over directly.
    bool m_GdiDrew = true;
    float m_DpiX = 96.0f;
    float m_DpiY = 96.0f;
    HDC m_Dc = nullptr;
    int m_SavedDc = 0;
    // The clip as GDI+ holds it, mirrored for GDI.
    Gdiplus::RectF m_Clip;
    Gdiplus::RectF m_SavedClip;
    TextRun_ST m_Run;
    std::unordered_map<const Gdiplus::Font*, GdiTextFont_ST*> m_Fonts;
};
