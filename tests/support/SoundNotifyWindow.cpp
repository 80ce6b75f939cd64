/*
 * Gives a sound player a real window handle to report to and keeps what it reports. The window
 * carries a pointer to its object, through which the static procedure runs the callback on base +
 * 1 and stores wParam on the base; CompleteArrived then searches the stored notices.
 */
#include "tests/support/SoundNotifyWindow.h"

#include "library/sound/DShowAudio.h"

namespace
{
const wchar_t CLASS_NAME[] = L"SuiteTestSoundNotify";
}

SoundNotifyWindow::SoundNotifyWindow(UINT messageBase, std::function<void()> onGraphEvent)
    : m_base(messageBase), m_onGraphEvent(std::move(onGraphEvent))
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = CLASS_NAME;
    // Later instances find the class already registered; that failure is ignored because creation
    // needs only the name.
    RegisterClassW(&windowClass);
    m_window = CreateWindowExW(0, CLASS_NAME, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, this);
}

SoundNotifyWindow::~SoundNotifyWindow()
{
    DestroyWindow(m_window);
}

bool SoundNotifyWindow::CompleteArrived() const
{
    for (WPARAM notice : m_notices)
        if (notice == DShowAudio_CL::NOTIFY_COMPLETE)
            return true;
    return false;
}

LRESULT CALLBACK SoundNotifyWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer comes from the last argument of CreateWindowExW. Messages before this one find
    // null and get default handling, as does WM_NCCREATE itself, whose default answer lets
    // creation go on.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<SoundNotifyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == self->m_base + 1)
    {
        self->m_onGraphEvent();
        return 0;
    }
    if (self && message == self->m_base)
    {
        self->m_notices.push_back(wParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
