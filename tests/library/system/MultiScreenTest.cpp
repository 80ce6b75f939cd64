/*
 * Compares the monitor list of MultiScreen_CL with what Windows itself reports. The list is empty
 * until Refresh fills it, so each test refreshes before it reads records. The expected values come
 * from system calls and not from constants, so the tests hold for different numbers and sizes of
 * monitors.
 */
#include "library/system/MultiScreen.h"

#include <gtest/gtest.h>

namespace
{
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(MultiScreenTest, ListsEveryMonitorOnceWithItsWorkArea)
{
    MultiScreen_CL screens;
    EXPECT_TRUE(screens.GetMonitors().empty());
    screens.Refresh();
    screens.Refresh();  // a second refresh replaces the list instead of adding to it
    const auto& monitors = screens.GetMonitors();
    ASSERT_EQ(monitors.size(), static_cast<size_t>(GetSystemMetrics(SM_CMONITORS)));
    int primaries = 0;
    for (const MonitorRecord_ST& monitor : monitors)
    {
        // The size of the extended Unicode structure: 40 bytes of MONITORINFO and a device name of
        // 32 characters of 2 bytes, 40 + 64 = 104. The plain structure would have no szDevice to
        // check below.
        EXPECT_EQ(monitor.info.cbSize, 104u);
        EXPECT_EQ(monitor.dc, nullptr);
        const RECT& area = monitor.info.rcMonitor;
        const RECT& work = monitor.info.rcWork;
        // The work area is the monitor less taskbars and docked bars, so it may equal the
        // monitor's area but not reach beyond it.
        EXPECT_TRUE(work.left >= area.left && work.top >= area.top && work.right <= area.right &&
                    work.bottom <= area.bottom);
        EXPECT_NE(monitor.info.szDevice[0], L'\0');
        if (monitor.info.dwFlags == MONITORINFOF_PRIMARY)
            ++primaries;
    }
    EXPECT_EQ(primaries, 1);
}

TEST(MultiScreenTest, PrimaryRecordIsTheSystemsPrimaryMonitor)
{
    MultiScreen_CL screens;
    screens.Refresh();
    const MonitorRecord_ST& primary = screens.GetPrimary();
    // The primary monitor has its top left corner at the origin of the desktop, so this point lies
    // on it.
    EXPECT_EQ(primary.monitor, MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
    EXPECT_EQ(primary.info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    EXPECT_EQ(primary.info.rcMonitor.right - primary.info.rcMonitor.left, GetSystemMetrics(SM_CXSCREEN));
    RECT workArea;
    // SPI_GETWORKAREA reports the work area of the primary monitor only, which makes it a second
    // source for the record.
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
    EXPECT_TRUE(SameRect(primary.info.rcWork, workArea));
}
}
