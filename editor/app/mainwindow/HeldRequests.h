#pragma once
// Requests that reach the editor while a job, or the compare partner's difference search,
// uses the document: a close, a command from the menu, an accelerator, the toolbar, the
// compare bar or another program, dropped files. None of them may run then (each could close
// the document, change it or start a second job under the worker), so they wait here in
// arrival order and are posted to their windows again once the document is free; each then
// runs as if it had just arrived, and waits again if the document is in use again by then.
// A close that comes while a dialog stands over the main window waits here for it too.
#include <windows.h>

#include <vector>

class HeldRequests_CL
{
public:
    HeldRequests_CL() = default;
    HeldRequests_CL(const HeldRequests_CL&) = delete;
    HeldRequests_CL& operator=(const HeldRequests_CL&) = delete;
    // Lets go of the dropped files still kept.
    ~HeldRequests_CL();

    // Keeps the message for the window. A close of a window whose close already waits is
    // the same request and is kept once.
    void Hold(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
    bool IsEmpty() const { return m_requests.empty(); }
    // A close of the window waits.
    bool HoldsClose(HWND target) const;
    // Posts every kept message to its window again, in arrival order, and forgets them.
    void PostAgain();
    // Forgets them all (their windows are going).
    void Discard();

private:
    struct Request_ST
    {
        HWND target;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // A drop that will not be handled is finished here: the shell's memory is ours to free.
    static void Abandon(const Request_ST& request);

    std::vector<Request_ST> m_requests;
};
