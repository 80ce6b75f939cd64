#pragma once
// The end of the session as the system tells it to a program's window: WM_QUERYENDSESSION sent
// from a thread of its own, whose answer the system waits for, and WM_ENDSESSION after it.
#include <windows.h>

#include <atomic>
#include <thread>

#include "tests/support/WindowTestHelpers.h"

class SessionQuery
{
public:
    explicit SessionQuery(HWND window)
        : m_thread([this, window] {
              DWORD_PTR answer = 0;
              if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer))
                  m_answer = static_cast<LRESULT>(answer);
              m_done = true;
          })
    {
    }
    SessionQuery(const SessionQuery&) = delete;
    SessionQuery& operator=(const SessionQuery&) = delete;
    ~SessionQuery() { m_thread.join(); }

    bool Done() const { return m_done.load(); }
    bool Wait(DWORD timeoutMs) const
    {
        return PumpUntil([&] { return Done(); }, timeoutMs);
    }
    // TRUE or FALSE as the program answered; -1 when it did not answer.
    LRESULT Answer() const { return m_answer.load(); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<LRESULT> m_answer{-1};
    std::thread m_thread;
};

// Tells the window the session ends (or not) and waits until it has taken that in.
inline bool EndSession(HWND window, bool ending)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_ENDSESSION, ending ? TRUE : FALSE, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                               &ignored) != 0;
}
