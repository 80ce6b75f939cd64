/*
 * Divides a rectangle recursively among the panes of a split tree. Layout stores each node's
 * rectangles and passes them down; CollectPanes, HitTest and the pane-size methods then work from
 * those stored results, so Layout comes first. No window is moved here: CollectPanes only lists
 * the places for its caller.
 */
#include "library/windows/Split.h"

namespace
{
void DropThickFrame(HWND window)
{
    if (!window)
        return;
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_THICKFRAME));
}

bool Holds(const RECT& rect, int x, int y)
{
    // Right and bottom are exclusive, so a point on a shared edge belongs to one rectangle only.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}
}

Split_CL::Split_CL(int32_t type, int32_t position, int32_t barWidth)
    : m_type(type), m_position(position), m_barWidth(barWidth)
{
}

void Split_CL::SetFirstPane(HWND window)
{
    DropThickFrame(window);
    m_firstPane = window;
}

void Split_CL::SetSecondPane(HWND window)
{
    DropThickFrame(window);
    m_secondPane = window;
}

int32_t Split_CL::Extent() const
{
    return IsVertical() ? m_nodeRect.right - m_nodeRect.left : m_nodeRect.bottom - m_nodeRect.top;
}

void Split_CL::Layout(const RECT& rect)
{
    m_nodeRect = rect;
    // The half is stored as the position, so later layouts keep that measure instead of halving
    // again.
    if (m_position == SPLIT_POSITION_UNSET)
        m_position = Extent() / 2;
    m_firstRect = rect;
    m_secondRect = rect;
    bool firstSide = m_firstPane || m_firstChild;
    bool secondSide = m_secondPane || m_secondChild;
    // A side with neither pane nor child leaves the whole node, bar included, to the other.
    if (firstSide && secondSide)
    {
        const int32_t p = m_position;
        const int32_t b = m_barWidth;
        switch (m_type)
        {
        case SPLIT_TOP_FIRST:
            m_firstRect.bottom = rect.top + p;
            m_secondRect.top = rect.top + p + b;
            break;
        case SPLIT_RIGHT_FIRST:
            // In a node from 0 to 800 with position 200 and bar 4, the first pane gets 600..800
            // and the second 0..596.
            m_firstRect.left = rect.right - p;
            m_secondRect.right = rect.right - p - b;
            break;
        case SPLIT_BOTTOM_FIRST:
            m_firstRect.top = rect.bottom - p;
            m_secondRect.bottom = rect.bottom - p - b;
            break;
        case SPLIT_LEFT_FIRST:
            m_firstRect.right = rect.left + p;
            m_secondRect.left = rect.left + p + b;
            break;
        default:
            break;
        }
    }
    if (m_firstChild)
        m_firstChild->Layout(m_firstRect);
    if (m_secondChild)
        m_secondChild->Layout(m_secondRect);
}

void Split_CL::CollectPanes(std::vector<SplitPane_ST>& panes) const
{
    if (m_firstPane)
        panes.push_back({m_firstPane, m_firstRect, SWP_SHOWWINDOW});
    if (m_secondPane)
        panes.push_back({m_secondPane, m_secondRect, SWP_SHOWWINDOW});
    if (m_firstChild)
        m_firstChild->CollectPanes(panes);
    if (m_secondChild)
        m_secondChild->CollectPanes(panes);
}

Split_CL* Split_CL::HitTest(int x, int y)
{
    if (m_firstChild)
    {
        if (Split_CL* hit = m_firstChild->HitTest(x, y))
            return hit;
    }
    if (m_secondChild)
    {
        if (Split_CL* hit = m_secondChild->HitTest(x, y))
            return hit;
    }
    // A point on the bar lies in neither child's rectangle and so ends here, but so does a point
    // over a pane of this node.
    return Holds(m_nodeRect, x, y) ? this : nullptr;
}

int32_t Split_CL::GetPaneSize() const
{
    if (m_type == SPLIT_RIGHT_FIRST || m_type == SPLIT_BOTTOM_FIRST)
        return Extent() - m_barWidth - m_position;
    return m_position;
}

void Split_CL::SetPaneSize(int32_t size)
{
    // For the types that measure the pane on the far side, the position is what remains
    // beyond the bar.
    if (m_type == SPLIT_RIGHT_FIRST || m_type == SPLIT_BOTTOM_FIRST)
        m_position = Extent() - m_barWidth - size;
    else
        m_position = size;
}
