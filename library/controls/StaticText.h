#pragma once
// A static text ("Static"); a text of one ideographic space is a spacer when stacked.
#include "library/controls/ControlBase.h"

class StaticText_CL : public ControlBase_CL
{
public:
    StaticText_CL() : ControlBase_CL(KIND_STATIC) {}
};
