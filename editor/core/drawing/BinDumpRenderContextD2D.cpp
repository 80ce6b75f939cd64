/*
 * Carries out the dump view's drawing calls on a Direct2D render target, taking rectangles, fonts
 * and string formats as GDI+ types and translating them on each call. The caller brackets the work
 * with BeginDraw and EndDraw. Brushes are made and released within one call, while text formats
 * and converted bitmaps come from caches. Without a target the drawing methods do nothing.
 * CopyWithinTarget moves pixels inside a bitmap target and serves both CopyRegion and the
 * painter's scrolling.
 */
#include "editor/core/drawing/BinDumpRenderContextD2D.h"

#include <cwchar>

#include "editor/core/drawing/D2DBitmapCache.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/TextFormatCache.h"

namespace
{
D2D1_RECT_F ToD2D(const Gdiplus::RectF& rect)
{
    return D2D1::RectF(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height);
}

DWRITE_TEXT_ALIGNMENT ToTextAlignment(Gdiplus::StringAlignment alignment)
{
    switch (alignment)
    {
    case Gdiplus::StringAlignmentCenter:
        return DWRITE_TEXT_ALIGNMENT_CENTER;
    case Gdiplus::StringAlignmentFar:
        return DWRITE_TEXT_ALIGNMENT_TRAILING;
    default:
        return DWRITE_TEXT_ALIGNMENT_LEADING;
    }
}

DWRITE_PARAGRAPH_ALIGNMENT ToParagraphAlignment(Gdiplus::StringAlignment alignment)
{
    switch (alignment)
    {
    case Gdiplus::StringAlignmentCenter:
        return DWRITE_PARAGRAPH_ALIGNMENT_CENTER;
    case Gdiplus::StringAlignmentFar:
        return DWRITE_PARAGRAPH_ALIGNMENT_FAR;
    default:
        return DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
    }
}

UINT32 TextLength(const wchar_t* text, int32_t length)
{
    // Only -1 means zero-terminated; any other negative length counts as empty text. So -1 with AB
    // gives 2, and -5 gives 0.
    return static_cast<UINT32>(length == -1 ? wcslen(text) : (length < 0 ? 0 : length));
}
}

BinDumpRenderContextD2D_CL::BinDumpRenderContextD2D_CL(ID2D1RenderTarget* target, bool keepTextAntialiasing)
    : m_pTarget(target), m_KeepTextAntialiasing(keepTextAntialiasing)
{
    // The context keeps its own reference until its destructor, so the target stays alive even if
    // its owner releases it meanwhile.
    if (m_pTarget)
        m_pTarget->AddRef();
}

BinDumpRenderContextD2D_CL::~BinDumpRenderContextD2D_CL()
{
    ReleaseComObject(m_pTarget);
}

float BinDumpRenderContextD2D_CL::GetDpiX()
{
    float x = 96.0f;
    float y = 96.0f;
    if (m_pTarget)
        m_pTarget->GetDpi(&x, &y);
    return x;
}

float BinDumpRenderContextD2D_CL::GetDpiY()
{
    float x = 96.0f;
    float y = 96.0f;
    if (m_pTarget)
        m_pTarget->GetDpi(&x, &y);
    return y;
}

ID2D1SolidColorBrush* BinDumpRenderContextD2D_CL::MakeBrush(BinDumpColor_ST color)
{
    ID2D1SolidColorBrush* brush = nullptr;
    // Bytes become the 0 to 1 range of Direct2D, so 51 turns into 0.2. The caller must have
    // checked m_pTarget and must release the brush.
    const D2D1_COLOR_F value = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    if (FAILED(m_pTarget->CreateSolidColorBrush(value, &brush)))
        return nullptr;
    return brush;
}

void BinDumpRenderContextD2D_CL::FillRect(const Gdiplus::RectF& rect, BinDumpColor_ST color)
{
    if (!m_pTarget)
        return;
    ID2D1SolidColorBrush* brush = MakeBrush(color);
    if (!brush)
        return;
    m_pTarget->FillRectangle(ToD2D(rect), brush);
    brush->Release();
}

