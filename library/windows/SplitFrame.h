#pragma once
// The root of a split tree together with the frame window it lives in: the frame window
// hands it its messages; it shows the sizing cursor over a bar, draws a tracking line
// while the bar is dragged and, on release, posts UM_SPLIT_MOVED to the frame window,
// which applies the new position with ApplyDrag.
#include <windows.h>

#include <memory>
#include <vector>

#include "library/windows/Split.h"

// Posted to the frame window when a drag ends: wParam = the dragged node's type,
// lParam = the bar's new offset from the node's left (odd types) or top (even types) edge.
constexpr UINT UM_SPLIT_MOVED = 0x3724;

class SplitFrame_CL : public Split_CL
{
public:
    SplitFrame_CL(int32_t type, int32_t position, int32_t barWidth);
    ~SplitFrame_CL() override;

    // Called by the frame window with each of its messages; the answer is 1 for a mouse
    // move over a bar (cursor set), else 0.
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // A further node owned by the frame, for SetFirstChild/SetSecondChild.
    Split_CL* AddNode(int32_t type, int32_t position, int32_t barWidth);
    // Stores the frame rectangle and lays the tree out in it.
    void SetFrameRect(const RECT& rect);
    // Moves every pane to its rectangle at once and shows it.
    void ApplyLayout();
    // Moves the panes to their rectangles in one deferred step, each with its own flags,
    // placed after insertAfter in the z-order (null: SWP_NOZORDER).
    static void MovePanes(const std::vector<SplitPane_ST>& panes, HWND insertAfter);
    // On UM_SPLIT_MOVED: the node dragged last takes the offset, the tree is laid out in
    // the frame rectangle and applied. The type travels with the message only for the
    // frame window's information.
    void ApplyDrag(int32_t offset, int32_t type);
    // Erases the tracking line and, unless eraseOnly, draws it for node at x or y
    // (kept SM_CXMINTRACK / SM_CYMINTRACK pixels from the node's edges).
    void DrawDragLine(Split_CL* node, int x, int y, bool eraseOnly);

    HWND FrameWindow() const { return m_frameWindow; }
    const RECT& FrameRect() const { return m_frameRect; }
    bool IsDragging() const { return m_dragging != nullptr; }

private:
    void BeginDrag(Split_CL* node);
    // Erases the line and restores the clipping styles; the capture is released unless
    // it is already lost.
    void EndDrag(bool releaseCapture);

    HWND m_frameWindow = nullptr;
    RECT m_frameRect = {0, 0, 0, 0};
    std::vector<std::unique_ptr<Split_CL>> m_nodes;
    Split_CL* m_dragging = nullptr;
    Split_CL* m_lastDragged = nullptr;
    // x1 = -1 while no line is drawn.
    int m_lineX1 = -1;
    int m_lineY1 = 0;
    int m_lineX2 = 0;
    int m_lineY2 = 0;
    // Whether the line was drawn during the drag that runs: a click on the bar without a
    // move leaves the bar where it is.
    bool m_movedDuringDrag = false;
};
