#pragma once
// A progress bar ("msctls_progress32").
#include "library/controls/ControlBase.h"

class ProgressBar_CL : public ControlBase_CL
{
public:
    ProgressBar_CL() : ControlBase_CL(KIND_PROGRESSBAR) {}
};
