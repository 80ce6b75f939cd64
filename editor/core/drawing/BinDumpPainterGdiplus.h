#pragma once
// The GDI+ painter: renders into the view's back buffer bitmap, which the window's paint
// copies to the screen; scrolls by moving the back buffer. It keeps no state of its own.
#include "editor/core/drawing/IBinDumpPainter.h"

class BinDumpPainterGdiplus_CL : public IBinDumpPainter
{
public:
    int32_t IsDirect2D() const override { return 0; }
    int32_t IsReady() const override { return 0; }
    void OnPaint(BinDump_CL& view) override;
    void OnSize(BinDump_CL&, int, int) override {}
    void ReleaseTargets(BinDump_CL&) override {}
    void RecreateTargets(BinDump_CL&, float, float) override {}
    void RenderAll(BinDump_CL& view, int32_t kind) override;
    int32_t IsBackBufferValid(BinDump_CL&) override { return 1; }
    int32_t RedrawLines(BinDump_CL& view, int32_t first, int32_t count) override;
    int32_t ScrollLines(BinDump_CL& view, int32_t rowDelta) override;
    int32_t ScrollColumns(BinDump_CL& view, int32_t pixelDelta) override;
};
