/*
 * Init finds out whether the process is DPI-aware and stores the resolution that MoveWindowScaled
 * later multiplies sizes by. Before Init the members' defaults count as aware, so sizes pass
 * unchanged.
 */
#include "library/system/HighDpiHelper.h"

#include "library/system/DllFunction.h"

namespace
{
constexpr int BASE_DPI = 96;
// PROCESS_DPI_UNAWARE of the shell-core API, which the headers of Windows 6.0 lack.
constexpr int PROCESS_DPI_UNAWARE_VALUE = 0;

typedef HRESULT(WINAPI* GetProcessDpiAwarenessFn)(HANDLE process, int* awareness);
typedef BOOL(WINAPI* IsProcessDpiAwareFn)();
}

void HighDpiHelper_CL::Init()
{
    m_aware = 0;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (GetVersionExW(&version) && version.dwMajorVersion >= 6)
    {
        // Both libraries stay loaded until the end of this block, after the last call through
        // their functions.
        DllFunction_CL shellCore(L"SHCore.dll");
        DllFunction_CL user(L"user32.dll");
        auto getAwareness =
            reinterpret_cast<GetProcessDpiAwarenessFn>(shellCore.GetProc("GetProcessDpiAwareness"));
        auto isAware = reinterpret_cast<IsProcessDpiAwareFn>(user.GetProc("IsProcessDPIAware"));
        int awareness = PROCESS_DPI_UNAWARE_VALUE;
        // The newer function decides alone where it exists; if it fails, m_aware stays 0 and the
        // older one is not asked.
        if (getAwareness)
        {
            // A null handle means the calling process. Awareness per system and per monitor both
            // become 1.
            if (SUCCEEDED(getAwareness(nullptr, &awareness)))
                m_aware = awareness != PROCESS_DPI_UNAWARE_VALUE;
        }
        else if (isAware)
        {
            m_aware = isAware() ? 1 : 0;
        }
    }
    if (!m_aware)
    {
        HDC screen = GetDC(nullptr);
        if (screen)
        {
            m_dpiX = GetDeviceCaps(screen, LOGPIXELSX);
            m_dpiY = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
        }
    }
    else
    {
        m_dpiX = BASE_DPI;
        m_dpiY = BASE_DPI;
    }
}

void HighDpiHelper_CL::MoveWindowScaled(HWND window, int x, int y, int width, int height, BOOL repaint) const
{
    if (!m_aware)
    {
        // At 144 dots per inch a width of 400 becomes 400 * 144 / 96 = 600. The position is not
        // scaled.
        width = MulDiv(width, m_dpiX, BASE_DPI);
        height = MulDiv(height, m_dpiY, BASE_DPI);
    }
    MoveWindow(window, x, y, width, height, repaint);
}
