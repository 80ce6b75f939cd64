#include "library/sharedmemory/Mutex.h"

Mutex_CL::~Mutex_CL()
{
    GiveUp();
}

// Releasing first means an owner destroyed while holding the lock does not leave the
// mutex abandoned for the other processes; it is harmless when this thread is not the owner.
void Mutex_CL::GiveUp()
{
    if (m_hMutex)
    {
        ReleaseMutex(m_hMutex);
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
}

bool Mutex_CL::Create(const wchar_t* name)
{
    GiveUp();
    m_hMutex = CreateMutexW(nullptr, FALSE, name);
    return m_hMutex != nullptr;
}

bool Mutex_CL::Open(const wchar_t* name)
{
    GiveUp();
    m_hMutex = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name);
    return m_hMutex != nullptr;
}

Mutex_CL::Lock_CL::Lock_CL(const Mutex_CL& mutex, DWORD timeoutMs)
{
    HANDLE h = mutex.MutexHandle();
    if (!h)
        return;
    DWORD wait = WaitForSingleObject(h, timeoutMs);
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
        m_hOwned = h;
}

Mutex_CL::Lock_CL::~Lock_CL()
{
    if (m_hOwned)
        ReleaseMutex(m_hOwned);
}
