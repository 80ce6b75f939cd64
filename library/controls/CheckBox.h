#pragma once
// An auto check box.
#include "library/controls/ControlBase.h"

class CheckBox_CL : public ControlBase_CL
{
public:
    CheckBox_CL() : ControlBase_CL(KIND_CHECKBOX) {}
};
