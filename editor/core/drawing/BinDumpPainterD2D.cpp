/*
 * Keeps the last frame of the dump view in an off-screen bitmap target and shows it by copying it
 * to the window target. OnPaint makes sure of both targets, has RenderAll fill the back buffer
 * when its frame is not valid, then copies the damaged area and adds the caret. The redraw and
 * scroll methods change the back buffer in place and invalidate the window, so the next paint
 * shows the result. m_TargetReady says that the targets can be used, m_BackBufferValid that the
 * frame can be reused; losing the device target clears both.
 */
#include "editor/core/drawing/BinDumpPainterD2D.h"

#include <algorithm>
#include <cstdlib>

#include "editor/core/drawing/BinDumpRenderContextD2D.h"
#include "editor/core/drawing/D2DBitmapCache.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/TextFormatCache.h"
#include "editor/core/view/BinDump.h"

namespace
{
// The window's DPI, 96 when it cannot be read.
void ReadWindowDpi(HWND window, float* dpiX, float* dpiY)
{
    *dpiX = *dpiY = 96.0f;
    // Both outputs already hold 96, so a missing DC or a capability of zero still leaves a value
    // that EnsureWindowTarget can divide by.
    HDC dc = GetDC(window);
    if (!dc)
        return;
    const int x = GetDeviceCaps(dc, LOGPIXELSX);
    const int y = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    if (x > 0)
        *dpiX = static_cast<float>(x);
    if (y > 0)
        *dpiY = static_cast<float>(y);
}

// A rectangle in pixels as device-independent pixels of a target.
D2D1_RECT_F ToDips(ID2D1RenderTarget* target, float left, float top, float right, float bottom)
{
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    target->GetDpi(&dpiX, &dpiY);
    // Direct2D counts in units of 1/96 inch, while paint and caret rectangles come in pixels. At
    // 144 DPI the factor is 96 / 144, so pixel 300 becomes 200.
    const float sx = dpiX > 0.0f ? 96.0f / dpiX : 1.0f;
    const float sy = dpiY > 0.0f ? 96.0f / dpiY : 1.0f;
    return D2D1::RectF(left * sx, top * sy, right * sx, bottom * sy);
}

RECT ClientOf(BinDump_CL& view)
{
    RECT client = {};
    if (view.Window())
        GetClientRect(view.Window(), &client);
    return client;
}
}

BinDumpPainterD2D_CL::~BinDumpPainterD2D_CL()
{
    ReleaseWindowTarget(nullptr);
    DropAllCachedBitmaps();
}

HRESULT BinDumpPainterD2D_CL::EndDraw(ID2D1RenderTarget* target)
{
    return target->EndDraw();
}

void BinDumpPainterD2D_CL::ReleaseWindowTarget(BinDump_CL* view)
{
    // Read before the reset below clears the pointer: the view hears of a loss only when there was
    // a target to lose. With a null view the caller has to tell it, as EnsureReady and OnSize do
    // by comparing the target pointer before and after.
    const bool had = m_Target.target != nullptr;
    ReleaseComObject(m_Target.backBuffer);
    ReleaseComObject(m_Target.target);
    m_Target = WindowTarget_ST();
    if (had && view)
        view->OnDrawingTargetLost();
}

HRESULT BinDumpPainterD2D_CL::EnsureWindowTarget(HWND window, UINT32 width, UINT32 height)
{
    if (!window || width == 0 || height == 0)
        return E_INVALIDARG;
    if (FAILED(EnsureFactories()))
        return E_FAIL;
    // A target for the same window is resized in place, so its pointer stays the same and what the
    // view made on it stays usable. Only the back buffer is replaced. Another window, or no target
    // yet, means building both anew.
    if (m_Target.window == window && m_Target.target)
    {
        if (m_Target.width == width && m_Target.height == height && m_Target.backBuffer)
            return S_OK;
        const D2D1_SIZE_U size = D2D1::SizeU(width, height);
        const HRESULT hr = m_Target.target->Resize(&size);
        if (FAILED(hr))
        {
            ReleaseWindowTarget(nullptr);
            return hr;
        }
    }
    else
    {
        ReleaseWindowTarget(nullptr);
        const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
        const D2D1_HWND_RENDER_TARGET_PROPERTIES windowProperties =
            D2D1::HwndRenderTargetProperties(window, D2D1::SizeU(width, height), D2D1_PRESENT_OPTIONS_NONE);
        const HRESULT hr = GetD2DFactory()->CreateHwndRenderTarget(&properties, &windowProperties, &m_Target.target);
        if (FAILED(hr))
        {
            ReleaseWindowTarget(nullptr);
            return hr;
        }
        m_Target.window = window;
    }
    m_Target.width = width;
    m_Target.height = height;

    // The back buffer has the target's pixel size and format, and its DPI.
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    ReadWindowDpi(window, &dpiX, &dpiY);
    m_Target.target->SetDpi(dpiX, dpiY);
    ReleaseComObject(m_Target.backBuffer);
    // The size goes in twice, in device-independent units and in pixels: 1200 pixels at 144 DPI
    // are 800 units. Giving both keeps one back buffer pixel for each window pixel, so OnPaint
    // copies without scaling.
    const D2D1_SIZE_F dips = D2D1::SizeF(width * 96.0f / dpiX, height * 96.0f / dpiY);
    const D2D1_SIZE_U pixels = D2D1::SizeU(width, height);
    const D2D1_PIXEL_FORMAT format = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
    const HRESULT hr = m_Target.target->CreateCompatibleRenderTarget(&dips, &pixels, &format,
                                                                     D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                                     &m_Target.backBuffer);
    if (FAILED(hr))
    {
        ReleaseWindowTarget(nullptr);
        return hr;
    }
    m_Target.ready = 1;
    return S_OK;
}

