#include "library/threads/EasyThreadBase.h"

#include <process.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "library/log/LogFile.h"
#include "library/threads/DispatchingWait.h"

EasyThreadBase_CL::EasyThreadBase_CL()
    : m_thread(nullptr), m_threadId(0), m_startEvent(nullptr), m_cancel(0), m_running(0), m_argument1(0),
      m_argument2(0)
{
}

EasyThreadBase_CL::~EasyThreadBase_CL()
{
    if (m_thread || m_startEvent)
        EasyThreadBase_CL::Join();
}

bool EasyThreadBase_CL::Start(UINT_PTR argument1, UINT_PTR argument2)
{
    // One object runs one thread at a time: an earlier one is waited for, not leaked.
    if (m_thread)
        Join();
    m_argument1 = argument1;
    m_argument2 = argument2;
    m_running.store(1);
    m_cancel.store(0);
    if (!m_startEvent)
        m_startEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!m_startEvent)
    {
        m_running.store(0);
        return false;
    }
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &EasyThreadBase_CL::ThreadProc, this, 0,
                                                       &m_threadId));
    if (!m_thread)
    {
        WriteLog(g_LogFile, L"_beginthreadex失敗 errno = %d", errno);
        m_running.store(0);
        return false;
    }
    WaitForSingleObject(m_startEvent, INFINITE);
    return true;
}

void EasyThreadBase_CL::Join()
{
    if (m_thread)
    {
        // A job may be sending a progress message to this thread at this moment: answer sent
        // messages while waiting (posted ones stay queued), or both threads would wait forever.
        while (MsgWaitForMultipleObjects(1, &m_thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1)
        {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_startEvent)
    {
        CloseHandle(m_startEvent);
        m_startEvent = nullptr;
    }
}

void EasyThreadBase_CL::JoinDispatching()
{
    // After a quit message only sent messages are served, as Join does.
    if (m_thread)
        DispatchingWait_CL::ForObject(m_thread);
    Join();
}

unsigned __stdcall EasyThreadBase_CL::ThreadProc(void* argument)
{
    auto* self = static_cast<EasyThreadBase_CL*>(argument);
    self->m_running.store(1);
    srand(static_cast<unsigned>(time(nullptr)));
    MSG message;
    PeekMessageW(&message, nullptr, TM_FIRST, TM_LAST, PM_NOREMOVE);
    SetEvent(self->m_startEvent);
    // An exception unwinding out of a thread procedure ends the process; jobs report their
    // own failures, this only keeps a forgotten one from taking the program down.
    try
    {
        self->Run(self->m_argument1, self->m_argument2);
    }
    catch (...)
    {
        WriteLog(g_LogFile, L"ワーカースレッドで例外が発生しました。");
    }
    try
    {
        self->OnExit(self->m_cancel.load(std::memory_order_relaxed));
    }
    catch (...)
    {
        WriteLog(g_LogFile, L"ワーカースレッドで例外が発生しました。");
    }
    self->m_running.store(0);
    return 0;
}
