/*
 * Runs a bar drag across the frame window's messages and turns the result into pane positions. A
 * button press on a bar takes the capture and lifts the clipping styles, each move redraws an XOR
 * line, and the release posts the line's offset before the drag state is cleared. ApplyDrag then
 * resizes the node, lays out the tree again and moves the panes in one batch. m_dragging marks a
 * running drag, m_lastDragged keeps the node for the posted message, and m_lineX1 tells whether a
 * line is on screen.
 */
#include "library/windows/SplitFrame.h"

#include <windowsx.h>

#include <algorithm>

namespace
{
constexpr LONG_PTR CLIP_STYLES = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

void ChangeStyle(HWND window, LONG_PTR add, LONG_PTR remove)
{
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (style | add) & ~remove);
}
}

SplitFrame_CL::SplitFrame_CL(int32_t type, int32_t position, int32_t barWidth) : Split_CL(type, position, barWidth)
{
}

SplitFrame_CL::~SplitFrame_CL()
{
    // Released only while the frame window still holds it, so another window's capture is left
    // alone.
    if (m_dragging && m_frameWindow && GetCapture() == m_frameWindow)
        ReleaseCapture();
}

Split_CL* SplitFrame_CL::AddNode(int32_t type, int32_t position, int32_t barWidth)
{
    // Held through pointers, so addresses handed out earlier stay valid when the vector grows.
    m_nodes.push_back(std::make_unique<Split_CL>(type, position, barWidth));
    return m_nodes.back().get();
}

void SplitFrame_CL::SetFrameRect(const RECT& rect)
{
    m_frameRect = rect;
    Layout(rect);
}

void SplitFrame_CL::ApplyLayout()
{
    std::vector<SplitPane_ST> panes;
    CollectPanes(panes);
    MovePanes(panes, nullptr);
}

void SplitFrame_CL::MovePanes(const std::vector<SplitPane_ST>& panes, HWND insertAfter)
{
    if (panes.empty())
        return;
    HDWP positions = BeginDeferWindowPos(static_cast<int>(panes.size()));
    for (const SplitPane_ST& pane : panes)
    {
        if (!positions)
            break;
        // DeferWindowPos may return a different handle, so the result replaces the old one. Null
        // means the batch has failed: the loop stops, and EndDeferWindowPos must not be called.
        positions = DeferWindowPos(positions, pane.window, insertAfter, pane.rect.left, pane.rect.top,
                                   pane.rect.right - pane.rect.left, pane.rect.bottom - pane.rect.top,
                                   pane.flags | (insertAfter ? 0 : SWP_NOZORDER));
    }
    if (positions)
        EndDeferWindowPos(positions);
}

void SplitFrame_CL::ApplyDrag(int32_t offset, int32_t)
{
    // Until a drag has ended, the frame itself takes the offset as the root node.
    Split_CL* node = m_lastDragged ? m_lastDragged : this;
    // The offset was measured from the node's own edge, and so is the pane size: the bar
    // lands where it was dropped whatever the frame's top or left.
    node->SetPaneSize(offset);
    Layout(m_frameRect);
    ApplyLayout();
}

