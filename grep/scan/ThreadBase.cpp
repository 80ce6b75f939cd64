/*
 * Runs one worker thread whose jobs arrive as posted thread messages and are handled one at a time
 * by OnThreadMessage. Start waits on an event until the worker has its queue; Stop posts the quit
 * message and waits without limit. The quit is seen only after the current job returns, so
 * SetCancel is what shortens the wait for a job that polls the flag.
 */
#include "grep/scan/ThreadBase.h"

#include <process.h>

ThreadBase_CL::~ThreadBase_CL()
{
    Stop();
}

bool ThreadBase_CL::Start()
{
    // A start-once thread is left as it is; otherwise the old thread is ended and a fresh one
    // begins with the cancel flag cleared.
    if (m_startOnce && m_ready)
        return m_thread != nullptr;
    Stop();
    m_cancel.store(0);
    m_ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!m_ready)
        return false;
    unsigned id = 0;
    uintptr_t thread = _beginthreadex(nullptr, 0, &ThreadBase_CL::ThreadProc, this, 0, &id);
    if (thread == 0)
        return false;
    m_thread = reinterpret_cast<HANDLE>(thread);
    m_threadId = id;
    WaitForSingleObject(m_ready, INFINITE);
    return true;
}

void ThreadBase_CL::Stop()
{
    if (m_thread)
    {
        PostThreadMessageW(m_threadId, TM_THREAD_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
        m_threadId = 0;
    }
    if (m_ready)
    {
        CloseHandle(m_ready);
        m_ready = nullptr;
    }
}

void ThreadBase_CL::Wake()
{
    PostToThread(TM_THREAD_WAKE, 0, 0);
}

bool ThreadBase_CL::PostToThread(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_thread && PostThreadMessageW(m_threadId, message, wParam, lParam);
}

unsigned __stdcall ThreadBase_CL::ThreadProc(void* argument)
{
    auto* self = static_cast<ThreadBase_CL*>(argument);
    self->m_section.Init();
    // Peeking creates the queue, so messages posted right after Start are not lost.
    MSG msg;
    PeekMessageW(&msg, nullptr, TM_FIRST, TM_LAST, PM_NOREMOVE);
    self->m_running.store(1);
    SetEvent(self->m_ready);
    self->MessageLoop();
    self->m_running.store(0);
    return 0;
}

void ThreadBase_CL::MessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, TM_FIRST, TM_LAST) > 0)
    {
        int answer = 1;
        try
        {
            answer = OnThreadMessage(msg.message, msg.wParam, msg.lParam);
        }
        catch (...)
        {
            // An exception leaving the thread would end the process; the job is over.
            answer = 0;
        }
        // A 0 ends the loop just for the quit message; after another message, a caught exception
        // included, the thread goes on waiting.
        if (msg.message == TM_THREAD_QUIT && answer == 0)
            break;
    }
}
