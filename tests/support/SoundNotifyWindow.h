#pragma once
// A message-only window that stands in for the window a sound player reports to: the
// graph-event message (base + 1) goes to onGraphEvent, as in the editor's main window, and
// the notices the player sends back on the base are recorded.
#include <windows.h>

#include <functional>
#include <vector>

class SoundNotifyWindow
{
public:
    SoundNotifyWindow(UINT messageBase, std::function<void()> onGraphEvent);
    ~SoundNotifyWindow();
    SoundNotifyWindow(const SoundNotifyWindow&) = delete;
    SoundNotifyWindow& operator=(const SoundNotifyWindow&) = delete;

    HWND Window() const { return m_window; }
    const std::vector<WPARAM>& Notices() const { return m_notices; }
    // Whether the end of a sound was noticed.
    bool CompleteArrived() const;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_base;
    std::function<void()> m_onGraphEvent;
    HWND m_window = nullptr;
    std::vector<WPARAM> m_notices;
};
