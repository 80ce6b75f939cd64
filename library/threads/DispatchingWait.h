#pragma once
// A wait on the user-interface thread that keeps its windows alive: every message of the
// thread is dispatched while it waits, so that a progress dialog is drawn, shows itself after
// its delay and takes a click on its cancel button. For waits that a message sent to a window
// must make (the end of the session), where the window's modal loop cannot run meanwhile.
#include <windows.h>

#include <functional>

class DispatchingWait_CL
{
public:
    // Until the object is signalled. False when the quit message arrived first: it is posted
    // again for the outer loop, and the object is not waited for any further.
    static bool ForObject(HANDLE object);
    // Until `done` answers true, looked at after each batch of messages and at least every
    // pollMs. False when the quit message arrived first (posted again).
    static bool Until(const std::function<bool()>& done, DWORD pollMs);

private:
    // Dispatches what is queued; false at the quit message.
    static bool DispatchQueued();
};