bool BinDumpPainterD2D_CL::EnsureReady(BinDump_CL& view)
{
    const RECT client = ClientOf(view);
    ID2D1HwndRenderTarget* before = m_Target.target;
    m_TargetReady = 0;
    // An empty client area returns before CountDrawing, so a window with nothing to show does not
    // count as a device failure.
    if (client.right <= client.left || client.bottom <= client.top)
        return false;
    const HRESULT made = EnsureWindowTarget(view.Window(), static_cast<UINT32>(client.right - client.left),
                                            static_cast<UINT32>(client.bottom - client.top));
    if (FAILED(made))
    {
        CountDrawing(made);
        return false;
    }
    // A new device target cannot use what was made on the one before it.
    if (before != m_Target.target)
        view.OnDrawingTargetLost();
    m_TargetReady = 1;
    return true;
}

void BinDumpPainterD2D_CL::OnSize(BinDump_CL& view, int width, int height)
{
    ID2D1HwndRenderTarget* before = m_Target.target;
    if (width > 0 && height > 0 && SUCCEEDED(EnsureFactories()) &&
        SUCCEEDED(EnsureWindowTarget(view.Window(), static_cast<UINT32>(width), static_cast<UINT32>(height))))
    {
        if (before != m_Target.target)
            view.OnDrawingTargetLost();
        m_TargetReady = 1;
        // The frame is marked stale even if the target already had this size; the next OnPaint
        // renders it in full.
        m_BackBufferValid = 0;
        return;
    }
    m_TargetReady = 0;
    m_BackBufferValid = 0;
}

void BinDumpPainterD2D_CL::ReleaseTargets(BinDump_CL& view)
{
    ReleaseWindowTarget(&view);
    m_TargetReady = 0;
    m_BackBufferValid = 0;
    DropAllCachedBitmaps();
}

void BinDumpPainterD2D_CL::RecreateTargets(BinDump_CL& view, float, float)
{
    // Text formats are looked up by DPI, so the cached ones go along with the bitmaps. The new DPI
    // is not taken from the arguments: EnsureWindowTarget reads it from the window when OnSize
    // rebuilds the target.
    ClearTextFormatCache();
    DropAllCachedBitmaps();
    ReleaseWindowTarget(&view);
    m_TargetReady = 0;
    m_BackBufferValid = 0;
    const RECT client = ClientOf(view);
    if (client.right > client.left && client.bottom > client.top)
        OnSize(view, client.right - client.left, client.bottom - client.top);
}

bool BinDumpPainterD2D_CL::EndBackBufferDraw(BinDump_CL& view)
{
    const HRESULT hr = EndDraw(m_Target.backBuffer);
    CountDrawing(hr);
    if (hr == D2D_TARGET_LOST)
    {
        ReleaseWindowTarget(&view);
        m_TargetReady = 0;
        m_BackBufferValid = 0;
        return false;
    }
    // A failure other than a lost target keeps the target but marks the frame invalid, so the next
    // paint renders it again in full.
    m_BackBufferValid = SUCCEEDED(hr) ? 1 : 0;
    return m_BackBufferValid != 0;
}

void BinDumpPainterD2D_CL::RenderAll(BinDump_CL& view, int32_t kind)
{
    if (!EnsureReady(view) || !m_Target.backBuffer)
        return;
    m_Target.backBuffer->BeginDraw();
    {
        // The context holds a reference to the back buffer. Its block closes before
        // EndBackBufferDraw, so that reference is gone when a lost target is released.
        BinDumpRenderContextD2D_CL context(m_Target.backBuffer);
        view.Render(context, kind);
    }
    EndBackBufferDraw(view);
}

