#pragma once
// An edit box, single- or multi-line.
#include "library/controls/ControlBase.h"

class Edit_CL : public ControlBase_CL
{
public:
    Edit_CL() : ControlBase_CL(KIND_EDIT) {}
};
