/*
 * Runs the main dialog with accelerators hooked in, then empties the thread's queue in search of
 * the exit code.
 */
#include "library/windows/DialogProgram.h"

#include "library/windows/DialogAccelerators.h"
#include "library/windows/SubClassDialogBase.h"

int RunMainDialog(HINSTANCE instance, int acceleratorsId, SubClassDialogBase_CL& mainDialog)
{
    {
        // Declared before the accelerators, which hold its address, so that it outlives them and
        // their hook.
        HWND dialog = nullptr;
        DialogAccelerators_CL accelerators(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(acceleratorsId)), &dialog);
        mainDialog.SetPublishSlot(&dialog);
        mainDialog.DoModal(0, 0, nullptr);
        mainDialog.SetPublishSlot(nullptr);
    }
    // Closing the dialog posted the quit message; its code is the program's.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            return static_cast<int>(msg.wParam);
    }
    return 0;
}
