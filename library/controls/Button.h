/*
 * Passes the button kind to ControlBase_CL and adds nothing more.
 */
#pragma once
// A push button.
#include "library/controls/ControlBase.h"

class Button_CL : public ControlBase_CL
{
public:
    Button_CL() : ControlBase_CL(KIND_BUTTON) {}
};
