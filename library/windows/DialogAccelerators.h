#pragma once
// Translates an accelerator table for a dialog that runs modally, whose message loop the
// program does not own: a message-filter hook of the thread sees each message the dialog
// loop takes and turns matching keys into WM_COMMAND for the dialog.
#include <windows.h>

class DialogAccelerators_CL
{
public:
    // Installs the hook for the calling thread (one instance per thread at a time). The
    // dialog that receives the commands is read from target whenever a message arrives, so
    // it can be a dialog's publish slot, filled when the dialog is bound.
    DialogAccelerators_CL(HACCEL table, const HWND* target);
    ~DialogAccelerators_CL();
    DialogAccelerators_CL(const DialogAccelerators_CL&) = delete;
    DialogAccelerators_CL& operator=(const DialogAccelerators_CL&) = delete;

    bool IsInstalled() const { return m_hook != nullptr; }

private:
    static LRESULT CALLBACK FilterProc(int code, WPARAM wParam, LPARAM lParam);

    HACCEL m_table;
    const HWND* m_target;
    HHOOK m_hook;
};
