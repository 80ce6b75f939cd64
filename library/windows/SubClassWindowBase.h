#pragma once
// Base of windows of an existing class (the toolbar) whose messages the object sees
// first: Create makes the window, binds the object and takes over the class procedure.
#include <windows.h>

class SubClassWindowBase_CL
{
public:
    SubClassWindowBase_CL();
    SubClassWindowBase_CL(const SubClassWindowBase_CL&) = delete;
    SubClassWindowBase_CL& operator=(const SubClassWindowBase_CL&) = delete;
    virtual ~SubClassWindowBase_CL();
    // The arguments of CreateWindowExW; returns the window or null.
    virtual HWND Create(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
    // Default: passes every message to the class procedure, which gets its place back at WM_DESTROY.
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK StaticSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Window() const { return m_window; }

protected:
    HWND m_window;
    WNDPROC m_previousProc;
};
