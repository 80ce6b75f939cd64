/*
 * Decides from a shared registry record and its window whether another editor can take part in a
 * comparison, and sends to it with a time-out. The search mark sets a flag in the own record,
 * where another editor can read it through IsSearching.
 */
#include "editor/app/compare/ComparePartner.h"

#include "library/sharedmemory/Mutex.h"

DWORD ComparePartner_CL::ProcessOf(HWND window)
{
    DWORD process = 0;
    if (window && IsWindow(window))
        GetWindowThreadProcessId(window, &process);
    return process;
}

bool ComparePartner_CL::IsRunning(const InstanceRecord_ST& record)
{
    return RecordIsLive(record);
}

bool ComparePartner_CL::IsStillRunning(const InstanceRecord_ST& record, DWORD process)
{
    // ProcessOf gives 0 for a window that has gone, so without the test for 0 a recorded process
    // of 0 would match a dead window and count as running.
    return RecordInUse(record) && process != 0 && ProcessOf(RecordWindow(record)) == process;
}

bool ComparePartner_CL::AnotherIsComparing(const InstanceRegistry_ST& registry, const InstanceRecord_ST* own)
{
    for (const InstanceRecord_ST& record : registry.records)
    {
        if (&record != own && (record.flags & INSTANCE_FLAG_COMPARING) && IsRunning(record))
            return true;
    }
    return false;
}

HRESULT ComparePartner_CL::Send(WmCopyDataHelper_CL& helper, WPARAM sender, const InstanceRecord_ST& record,
                                const WmCopyDataHelper_CL::MsgBase_CL& message)
{
    return helper.SendWithTimeout(sender, RecordWindow(record), message, SEND_TIMEOUT_MS);
}

bool ComparePartner_CL::IsBusy(HRESULT sent)
{
    return sent == HRESULT_FROM_WIN32(ERROR_BUSY) || sent == HRESULT_FROM_WIN32(ERROR_TIMEOUT);
}

bool ComparePartner_CL::IsSearching(const InstanceRecord_ST& record)
{
    return (record.flags & INSTANCE_FLAG_SEARCHING) != 0;
}

ComparePartner_CL::SearchMark_CL::SearchMark_CL(const Mutex_CL& registryMutex, InstanceRecord_ST* own)
    : m_mutex(registryMutex), m_own(own)
{
    if (!m_own)
        return;
    Mutex_CL::Lock_CL lock(m_mutex);
    m_own->flags |= INSTANCE_FLAG_SEARCHING;
}

ComparePartner_CL::SearchMark_CL::~SearchMark_CL()
{
    if (!m_own)
        return;
    // Clearing one bit reads and writes the whole flags word; the lock keeps a change made under
    // the same mutex from being lost in between.
    Mutex_CL::Lock_CL lock(m_mutex);
    m_own->flags &= ~INSTANCE_FLAG_SEARCHING;
}
