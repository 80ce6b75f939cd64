/*
 * Tracks the extent a group box needs; the stored sizes only ever grow, so the order in which
 * children are included does not matter.
 */
#include "library/controls/GroupBox.h"

void GroupBox_CL::IncludeChild(const ControlBase_CL* child)
{
    if (!child || !child->Window() || !m_window)
        return;
    RECT self = RectInParent();
    RECT other = {0, 0, 0, 0};
    GetWindowRect(child->Window(), &other);
    MapWindowPoints(nullptr, GetParent(m_window), reinterpret_cast<POINT*>(&other), 2);
    // A box at x 10 and a child ending at 150 need 140.
    if (other.right - self.left > m_requiredWidth)
        m_requiredWidth = other.right - self.left;
    if (other.bottom - self.top > m_requiredHeight)
        m_requiredHeight = other.bottom - self.top;
}
