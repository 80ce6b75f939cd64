#include "editor/app/compare/ComparePartner.h"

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
