#pragma once
// A critical section that may be initialised late (the worker thread initialises its own)
// and is deleted only when it was initialised.
#include <windows.h>

class CriticalSection_CL
{
public:
    CriticalSection_CL() = default;
    CriticalSection_CL(const CriticalSection_CL&) = delete;
    CriticalSection_CL& operator=(const CriticalSection_CL&) = delete;
    virtual ~CriticalSection_CL();

    // Initialises the section once; later calls do nothing.
    void Init();
    bool IsInitialised() const { return m_initialised; }
    void Enter() { EnterCriticalSection(&m_section); }
    void Leave() { LeaveCriticalSection(&m_section); }

    // Holds the section for one scope.
    class Lock
    {
    public:
        explicit Lock(CriticalSection_CL& section) : m_section(section) { m_section.Enter(); }
        ~Lock() { m_section.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CriticalSection_CL& m_section;
    };

private:
    bool m_initialised = false;
    CRITICAL_SECTION m_section{};
};
