/*
 * Creates the section at most once, unguarded: Init must return before other threads Enter.
 */
#include "grep/scan/CriticalSection.h"

CriticalSection_CL::~CriticalSection_CL()
{
    if (m_initialised)
        DeleteCriticalSection(&m_section);
}

void CriticalSection_CL::Init()
{
    if (m_initialised)
        return;
    InitializeCriticalSection(&m_section);
    m_initialised = true;
}
