#pragma once
// An up-down control with the window it drives.
#include "library/controls/ControlBase.h"

class Spin_CL : public ControlBase_CL
{
public:
    Spin_CL() : ControlBase_CL(KIND_SPIN), m_buddy(nullptr) {}

    HWND Buddy() const { return m_buddy; }
    void SetBuddy(HWND buddy) { m_buddy = buddy; }

private:
    HWND m_buddy;
};