void SplitFrame_CL::DrawDragLine(Split_CL* node, int x, int y, bool eraseOnly)
{
    if (!m_frameWindow || !node)
        return;
    const RECT& area = node->NodeRect();
    const int b = node->BarWidth();
    const bool vertical = (node->Type() & 1) != 0;
    if (vertical)
    {
        const int margin = GetSystemMetrics(SM_CXMINTRACK);
        // The near limit is applied last, so it wins in a node too narrow for both. With an area
        // from 0 to 800, a bar of 6 and a margin of 100, x = 750 becomes 694; with an area from 0
        // to 150, any x becomes 100.
        x = std::max(static_cast<int>(area.left) + margin, std::min(x, static_cast<int>(area.right) - b - margin));
    }
    else
    {
        const int margin = GetSystemMetrics(SM_CYMINTRACK);
        y = std::max(static_cast<int>(area.top) + margin, std::min(y, static_cast<int>(area.bottom) - b - margin));
    }

    HDC dc = GetDC(m_frameWindow);
    if (!dc)
        return;
    HPEN pen = CreatePen(PS_SOLID, b, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int oldMix = SetROP2(dc, R2_XORPEN);
    // Drawing the same line again with XOR takes it away.
    if (m_lineX1 != -1)
    {
        MoveToEx(dc, m_lineX1, m_lineY1, nullptr);
        LineTo(dc, m_lineX2, m_lineY2);
        m_lineX1 = -1;
    }
    if (!eraseOnly)
    {
        if (vertical)
        {
            m_lineX1 = x;
            m_lineY1 = area.top;
            m_lineX2 = x;
            m_lineY2 = area.bottom;
        }
        else
        {
            m_lineX1 = area.left;
            m_lineY1 = y;
            m_lineX2 = area.right;
            m_lineY2 = y;
        }
        MoveToEx(dc, m_lineX1, m_lineY1, nullptr);
        LineTo(dc, m_lineX2, m_lineY2);
    }
    SetROP2(dc, oldMix);
    // The pen must be out of the DC before DeleteObject can free it.
    SelectObject(dc, oldPen);
    ReleaseDC(m_frameWindow, dc);
    DeleteObject(pen);
}

void SplitFrame_CL::BeginDrag(Split_CL* node)
{
    m_dragging = node;
    m_movedDuringDrag = false;
    // The capture keeps moves and the release coming when the pointer leaves the frame window.
    SetCapture(m_frameWindow);
    // The line is drawn over the panes, which the clipping styles would keep it off.
    ChangeStyle(m_frameWindow, 0, CLIP_STYLES);
}

void SplitFrame_CL::EndDrag(bool releaseCapture)
{
    DrawDragLine(m_dragging, 0, 0, true);
    // Cleared before the release, which sends WM_CAPTURECHANGED: that must not end the
    // drag a second time.
    m_dragging = nullptr;
    if (releaseCapture)
        ReleaseCapture();
    ChangeStyle(m_frameWindow, CLIP_STYLES, 0);
}

LRESULT SplitFrame_CL::WindowProc(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        m_frameWindow = window;
        ::GetClientRect(window, &m_nodeRect);
        return 0;
    case WM_SIZE:
        SetFrameRect(m_nodeRect);
        ApplyLayout();
        return 0;
    case WM_MOUSEMOVE:
    {
        // Read as signed values: captured moves left of or above the client area have negative
        // coordinates.
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        if (m_dragging)
        {
            DrawDragLine(m_dragging, x, y, false);
            m_movedDuringDrag = true;
        }
        Split_CL* node = HitTest(x, y);
        if (!node)
            return 0;
        SetCursor(LoadCursorW(nullptr, (node->Type() & 1) ? IDC_SIZEWE : IDC_SIZENS));
        return 1;
    }
    case WM_LBUTTONDOWN:
    {
        if (!m_frameWindow)
            m_frameWindow = window;
        Split_CL* node = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        if (node)
            BeginDrag(node);
        return 0;
    }
    case WM_LBUTTONUP:
    {
        if (!m_dragging)
            return 0;
        Split_CL* node = m_dragging;
        m_lastDragged = node;
        // The line must be read before EndDrag, which resets m_lineX1 to -1. With the node's left
        // edge at 200 and the line at x = 350, the offset is 150.
        if (m_movedDuringDrag && m_lineX1 != -1)
        {
            const RECT& area = node->NodeRect();
            const LPARAM offset = (node->Type() & 1) ? m_lineX1 - area.left : m_lineY1 - area.top;
            // Posted rather than sent, so it is handled after EndDrag has restored the clipping
            // styles.
            PostMessageW(m_frameWindow, UM_SPLIT_MOVED, static_cast<WPARAM>(node->Type()), offset);
        }
        EndDrag(true);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse (Alt+Tab, a message box): the release will never
        // come here, so the drag ends now and the bar stays where it was.
        if (m_dragging)
            EndDrag(false);
        return 0;
    default:
        return 0;
    }
}
