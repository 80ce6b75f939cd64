#pragma once
// A track bar ("msctls_trackbar32").
#include "library/controls/ControlBase.h"

class TrackBar_CL : public ControlBase_CL
{
public:
    TrackBar_CL() : ControlBase_CL(KIND_TRACKBAR) {}
};
