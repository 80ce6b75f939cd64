#include "library/windows/ModalUi.h"

namespace
{
// Per thread: a worker's message box stands over its own job, not over the windows of the
// user-interface thread.
thread_local int t_depth = 0;
}

ModalUiScope_CL::ModalUiScope_CL()
{
    ++t_depth;
}

ModalUiScope_CL::~ModalUiScope_CL()
{
    --t_depth;
}

int ModalUiScope_CL::Depth()
{
    return t_depth;
}
