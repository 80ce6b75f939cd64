#pragma once
// The Direct2D painter: a window render target with a compatible off-screen back buffer
// that holds the last frame. A paint copies the back buffer to the window and adds the
// caret; a target lost by the device is released and made again on the next operation,
// never drawn into after the loss.
#include "editor/core/drawing/Direct2DHeaders.h"
#include "editor/core/drawing/Direct2DProbe.h"
#include "editor/core/drawing/IBinDumpPainter.h"

class BinDumpPainterD2D_CL : public IBinDumpPainter
{
public:
    struct WindowTarget_ST
    {
        HWND window = nullptr;
        UINT32 width = 0;
        UINT32 height = 0;
        ID2D1HwndRenderTarget* target = nullptr;
        ID2D1BitmapRenderTarget* backBuffer = nullptr;
        int32_t ready = 0;
    };

    BinDumpPainterD2D_CL() = default;
    ~BinDumpPainterD2D_CL() override;
    BinDumpPainterD2D_CL(const BinDumpPainterD2D_CL&) = delete;
    BinDumpPainterD2D_CL& operator=(const BinDumpPainterD2D_CL&) = delete;

    int32_t IsDirect2D() const override { return 1; }
    int32_t IsReady() const override { return m_TargetReady; }
    void OnPaint(BinDump_CL& view) override;
    void OnSize(BinDump_CL& view, int width, int height) override;
    void ReleaseTargets(BinDump_CL& view) override;
    void RecreateTargets(BinDump_CL& view, float dpiX, float dpiY) override;
    void RenderAll(BinDump_CL& view, int32_t kind) override;
    int32_t IsBackBufferValid(BinDump_CL&) override { return m_BackBufferValid; }
    int32_t RedrawLines(BinDump_CL& view, int32_t first, int32_t count) override;
    int32_t ScrollLines(BinDump_CL& view, int32_t rowDelta) override;
    int32_t ScrollColumns(BinDump_CL& view, int32_t pixelDelta) override;
    int32_t HasGivenUp() const override { return m_FailuresInARow >= FAILURES_BEFORE_GIVING_UP ? 1 : 0; }

    // Draws a probe page through Direct2D (see ProbeDirect2D).
    Direct2DProbeResult_ST Probe(const Direct2DProbePage_ST& page);

    // Targets lost or not made this many times without one drawing in between: the device
    // will not come back.
    static constexpr int32_t FAILURES_BEFORE_GIVING_UP = 3;

    // Makes (or resizes) the window target and its back buffer for the window's pixel size.
    HRESULT EnsureWindowTarget(HWND window, UINT32 width, UINT32 height);
    const WindowTarget_ST& GetWindowTarget() const { return m_Target; }

protected:
    // Ends drawing on a target; the device's answer (tests make it report a lost target).
    virtual HRESULT EndDraw(ID2D1RenderTarget* target);
    // How the probe ends its drawings: none, the device's answer (tests answer otherwise).
    // The probe may outlive the painter, so what this gives holds nothing of it.
    virtual EndDrawFunction ProbeEndDraw() const { return nullptr; }
    // How the probe is timed: the performance counter and the shipped wait (tests give a
    // clock of their own and a longer wait).
    virtual Direct2DProbeTiming_ST ProbeTiming() const { return Direct2DProbeTiming_ST(); }

private:
    bool EnsureReady(BinDump_CL& view);
    // Counts a drawing that failed for want of a target, or one that reached it.
    void CountDrawing(HRESULT hr) { m_FailuresInARow = SUCCEEDED(hr) ? 0 : m_FailuresInARow + 1; }
    // Releases both targets; the view drops what it made on them.
    void ReleaseWindowTarget(BinDump_CL* view);
    // Ends drawing on the back buffer; a lost target is released with both flags cleared.
    bool EndBackBufferDraw(BinDump_CL& view);
    // Copies a rectangle of the back buffer onto itself.
    bool MoveArea(UINT32 sourceX, UINT32 sourceY, UINT32 destinationX, UINT32 destinationY, UINT32 width,
                  UINT32 height);

    WindowTarget_ST m_Target;
    int32_t m_TargetReady = 0;
    int32_t m_BackBufferValid = 0;
    int32_t m_FailuresInARow = 0;
};

// Fills the caret rectangles over what the window target shows.
void DrawCaretOverlayD2D(ID2D1RenderTarget* target, BinDump_CL& view);
