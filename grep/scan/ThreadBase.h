#pragma once
// The grep tool's worker-thread base: a thread with a message queue for the worker
// messages, waiting for thread messages until it is told to quit, with a cancel flag that
// the user-interface thread sets and the job polls.
#include <windows.h>

#include <atomic>

#include "grep/scan/CriticalSection.h"

// The message range of the suite's worker threads.
constexpr UINT TM_FIRST = 0x4C8;
constexpr UINT TM_LAST = 0x14C8;
constexpr UINT TM_THREAD_WAKE = 0x4C9;
constexpr UINT TM_THREAD_QUIT = 0x4CA;

class ThreadBase_CL
{
public:
    ThreadBase_CL() = default;
    ThreadBase_CL(const ThreadBase_CL&) = delete;
    ThreadBase_CL& operator=(const ThreadBase_CL&) = delete;

    // Handles one thread message on the worker. Returning 0 for TM_THREAD_QUIT ends the loop.
    virtual int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A derived class must call Stop in its own destructor: the loop calls OnThreadMessage.
    virtual ~ThreadBase_CL();
    // Starts the thread and returns once it has its message queue. False when no thread
    // could be created (nothing then waits for it).
    virtual bool Start();
    // Tells the thread to quit and waits for it.
    virtual void Stop();
    virtual void Wake();

    bool PostToThread(UINT message, WPARAM wParam, LPARAM lParam);
    void SetCancel() { m_cancel.store(1); }
    const std::atomic<int>& CancelFlag() const { return m_cancel; }
    bool IsCancelled() const { return m_cancel.load() != 0; }
    bool IsRunning() const { return m_running.load() != 0; }
    DWORD ThreadId() const { return m_threadId; }

protected:
    void SetStartOnce(bool once) { m_startOnce = once; }

private:
    static unsigned __stdcall ThreadProc(void* argument);
    void MessageLoop();

    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_ready = nullptr;
    std::atomic<int> m_cancel{0};
    std::atomic<int> m_running{0};
    CriticalSection_CL m_section;
    bool m_startOnce = false;
};
