#include "editor/core/drawing/BinDumpPainterGdiplus.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"
#include "editor/core/view/BinDump.h"

namespace
{
// Copies a rectangle of the back buffer onto itself: its pixels moved directly where they
// can be reached, else through a temporary bitmap of the same format, so that overlapping
// areas copy correctly.
bool MoveArea(BackBuffer_CL& buffer, int sourceX, int sourceY, int destinationX, int destinationY, int width,
              int height)
{
    if (buffer.MoveArea(sourceX, sourceY, destinationX, destinationY, width, height))
        return true;
    Gdiplus::Bitmap& bitmap = *buffer.GetBitmap();
    if (width <= 0 || height <= 0)
        return true;
    Gdiplus::Bitmap area(width, height, bitmap.GetPixelFormat());
    if (area.GetLastStatus() != Gdiplus::Ok)
        return false;
    {
        Gdiplus::Graphics graphics(&area);
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        if (graphics.DrawImage(&bitmap, Gdiplus::Rect(0, 0, width, height), sourceX, sourceY, width, height,
                               Gdiplus::UnitPixel) != Gdiplus::Ok)
            return false;
    }
    Gdiplus::Graphics graphics(&bitmap);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    return graphics.DrawImage(&area, Gdiplus::Rect(destinationX, destinationY, width, height), 0, 0, width, height,
                              Gdiplus::UnitPixel) == Gdiplus::Ok;
}
}

bool BinDumpPainterGdiplus_CL::DrawInto(BackBuffer_CL& buffer,
                                        const std::function<void(IBinDumpRenderContext&)>& draw)
{
    Gdiplus::Bitmap* bitmap = buffer.GetBitmap();
    if (!bitmap)
        return false;
    if (HDC dc = buffer.GetDc())
    {
        Gdiplus::Graphics graphics(dc);
        BinDumpRenderContextGdiplus_CL context(&graphics, true, &buffer);
        draw(context);
        return true;
    }
    Gdiplus::Graphics graphics(bitmap);
    BinDumpRenderContextGdiplus_CL context(&graphics);
    draw(context);
    return true;
}

void BinDumpPainterGdiplus_CL::OnPaint(BinDump_CL& view)
{
    view.PaintGdiplus();
}

void BinDumpPainterGdiplus_CL::RenderAll(BinDump_CL& view, int32_t kind)
{
    if (view.GetPainter() && view.GetPainter()->IsDirect2D())
        return;
    DrawInto(view.GetBackBuffer(), [&](IBinDumpRenderContext& context) { view.Render(context, kind); });
}

int32_t BinDumpPainterGdiplus_CL::RedrawLines(BinDump_CL& view, int32_t first, int32_t count)
{
    Gdiplus::Bitmap* bitmap = view.GetBackBuffer().GetBitmap();
    if (count <= 0 || !bitmap)
        return 0;
    DrawInto(view.GetBackBuffer(), [&](IBinDumpRenderContext& context) { view.DrawRows(context, first, count); });
    const int h = view.m_Style.lineHeight;
    const RECT band = {0, h * (first + 1), view.GetClientWidth(), h * (first + count + 1)};
    InvalidateRect(view.Window(), &band, FALSE);
    return 1;
}

int32_t BinDumpPainterGdiplus_CL::ScrollLines(BinDump_CL& view, int32_t rowDelta)
{
    Gdiplus::Bitmap* bitmap = view.GetBackBuffer().GetBitmap();
    const int32_t rows = std::abs(rowDelta);
    if (!view.m_HexChip || !bitmap || rows == 0 || rows >= view.m_VisibleRows)
        return 0;
    const int h = view.m_Style.lineHeight;
    const int d = rows * h;
    const int width = static_cast<int>(bitmap->GetWidth());
    // Only the rows move: the strip below the last whole row keeps the background, so no
    // part of a row that is never redrawn shows there.
    const int rowsHeight = std::min(static_cast<int>(bitmap->GetHeight()) - h, view.m_VisibleRows * h);
    const int height = rowsHeight - d;
    // The window must show the frame before the move, so that its pixels can move too.
    HWND window = view.Window();
    if (window)
        UpdateWindow(window);
    // A positive delta moves the content up.
    const bool moved = rowDelta > 0 ? MoveArea(view.GetBackBuffer(), 0, h + d, 0, h, width, height)
                                    : MoveArea(view.GetBackBuffer(), 0, h, 0, h + d, width, height);
    if (!moved)
        return 0;
    if (window)
    {
        // The rows on the window move as in the back buffer; what they uncover is painted
        // once the exposed rows are drawn.
        const RECT area = {0, h, width, h + rowsHeight};
        ScrollWindowEx(window, 0, rowDelta > 0 ? -d : d, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    }
    const int32_t first = rowDelta > 0 ? view.m_VisibleRows - rows : 0;
    view.ShiftSnapshot(rowDelta, first, rows);
    DrawInto(view.GetBackBuffer(), [&](IBinDumpRenderContext& context) {
        view.RedrawScrolledRows(context, rowDelta, rows);
        view.DrawRows(context, first, rows);
    });
    return 1;
}

int32_t BinDumpPainterGdiplus_CL::ScrollColumns(BinDump_CL& view, int32_t pixelDelta)
{
    Gdiplus::Bitmap* bitmap = view.GetBackBuffer().GetBitmap();
    const int width = view.GetClientWidth();
    const int height = view.GetClientHeight();
    const int dx = pixelDelta;
    if (!view.m_HexChip || !bitmap || width <= 0 || height <= 0 || std::abs(dx) >= width)
        return 0;
    const bool moved = dx > 0 ? MoveArea(view.GetBackBuffer(), dx, 0, 0, 0, width - dx, height)
                             : MoveArea(view.GetBackBuffer(), 0, 0, -dx, 0, width + dx, height);
    if (!moved)
        return 0;
    DrawInto(view.GetBackBuffer(), [&](IBinDumpRenderContext& context) {
        if (dx > 0)
            view.RedrawColumns(context, width - dx, dx);
        else
            view.RedrawColumns(context, 0, -dx);
    });
    InvalidateRect(view.Window(), nullptr, FALSE);
    return 1;
}
