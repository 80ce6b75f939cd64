#pragma once
// The one subclassing protocol of the library, shared by controls, SubClass_CL and
// SubClassWindowBase_CL: the object sits in the window's user data; for controls and
// SubClass_CL its WindowProc sees every message first and consumes it by setting the
// handled flag, and everything else reaches the procedure the window had before.
#include <windows.h>

// The object bound to a window, or null.
template <class Bound>
Bound* BoundObject(HWND window)
{
    return window ? reinterpret_cast<Bound*>(GetWindowLongPtrW(window, GWLP_USERDATA)) : nullptr;
}

// Binds the object to the window and installs the procedure; returns the previous one.
inline WNDPROC BindAndSubclass(HWND window, void* object, WNDPROC procedure)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

template <class Subclassed>
LRESULT DispatchSubclassedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Subclassed* object = BoundObject<Subclassed>(window);
    if (!object)
        return 0;
    object->SetHandled(false);
    LRESULT result = 0;
    try
    {
        result = object->WindowProc(window, message, wParam, lParam);
    }
    catch (...)
    {
        // Nothing may unwind through user32; a failed callback counts as not handled.
        object->SetHandled(false);
    }
    WNDPROC previous = object->PreviousProc();
    if (message == WM_DESTROY)
    {
        // Unhook before the window goes, but still let the control clean up after itself
        // unless the callback took the message over.
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    if (object->IsHandled() || !previous)
        return result;
    return CallWindowProcW(previous, window, message, wParam, lParam);
}
