#include "library/windows/DialogAccelerators.h"

namespace
{
// A hook procedure has no context argument: the thread's instance is found here.
thread_local DialogAccelerators_CL* t_current = nullptr;
}

DialogAccelerators_CL::DialogAccelerators_CL(HACCEL table, const HWND* target)
    : m_table(table), m_target(target), m_hook(nullptr)
{
    m_hook = SetWindowsHookExW(WH_MSGFILTER, &DialogAccelerators_CL::FilterProc, nullptr, GetCurrentThreadId());
    if (m_hook)
        t_current = this;
}

DialogAccelerators_CL::~DialogAccelerators_CL()
{
    if (m_hook)
    {
        UnhookWindowsHookEx(m_hook);
        t_current = nullptr;
    }
}

LRESULT CALLBACK DialogAccelerators_CL::FilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    DialogAccelerators_CL* self = t_current;
    HWND target = self && self->m_target ? *self->m_target : nullptr;
    if (target && code == MSGF_DIALOGBOX && self->m_table && IsWindow(target))
    {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        // Only the dialog's own messages: keys typed into another modal box stay its own.
        if (msg && (msg->hwnd == target || IsChild(target, msg->hwnd)) && TranslateAcceleratorW(target, self->m_table, msg))
            return 1;
    }
    return CallNextHookEx(self ? self->m_hook : nullptr, code, wParam, lParam);
}
