/*
 * Creates a window, then routes its messages through the bound object's virtual WindowProc. There
 * is no handled flag here: an override that wants the class's normal behaviour has to call this
 * base version, which forwards to the saved procedure.
 */
#include "library/windows/SubClassWindowBase.h"

#include "library/windows/SubclassProtocol.h"

SubClassWindowBase_CL::SubClassWindowBase_CL() : m_window(nullptr), m_previousProc(nullptr)
{
}

SubClassWindowBase_CL::~SubClassWindowBase_CL()
{
}

HWND SubClassWindowBase_CL::Create(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                                   int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                   void* param)
{
    m_window = CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
    if (!m_window)
        return nullptr;
    // The hook goes in after CreateWindowExW returns, so WM_NCCREATE and WM_CREATE reach only the
    // class procedure and never WindowProc.
    m_previousProc = BindAndSubclass(m_window, this, &SubClassWindowBase_CL::StaticSubclassProc);
    return m_window;
}

LRESULT SubClassWindowBase_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = m_previousProc;
    // WM_DESTROY itself is still forwarded below, but later messages such as WM_NCDESTROY go
    // straight to the class procedure.
    if (message == WM_DESTROY)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    if (!previous)
        return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

LRESULT CALLBACK SubClassWindowBase_CL::StaticSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = BoundObject<SubClassWindowBase_CL>(window);
    if (!self)
        return 0;
    try
    {
        return self->WindowProc(window, message, wParam, lParam);
    }
    catch (...)
    {
        // Nothing may unwind through user32.
        return 0;
    }
}