int32_t BinDumpPainterD2D_CL::RedrawLines(BinDump_CL& view, int32_t first, int32_t count)
{
    if (count <= 0 || !EnsureReady(view) || !m_Target.backBuffer)
        return 0;
    m_Target.backBuffer->BeginDraw();
    {
        BinDumpRenderContextD2D_CL context(m_Target.backBuffer);
        view.DrawRows(context, first, count);
    }
    if (!EndBackBufferDraw(view))
        return 0;
    const int h = view.m_Style.lineHeight;
    // Rows start one line height below the top, hence the + 1. With a line height of 16, first 2
    // and count 3 give the band from 48 to 96.
    const RECT band = {0, h * (first + 1), view.GetClientWidth(), h * (first + count + 1)};
    InvalidateRect(view.Window(), &band, FALSE);
    return 1;
}

bool BinDumpPainterD2D_CL::MoveArea(UINT32 sourceX, UINT32 sourceY, UINT32 destinationX, UINT32 destinationY,
                                    UINT32 width, UINT32 height)
{
    return SUCCEEDED(CopyWithinTarget(m_Target.backBuffer, D2D1::Point2U(destinationX, destinationY),
                                      D2D1::RectU(sourceX, sourceY, sourceX + width, sourceY + height)));
}

int32_t BinDumpPainterD2D_CL::ScrollLines(BinDump_CL& view, int32_t rowDelta)
{
    const int32_t rows = std::abs(rowDelta);
    // A scroll needs a valid frame to move and at least one row that stays visible; otherwise the
    // back buffer is left untouched.
    if (!view.m_HexChip || !m_TargetReady || !m_BackBufferValid || !m_Target.backBuffer || rows == 0 ||
        rows >= view.m_VisibleRows)
        return 0;
    // Example: line height 16, 30 visible rows, target height 500, delta 3. Then d is 48,
    // rowsHeight is min(500 - 16, 480) = 480, and 432 pixel lines move from y 64 to y 16; rows 27
    // to 29 are drawn anew. The inner min, and the test of rowsHeight against d, keep the unsigned
    // subtractions from wrapping in a very low window.
    const UINT32 h = static_cast<UINT32>(view.m_Style.lineHeight);
    const UINT32 d = static_cast<UINT32>(rows) * h;
    const UINT32 width = m_Target.width;
    // Only the rows move: the strip below the last whole row keeps the background.
    const UINT32 rowsHeight = std::min(m_Target.height - std::min(m_Target.height, h),
                                       static_cast<UINT32>(view.m_VisibleRows) * h);
    if (rowsHeight <= d)
        return 0;
    const UINT32 height = rowsHeight - d;
    const bool moved = rowDelta > 0 ? MoveArea(0, h + d, 0, h, width, height) : MoveArea(0, h, 0, h + d, width, height);
    if (!moved)
        return 0;
    const int32_t first = rowDelta > 0 ? view.m_VisibleRows - rows : 0;
    view.ShiftSnapshot(rowDelta, first, rows);
    m_Target.backBuffer->BeginDraw();
    {
        BinDumpRenderContextD2D_CL context(m_Target.backBuffer);
        view.RedrawScrolledRows(context, rowDelta, rows);
        view.DrawRows(context, first, rows);
    }
    // The pixels have moved by now, but a failed draw also clears m_BackBufferValid, so the next
    // paint replaces the whole frame.
    if (!EndBackBufferDraw(view))
        return 0;
    // Every row moved in the back buffer, so the whole window shows it again.
    InvalidateRect(view.Window(), nullptr, FALSE);
    return 1;
}

int32_t BinDumpPainterD2D_CL::ScrollColumns(BinDump_CL& view, int32_t pixelDelta)
{
    const int32_t dx = pixelDelta;
    const int32_t width = static_cast<int32_t>(m_Target.width);
    if (!view.m_HexChip || !m_TargetReady || !m_BackBufferValid || !m_Target.backBuffer || width <= 0 ||
        std::abs(dx) >= width)
        return 0;
    const UINT32 height = m_Target.height;
    // With a width of 800 and dx 30, 770 columns move from x 30 to x 0 and columns 770 to 799 are
    // redrawn; dx -30 moves them the other way and redraws 0 to 29. Unlike in ScrollLines, the
    // full height moves.
    const UINT32 kept = static_cast<UINT32>(width - std::abs(dx));
    const bool moved = dx >= 1 ? MoveArea(static_cast<UINT32>(dx), 0, 0, 0, kept, height)
                               : MoveArea(0, 0, static_cast<UINT32>(-dx), 0, kept, height);
    if (!moved)
        return 0;
    m_Target.backBuffer->BeginDraw();
    {
        BinDumpRenderContextD2D_CL context(m_Target.backBuffer);
        if (dx >= 1)
            view.RedrawColumns(context, width - dx, dx);
        else
            view.RedrawColumns(context, 0, -dx);
    }
    if (!EndBackBufferDraw(view))
        return 0;
    InvalidateRect(view.Window(), nullptr, FALSE);
    return 1;
}

