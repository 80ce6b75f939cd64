#pragma once
// Whether the process is DPI-aware, and the screen resolution by which windows of a
// process that is not are enlarged.
#include <windows.h>

#include <cstdint>

class HighDpiHelper_CL
{
public:
    HighDpiHelper_CL() = default;
    virtual ~HighDpiHelper_CL() = default;

    // Asks the system whether the process is DPI-aware; when it is not, reads the
    // screen's resolution.
    void Init();
    // Moves the window, its size scaled from 96 dots per inch to the screen's when
    // the process is not DPI-aware.
    void MoveWindowScaled(HWND window, int x, int y, int width, int height, BOOL repaint) const;

    bool IsAware() const { return m_aware != 0; }
    int GetDpiX() const { return m_dpiX; }
    int GetDpiY() const { return m_dpiY; }

protected:
    int32_t m_aware = 1;
    int32_t m_dpiX = 96;
    int32_t m_dpiY = 96;
};