void BinDumpRenderContextD2D_CL::DrawRect(const Gdiplus::RectF& rect, BinDumpColor_ST color, float penWidth)
{
    if (!m_pTarget)
        return;
    ID2D1SolidColorBrush* brush = MakeBrush(color);
    if (!brush)
        return;
    m_pTarget->DrawRectangle(ToD2D(rect), brush, penWidth);
    brush->Release();
}

void BinDumpRenderContextD2D_CL::DrawLine(float x1, float y1, float x2, float y2, BinDumpColor_ST color,
                                          float penWidth)
{
    if (!m_pTarget)
        return;
    ID2D1SolidColorBrush* brush = MakeBrush(color);
    if (!brush)
        return;
    m_pTarget->DrawLine(D2D1::Point2F(x1, y1), D2D1::Point2F(x2, y2), brush, penWidth);
    brush->Release();
}

void BinDumpRenderContextD2D_CL::PushClip(const Gdiplus::RectF& rect)
{
    // Aliased mode gives the clip hard edges, without blending. Each push needs its PopClip before
    // EndDraw, or Direct2D reports an error there.
    if (m_pTarget)
        m_pTarget->PushAxisAlignedClip(ToD2D(rect), D2D1_ANTIALIAS_MODE_ALIASED);
}

void BinDumpRenderContextD2D_CL::PopClip()
{
    if (m_pTarget)
        m_pTarget->PopAxisAlignedClip();
}

void BinDumpRenderContextD2D_CL::DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout,
                                            BinDumpColor_ST color, const Gdiplus::Font* font,
                                            const Gdiplus::StringFormat* format)
{
    if (!m_pTarget || !text || !font || FAILED(EnsureFactories()))
        return;
    IDWriteTextFormat* textFormat = GetTextFormat(font, GetDpiY());
    if (!textFormat)
        return;
    ID2D1SolidColorBrush* brush = MakeBrush(color);
    if (!brush)
        return;
    // The text format comes from the cache and can serve later calls, so its alignments are saved
    // here and put back after drawing. Otherwise one centred string could centre the next text
    // that uses the same font and passes no format. A return added between the change and the
    // restore would leave the changed state behind.
    const DWRITE_TEXT_ALIGNMENT textAlignment = textFormat->GetTextAlignment();
    const DWRITE_PARAGRAPH_ALIGNMENT paragraphAlignment = textFormat->GetParagraphAlignment();
    if (format)
    {
        textFormat->SetTextAlignment(ToTextAlignment(format->GetAlignment()));
        textFormat->SetParagraphAlignment(ToParagraphAlignment(format->GetLineAlignment()));
    }
    const D2D1_TEXT_ANTIALIAS_MODE antialias = m_pTarget->GetTextAntialiasMode();
    // Unless the context was told to keep it, the target's text antialiasing mode gives way to the
    // default for this one call.
    if (!m_KeepTextAntialiasing)
        m_pTarget->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_DEFAULT);
    m_pTarget->DrawText(text, TextLength(text, length), textFormat, ToD2D(layout), brush,
                        D2D1_DRAW_TEXT_OPTIONS_CLIP, DWRITE_MEASURING_MODE_NATURAL);
    m_pTarget->SetTextAntialiasMode(antialias);
    textFormat->SetTextAlignment(textAlignment);
    textFormat->SetParagraphAlignment(paragraphAlignment);
    brush->Release();
}

void BinDumpRenderContextD2D_CL::MeasureString(const wchar_t* text, int32_t length, const Gdiplus::Font* font,
                                               const Gdiplus::StringFormat*, float* width, float* height)
{
    *width = 0.0f;
    *height = 0.0f;
    // Both outputs are zero already, so each early return reports an empty size; callers must pass
    // two valid pointers.
    if (!m_pTarget || !text || !font)
        return;
    IDWriteTextFormat* textFormat = GetTextFormat(font, GetDpiY());
    if (!textFormat)
        return;
    IDWriteTextLayout* layout = nullptr;
    // The box is so large that ordinary text does not wrap, so the metrics give its natural size.
    // DirectWrite leaves trailing spaces out of the width.
    if (FAILED(GetDWriteFactory()->CreateTextLayout(text, TextLength(text, length), textFormat, 65535.0f, 65535.0f,
                                                    &layout)))
        return;
    DWRITE_TEXT_METRICS metrics = {};
    if (SUCCEEDED(layout->GetMetrics(&metrics)))
    {
        *width = metrics.width;
        *height = metrics.height;
    }
    layout->Release();
}

