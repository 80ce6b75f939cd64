/*
 * Puts a callback in front of a window's own procedure. Install binds the object and swaps the
 * procedure; from then on SubclassProc passes each message through the shared dispatcher to
 * WindowProc, and the previous procedure follows unless the handled flag is set.
 */
#include "library/windows/SubClass.h"

#include "library/windows/SubclassProtocol.h"

SubClass_CL::SubClass_CL() : m_previousProc(nullptr), m_callback(nullptr), m_handled(FALSE)
{
}

LRESULT SubClass_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_callback)
        return m_callback(window, message, wParam, lParam);
    return 0;
}

void SubClass_CL::Install(HWND window, WNDPROC callback)
{
    m_callback = callback;
    if (!window)
        return;
    m_previousProc = BindAndSubclass(window, this, &SubClass_CL::SubclassProc);
}

LRESULT SubClass_CL::WantAllKeys(HWND window, WPARAM wParam, LPARAM lParam)
{
    // Without the flag the dispatcher would call the previous procedure again and return its
    // answer without DLGC_WANTALLKEYS.
    SetHandled();
    const LRESULT code = m_previousProc ? CallWindowProcW(m_previousProc, window, WM_GETDLGCODE, wParam, lParam) : 0;
    return code | DLGC_WANTALLKEYS;
}

SubClass_CL* SubClass_CL::FromWindow(HWND window)
{
    return BoundObject<SubClass_CL>(window);
}

LRESULT CALLBACK SubClass_CL::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchSubclassedMessage<SubClass_CL>(window, message, wParam, lParam);
}
