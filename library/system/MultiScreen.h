#pragma once
// The present monitors with their work areas, for checking where a saved window may go.
#include <windows.h>

#include <vector>

struct MonitorRecord_ST
{
    HMONITOR monitor = nullptr;
    HDC dc = nullptr;  // the enumeration's device context: none for the whole desktop
    MONITORINFOEXW info = {};
};

class MultiScreen_CL
{
public:
    MultiScreen_CL() = default;
    virtual ~MultiScreen_CL() = default;

    // Lists the monitors of the whole desktop again, in the system's order.
    void Refresh();

    const std::vector<MonitorRecord_ST>& GetMonitors() const { return m_monitors; }
    // The monitor flagged as primary; its monitor handle is none when no monitor was.
    const MonitorRecord_ST& GetPrimary() const { return m_primary; }

private:
    static BOOL CALLBACK EnumMonitorProc(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM self);

    MonitorRecord_ST m_primary;
    std::vector<MonitorRecord_ST> m_monitors;
};
