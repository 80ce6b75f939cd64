#pragma once
// The modal user interface that stands on a thread: every dialog, message box and system
// dialog of the suite runs its modal loop inside a ModalUiScope_CL, so that a window can tell
// whether one of them holds its thread now. While one stands, a request that arrives through
// that loop (a posted command, a message of another program) runs on the stack of the
// dialog's caller, in the middle of what that caller is doing.
#include <windows.h>

class ModalUiScope_CL
{
public:
    ModalUiScope_CL();
    ~ModalUiScope_CL();
    ModalUiScope_CL(const ModalUiScope_CL&) = delete;
    ModalUiScope_CL& operator=(const ModalUiScope_CL&) = delete;

    // The scopes open on the calling thread.
    static int Depth();
};
