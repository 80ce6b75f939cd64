#include "editor/app/mainwindow/HeldRequests.h"

#include <shellapi.h>

HeldRequests_CL::~HeldRequests_CL()
{
    Discard();
}

void HeldRequests_CL::Hold(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE && HoldsClose(target))
        return;
    m_requests.push_back({target, message, wParam, lParam});
}

bool HeldRequests_CL::HoldsClose(HWND target) const
{
    for (const Request_ST& kept : m_requests)
    {
        if (kept.message == WM_CLOSE && kept.target == target)
            return true;
    }
    return false;
}

void HeldRequests_CL::PostAgain()
{
    std::vector<Request_ST> requests;
    requests.swap(m_requests);
    for (const Request_ST& request : requests)
    {
        if (!PostMessageW(request.target, request.message, request.wParam, request.lParam))
            Abandon(request);
    }
}

void HeldRequests_CL::Discard()
{
    for (const Request_ST& request : m_requests)
        Abandon(request);
    m_requests.clear();
}

void HeldRequests_CL::Abandon(const Request_ST& request)
{
    if (request.message == WM_DROPFILES)
        DragFinish(reinterpret_cast<HDROP>(request.wParam));
}
