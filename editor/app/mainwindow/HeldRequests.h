#pragma once
// The one queue of the requests that reached the editor while its document gate was closed
// (see DocumentGate_CL): closes, commands, dropped files, jumps and the frames of other
// programs, in arrival order. Each runs again once, as if it had just arrived: a message is
// sent to its window again, a frame is handed to its dispatcher again.
#include <windows.h>

#include <deque>
#include <functional>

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
    // Keeps a call (a frame that cannot be posted again, its data lives only while it is sent).
    void HoldCall(std::function<void()> call);
    bool IsEmpty() const { return m_requests.empty(); }
    size_t CallCount() const;
    // A close of the window waits.
    bool HoldsClose(HWND target) const;
    // Takes the oldest request out and runs it; false when none was kept.
    bool RunOldest();
    // Forgets them all (their windows are going, or the session has ended).
    void Discard();

private:
    struct Request_ST
    {
        HWND target;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::function<void()> call;  // set: a call instead of a message
    };
    // A drop that will not be handled is finished here: the shell's memory is ours to free.
    static void Abandon(const Request_ST& request);

    std::deque<Request_ST> m_requests;
};
