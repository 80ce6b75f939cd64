#pragma once
// A group box that learns how large it must be to hold the controls put in it.
#include "library/controls/ControlBase.h"

class GroupBox_CL : public ControlBase_CL
{
public:
    GroupBox_CL() : ControlBase_CL(KIND_GROUPBOX), m_requiredWidth(0), m_requiredHeight(0) {}

    // Grows the required size to reach the child's right and bottom edges, measured from
    // the group box's top-left corner (both in the parent's client coordinates).
    void IncludeChild(const ControlBase_CL* child);
    int RequiredWidth() const { return m_requiredWidth; }
    int RequiredHeight() const { return m_requiredHeight; }

private:
    INT32 m_requiredWidth;
    INT32 m_requiredHeight;
};
