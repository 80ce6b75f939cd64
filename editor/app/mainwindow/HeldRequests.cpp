/*
 * Keeps messages and calls in one deque, added at the back and taken from the front. Running an
 * entry invokes its call or sends its message; a message whose window is gone is abandoned
 * instead. Whatever is discarded is abandoned too, so a drop handle is finished here only if its
 * message was never sent.
 */
#include "editor/app/mainwindow/HeldRequests.h"

#include <shellapi.h>

#include <utility>

HeldRequests_CL::~HeldRequests_CL()
{
    Discard();
}

void HeldRequests_CL::Hold(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE && HoldsClose(target))
        return;
    m_requests.push_back({target, message, wParam, lParam, nullptr});
}

void HeldRequests_CL::HoldCall(std::function<void()> call)
{
    m_requests.push_back({nullptr, 0, 0, 0, std::move(call)});
}

size_t HeldRequests_CL::CallCount() const
{
    size_t count = 0;
    for (const Request_ST& kept : m_requests)
    {
        if (kept.call)
            ++count;
    }
    return count;
}

bool HeldRequests_CL::HoldsClose(HWND target) const
{
    for (const Request_ST& kept : m_requests)
    {
        // Calls are stored with message 0 and a null target, so they never match.
        if (kept.message == WM_CLOSE && kept.target == target)
            return true;
    }
    return false;
}

bool HeldRequests_CL::RunOldest()
{
    if (m_requests.empty())
        return false;
    // Out of the queue before it runs: what it runs may hold new requests, or discard them all.
    Request_ST request = std::move(m_requests.front());
    m_requests.pop_front();
    if (request.call)
        request.call();
    else if (IsWindow(request.target))
        SendMessageW(request.target, request.message, request.wParam, request.lParam);
    else
        Abandon(request);
    return true;
}

void HeldRequests_CL::Discard()
{
    // Swapped out first, so the queue is already empty while the entries are let go.
    std::deque<Request_ST> requests;
    requests.swap(m_requests);
    for (const Request_ST& request : requests)
        Abandon(request);
}

void HeldRequests_CL::Abandon(const Request_ST& request)
{
    if (request.message == WM_DROPFILES)
        DragFinish(reinterpret_cast<HDROP>(request.wParam));
}
