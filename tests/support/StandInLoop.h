#pragma once
// The message loop of a helper program that stands in for another program in a test.
#include <windows.h>

// Dispatches the thread's messages until the quit event is set, WM_QUIT arrives, or a
// minute passes with neither; true when it was WM_QUIT.
inline bool ServeMessagesUntil(HANDLE quit)
{
    for (;;)
    {
        DWORD wait = MsgWaitForMultipleObjects(1, &quit, FALSE, 60000, QS_ALLINPUT);
        if (wait != WAIT_OBJECT_0 + 1)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
                return true;
            DispatchMessageW(&msg);
        }
    }
}
