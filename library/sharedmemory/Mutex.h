#pragma once
// Owner of one named mutex shared between processes. It locks nothing by itself:
// users wait on MutexHandle() (or hold a Lock_CL) and release it.
#include <windows.h>

// Held by every program of the suite while it runs; it only marks that one is running.
#define SUITE_MUTEX_NAME L"Corvelnaut-Suite-Running"

class Mutex_CL
{
public:
    Mutex_CL() = default;
    virtual ~Mutex_CL();
    Mutex_CL(const Mutex_CL&) = delete;
    Mutex_CL& operator=(const Mutex_CL&) = delete;

    // Creates the named mutex, not initially owned, or opens it when it exists already.
    // Gives up a handle held before. True when a handle results.
    bool Create(const wchar_t* name);
    // Opens an existing named mutex with full access. Gives up a handle held before.
    bool Open(const wchar_t* name);

    HANDLE MutexHandle() const { return m_hMutex; }

    // Holds the mutex for one scope. A mutex left abandoned by a process that died
    // holding it is owned all the same.
    class Lock_CL
    {
    public:
        explicit Lock_CL(const Mutex_CL& mutex, DWORD timeoutMs = INFINITE);
        ~Lock_CL();
        Lock_CL(const Lock_CL&) = delete;
        Lock_CL& operator=(const Lock_CL&) = delete;
        bool Owns() const { return m_hOwned != nullptr; }

    private:
        HANDLE m_hOwned = nullptr;
    };

private:
    void GiveUp();

    HANDLE m_hMutex = nullptr;
};
