#pragma once
// Base of a worker thread that runs one job: Start returns once the thread exists and has
// its message queue; the derived class supplies the job (Run) and what follows it (OnExit).
// The cancel flag is written by the user-interface thread and polled by the job.
#include <windows.h>

#include <atomic>
#include <cstdint>

class EasyThreadBase_CL
{
public:
    // The range peeked at to give the thread its message queue.
    static constexpr UINT TM_FIRST = 0x4C8;
    static constexpr UINT TM_LAST = 0x14C8;

    EasyThreadBase_CL();
    EasyThreadBase_CL(const EasyThreadBase_CL&) = delete;
    EasyThreadBase_CL& operator=(const EasyThreadBase_CL&) = delete;
    // Waits for the thread. A derived class whose Run uses its own members joins in its own
    // destructor, before they go.
    virtual ~EasyThreadBase_CL();
    // Clears the cancel flag and starts the thread with the two arguments; returns once it
    // runs. False (and nothing to wait for) when the thread cannot be created.
    virtual bool Start(UINT_PTR argument1, UINT_PTR argument2);
    // Waits for the thread and lets go of its handle and the start event.
    virtual void Join();
    // Join, but every message of the calling thread is dispatched while the thread runs: for a
    // caller inside a message handler, whose wait would otherwise stop the windows of the job
    // (its progress dialog) from being drawn or cancelled.
    void JoinDispatching();
    // The job, on the worker thread.
    virtual void Run(UINT_PTR argument1, UINT_PTR argument2) = 0;
    // After the job, on the worker thread, with the cancel flag.
    virtual void OnExit(int32_t cancelled) = 0;

    void Cancel() { m_cancel.store(1, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_cancel.load(std::memory_order_relaxed) != 0; }
    bool IsRunning() const { return m_running.load() != 0; }
    DWORD ThreadId() const { return m_threadId; }

private:
    static unsigned __stdcall ThreadProc(void* self);

    HANDLE m_thread;
    unsigned m_threadId;
    HANDLE m_startEvent;
    std::atomic<int32_t> m_cancel;
    std::atomic<int32_t> m_running;
    UINT_PTR m_argument1;
    UINT_PTR m_argument2;
};