void BinDumpPainterD2D_CL::OnPaint(BinDump_CL& view)
{
    if (!EnsureReady(view))
    {
        view.PaintGdiplus();
        return;
    }
    // Rendering may lose the target, which is why the pointers and the flag are tested again
    // below.
    if (!m_BackBufferValid)
        RenderAll(view, RENDER_KIND_FULL);
    PAINTSTRUCT paint;
    BeginPaint(view.Window(), &paint);
    ID2D1Bitmap* bitmap = nullptr;
    if (m_Target.target && m_Target.backBuffer && m_BackBufferValid && SUCCEEDED(m_Target.backBuffer->GetBitmap(&bitmap)))
    {
        ID2D1HwndRenderTarget* target = m_Target.target;
        target->BeginDraw();
        const D2D1_RECT_F area = ToDips(target, static_cast<float>(paint.rcPaint.left),
                                        static_cast<float>(paint.rcPaint.top), static_cast<float>(paint.rcPaint.right),
                                        static_cast<float>(paint.rcPaint.bottom));
        // Source and destination are the same rectangle and both targets have the same DPI, so
        // pixels are copied one to one, without blending.
        target->DrawBitmap(bitmap, &area, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, &area);
        // The caret goes on the window only. The back buffer stays free of it, so a scroll does
        // not drag an old caret along.
        DrawCaretOverlayD2D(target, view);
        const HRESULT hr = EndDraw(target);
        bitmap->Release();
        CountDrawing(hr);
        if (hr == D2D_TARGET_LOST)
        {
            ReleaseWindowTarget(&view);
            m_TargetReady = 0;
            m_BackBufferValid = 0;
            // The new target has no frame yet: render and paint once more, unless the
            // device keeps getting lost (the view then takes another painter).
            if (!HasGivenUp() && EnsureReady(view))
                InvalidateRect(view.Window(), nullptr, FALSE);
        }
    }
    else if (!m_TargetReady && !HasGivenUp())
    {
        // The target was lost while rendering: paint again on a new one.
        InvalidateRect(view.Window(), nullptr, FALSE);
    }
    // BeginPaint has already validated the window, so an InvalidateRect made since then stays
    // pending and brings another paint.
    EndPaint(view.Window(), &paint);
}

Direct2DProbeResult_ST BinDumpPainterD2D_CL::Probe(const Direct2DProbePage_ST& page)
{
    return ProbeDirect2D(page, ProbeEndDraw(), ProbeTiming());
}

void DrawCaretOverlayD2D(ID2D1RenderTarget* target, BinDump_CL& view)
{
    if (!target || !view.m_Style.caretVisible || !view.IsCaretRowVisible())
        return;
    BinDumpColor_ST color = BinDumpColor_ST::FromArgb(view.m_Style.GetBrushColor(DUMP_BRUSH_CARET));
    const BinDumpColor_ST back = BinDumpColor_ST::FromArgb(view.m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK));
    // A caret of nearly the background's colour would vanish: take white or black instead.
    if (std::abs(color.r - back.r) + std::abs(color.g - back.g) + std::abs(color.b - back.b) < 24)
    {
        // Example: a caret of 10,10,10 on a background of 17,17,17 differs by 21, which is under
        // 24. The luminance is 17, so the caret turns white; above 128 it would turn black.
        const int luminance = (299 * back.r + 587 * back.g + 114 * back.b) / 1000;
        const uint8_t v = luminance <= 128 ? 255 : 0;
        color = {v, v, v, 255};
    }
    // The alpha of 140 / 255, about 0.55, lets the characters under the caret show through.
    ID2D1SolidColorBrush* brush = nullptr;
    if (FAILED(target->CreateSolidColorBrush(D2D1::ColorF(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                                                          140.0f / 255.0f),
                                             &brush)))
        return;
    for (const BinDumpModel_CL::CellRect_ST& rect : {view.m_HexCaretRect, view.m_TextCaretRect})
        target->FillRectangle(ToDips(target, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height), brush);
    brush->Release();
}
