#pragma once
// Lets a composite control see the messages of a window it owns: the callback sees each
// message first and takes it over by calling SetHandled() on FromWindow(window).
#include <windows.h>

class SubClass_CL
{
public:
    SubClass_CL();
    SubClass_CL(const SubClass_CL&) = delete;
    SubClass_CL& operator=(const SubClass_CL&) = delete;

    // Calls the callback when one is set, else answers 0.
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Binds this object to the window and puts SubclassProc in front of its procedure.
    void Install(HWND window, WNDPROC callback);
    static SubClass_CL* FromWindow(HWND window);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Answers WM_GETDLGCODE as the previous procedure does with DLGC_WANTALLKEYS added, so that
    // the window sees Enter, Esc and Tab itself, and takes the message over.
    LRESULT WantAllKeys(HWND window, WPARAM wParam, LPARAM lParam);

    void SetHandled(bool handled = true) { m_handled = handled ? TRUE : FALSE; }
    bool IsHandled() const { return m_handled != FALSE; }
    WNDPROC PreviousProc() const { return m_previousProc; }

private:
    WNDPROC m_previousProc;
    WNDPROC m_callback;
    BOOL m_handled;
};
