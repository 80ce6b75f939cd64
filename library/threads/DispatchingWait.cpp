/*
 * Alternates between sleeping until something happens and emptying the thread's message queue,
 * until the awaited condition or a quit message ends the loop.
 */
#include "library/threads/DispatchingWait.h"

bool DispatchingWait_CL::ForObject(HANDLE object)
{
    for (;;)
    {
        // MWMO_INPUTAVAILABLE also wakes for messages already seen but left queued, which would
        // otherwise be slept through.
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &object, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken != WAIT_OBJECT_0 + 1)
            return true;
        if (!DispatchQueued())
            return false;
    }
}

bool DispatchingWait_CL::Until(const std::function<bool()>& done, DWORD pollMs)
{
    while (!done())
    {
        MsgWaitForMultipleObjectsEx(0, nullptr, pollMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!DispatchQueued())
            return false;
    }
    return true;
}

bool DispatchingWait_CL::DispatchQueued()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            // PM_REMOVE took the quit message out, so the outer loop would miss it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}
