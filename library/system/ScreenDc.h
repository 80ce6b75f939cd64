#pragma once
// The screen's device context for the life of the object (measuring fonts and texts).
#include <windows.h>

class ScreenDc_CL
{
public:
    ScreenDc_CL() : m_dc(GetDC(nullptr)) {}
    ~ScreenDc_CL() { ReleaseDC(nullptr, m_dc); }
    ScreenDc_CL(const ScreenDc_CL&) = delete;
    ScreenDc_CL& operator=(const ScreenDc_CL&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};
