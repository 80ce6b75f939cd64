#pragma once
// The editor's registry connection, held by the application state from start to exit.
#include "editor/app/registry/SharedMemoryManager.h"

class SharedMemoryManager2_CL : public SharedMemoryManager_CL
{
public:
    using SharedMemoryManager_CL::SharedMemoryManager_CL;
};
