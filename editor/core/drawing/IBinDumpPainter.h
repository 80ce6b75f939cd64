#pragma once
// The strategy that owns the surface the dump view renders into and decides how a frame
// reaches the window: GDI+ (a back buffer bitmap copied on paint) or Direct2D (a window
// target with an off-screen back buffer). The view passes itself to every operation.
#include <cstdint>

class BinDump_CL;

// What the view's Render draws (the same numbers the painters pass on).
enum : int32_t
{
    RENDER_KIND_FULL = 0,     // background and all rows: after a size change or a stale buffer
    RENDER_KIND_ROWS = 1,     // all rows: after a scroll that was not blitted
    RENDER_KIND_COMMAND = 2,  // after a command: header, text column and rows
};

class IBinDumpPainter
{
public:
    virtual ~IBinDumpPainter() = default;
    virtual int32_t IsDirect2D() const = 0;
    // The window target exists (always 0 for GDI+, which needs none).
    virtual int32_t IsReady() const = 0;
    virtual void OnPaint(BinDump_CL& view) = 0;
    virtual void OnSize(BinDump_CL& view, int width, int height) = 0;
    virtual void ReleaseTargets(BinDump_CL& view) = 0;
    virtual void RecreateTargets(BinDump_CL& view, float dpiX, float dpiY) = 0;
    virtual void RenderAll(BinDump_CL& view, int32_t kind) = 0;
    // Whether the back buffer holds the last frame.
    virtual int32_t IsBackBufferValid(BinDump_CL&) { return 1; }
    // Renders screen rows [first, first + count) into the back buffer; 0 when it could not.
    virtual int32_t RedrawLines(BinDump_CL&, int32_t first, int32_t count) { return 0; }
    // Moves the back buffer by rows (positive: the content moves up) and renders only the
    // exposed rows; 0 when the view must render in full.
    virtual int32_t ScrollLines(BinDump_CL&, int32_t rowDelta) { return 0; }
    // The same sideways, by pixels.
    virtual int32_t ScrollColumns(BinDump_CL&, int32_t pixelDelta) { return 0; }
    // 1 once the painter cannot draw any more (its target stays lost): the view must take
    // another one.
    virtual int32_t HasGivenUp() const { return 0; }
};