void BinDumpRenderContextD2D_CL::DrawImage(Gdiplus::Image* image, const Gdiplus::RectF& destination, float sourceX,
                                           float sourceY, float sourceWidth, float sourceHeight, float opacity)
{
    // The type test makes the cast to Bitmap below valid; a metafile is skipped.
    if (!m_pTarget || !image || image->GetType() != Gdiplus::ImageTypeBitmap)
        return;
    ID2D1Bitmap* bitmap = GetCachedD2DBitmap(m_pTarget, static_cast<Gdiplus::Bitmap*>(image));
    if (!bitmap)
        return;
    const D2D1_RECT_F source = D2D1::RectF(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
    const D2D1_RECT_F target = ToD2D(destination);
    m_pTarget->DrawBitmap(bitmap, &target, opacity, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR, &source);
}

void BinDumpRenderContextD2D_CL::DrawImageNearest(const BinDumpImage_ST& image, const Gdiplus::RectF& source,
                                                  const Gdiplus::RectF& destination, float opacity)
{
    if (!m_pTarget || !image.direct2D)
        return;
    const D2D1_RECT_F from = ToD2D(source);
    const D2D1_RECT_F to = ToD2D(destination);
    // Nearest neighbour keeps hard pixel edges when the image is scaled, where DrawImage blends
    // with linear filtering.
    m_pTarget->DrawBitmap(image.direct2D, &to, opacity, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &from);
}

int32_t BinDumpRenderContextD2D_CL::CopyRegion(float destinationX, float destinationY, const Gdiplus::RectF& source)
{
    if (!m_pTarget)
        return 0;
    // Only a bitmap target can copy within its own bitmap.
    ID2D1BitmapRenderTarget* bitmapTarget = nullptr;
    if (FAILED(m_pTarget->QueryInterface(__uuidof(ID2D1BitmapRenderTarget), reinterpret_cast<void**>(&bitmapTarget))))
        return 0;
    // The values are taken as pixels, with no DPI conversion, and the casts drop fractions. The
    // right edge is cut after the addition, so X 10.5 with Width 4.5 covers 10 up to 15.
    const HRESULT hr = CopyWithinTarget(
        bitmapTarget, D2D1::Point2U(static_cast<UINT32>(destinationX), static_cast<UINT32>(destinationY)),
        D2D1::RectU(static_cast<UINT32>(source.X), static_cast<UINT32>(source.Y),
                    static_cast<UINT32>(source.X + source.Width), static_cast<UINT32>(source.Y + source.Height)));
    bitmapTarget->Release();
    return SUCCEEDED(hr) ? 1 : 0;
}

HRESULT CopyWithinTarget(ID2D1BitmapRenderTarget* target, D2D1_POINT_2U to, D2D1_RECT_U from)
{
    // An empty area counts as success and touches nothing; the test also keeps the unsigned
    // subtractions below from wrapping.
    if (from.right <= from.left || from.bottom <= from.top)
        return S_OK;
    ID2D1Bitmap* bitmap = nullptr;
    HRESULT hr = target->GetBitmap(&bitmap);
    if (FAILED(hr))
        return hr;
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    bitmap->GetDpi(&dpiX, &dpiY);
    // CopyFromBitmap does not convert between formats, so the temporary bitmap takes the format of
    // the original.
    const D2D1_BITMAP_PROPERTIES properties = {bitmap->GetPixelFormat(), dpiX, dpiY};
    const UINT32 width = from.right - from.left;
    const UINT32 height = from.bottom - from.top;
    ID2D1Bitmap* area = nullptr;
    hr = target->CreateBitmap(D2D1::SizeU(width, height), nullptr, 0, &properties, &area);
    if (SUCCEEDED(hr))
    {
        const D2D1_POINT_2U origin = D2D1::Point2U(0, 0);
        hr = area->CopyFromBitmap(&origin, bitmap, &from);
        if (SUCCEEDED(hr))
        {
            const D2D1_RECT_U all = D2D1::RectU(0, 0, width, height);
            hr = bitmap->CopyFromBitmap(&to, area, &all);
        }
        area->Release();
    }
    bitmap->Release();
    return hr;
}
