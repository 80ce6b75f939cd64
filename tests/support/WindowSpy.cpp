/*
 * Installs two hooks on the current thread and records what they see: window creations in one
 * list, sent messages in another. The hook procedures reach the living spy through g_spy, and the
 * query methods search the lists afterwards. Construct it before the windows of interest are made,
 * on the thread that makes them.
 */
#include "tests/support/WindowSpy.h"

#include "tests/support/WindowTestHelpers.h"

namespace
{
// Hooks carry no context; one spy watches at a time (on the test thread).
WindowSpy* g_spy = nullptr;
}

WindowSpy::WindowSpy() : m_cbt(nullptr), m_call(nullptr)
{
    // Set before the hooks go in, so that the first call already finds the spy.
    g_spy = this;
    m_cbt = SetWindowsHookExW(WH_CBT, &WindowSpy::OnCbt, nullptr, GetCurrentThreadId());
    m_call = SetWindowsHookExW(WH_CALLWNDPROC, &WindowSpy::OnCall, nullptr, GetCurrentThreadId());
}

WindowSpy::~WindowSpy()
{
    if (m_call)
        UnhookWindowsHookEx(m_call);
    if (m_cbt)
        UnhookWindowsHookEx(m_cbt);
    g_spy = nullptr;
}

LRESULT CALLBACK WindowSpy::OnCbt(int code, WPARAM wParam, LPARAM lParam)
{
    // This code arrives before the window gets WM_NCCREATE, so the arguments are still those of
    // the caller. A creation that fails later still leaves its record.
    if (code == HCBT_CREATEWND && g_spy)
    {
        auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        HWND window = reinterpret_cast<HWND>(wParam);
        // The name may be null or a resource ordinal instead of a string pointer; both are
        // recorded as empty text, since reading an ordinal as a pointer would crash.
        Creation record = {window,
                           ClassNameOf(window),
                           create->lpszName && !IS_INTRESOURCE(create->lpszName) ? create->lpszName : L"",
                           static_cast<DWORD>(create->style),
                           create->dwExStyle,
                           create->x,
                           create->y,
                           create->cx,
                           create->cy,
                           create->hwndParent,
                           reinterpret_cast<UINT_PTR>(create->hMenu),
                           create->lpCreateParams};
        g_spy->m_created.push_back(record);
    }
    // The result must be passed on: a nonzero answer to HCBT_CREATEWND would prevent the window.
    // The first argument is ignored by the system.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WindowSpy::OnCall(int code, WPARAM wParam, LPARAM lParam)
{
    // This hook sees messages that are sent; posted ones taken from the queue and dispatched do
    // not pass through it.
    if (code == HC_ACTION && g_spy)
    {
        auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
        g_spy->m_sent.push_back({sent->hwnd, sent->message, sent->wParam, sent->lParam});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The pointer leads into m_created, so another window creation may invalidate it; copy the record
// if it must last.
const WindowSpy::Creation* WindowSpy::CreationOf(HWND window) const
{
    // The latest record: a handle may be reused after a window is destroyed.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
        if (it->window == window)
            return &*it;
    return nullptr;
}

std::vector<WindowSpy::Sent> WindowSpy::SentTo(HWND window, UINT message) const
{
    std::vector<Sent> found;
    for (const Sent& sent : m_sent)
        if (sent.window == window && sent.message == message)
            found.push_back(sent);
    return found;
}

std::vector<UINT> WindowSpy::MessagesOf(HWND window) const
{
    std::vector<UINT> found;
    for (const Sent& sent : m_sent)
        if (sent.window == window)
            found.push_back(sent.message);
    return found;
}
