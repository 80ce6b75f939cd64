/*
 * Refresh empties the list and has the system call EnumMonitorProc once per monitor before it
 * returns. The callback gets the object through the LPARAM and fills m_monitors and m_primary.
 */
#include "library/system/MultiScreen.h"

// 40 bytes of MONITORINFO plus a device name of 32 two-byte characters.
static_assert(sizeof(MONITORINFOEXW) == 104, "monitor records carry the extended information");

void MultiScreen_CL::Refresh()
{
    m_monitors.clear();
    m_primary = MonitorRecord_ST();
    m_primary.info.cbSize = sizeof(MONITORINFOEXW);
    EnumDisplayMonitors(nullptr, nullptr, EnumMonitorProc, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK MultiScreen_CL::EnumMonitorProc(HMONITOR monitor, HDC dc, LPRECT, LPARAM self)
{
    MultiScreen_CL* screens = reinterpret_cast<MultiScreen_CL*>(self);
    MonitorRecord_ST record;
    record.monitor = monitor;
    record.dc = dc;
    // GetMonitorInfoW tells from this size that the extended record is wanted, so it must be set
    // first.
    record.info.cbSize = sizeof(MONITORINFOEXW);
    GetMonitorInfoW(monitor, &record.info);
    try
    {
        screens->m_monitors.push_back(record);
    }
    catch (...)
    {
        // No exception may unwind through the system's enumeration.
        return FALSE;
    }
    if (record.info.dwFlags == MONITORINFOF_PRIMARY)
        screens->m_primary = record;
    return TRUE;
}
