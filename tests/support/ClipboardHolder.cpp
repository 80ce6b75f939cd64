/*
 * Keeps the clipboard open on a second thread until destruction, with one event reporting the
 * attempt and another ending the hold.
 */
#include "tests/support/ClipboardHolder.h"

ClipboardHolder::ClipboardHolder()
    : m_opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    m_thread = std::thread([this] {
        HWND other = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        m_held = other && OpenClipboard(other);
        SetEvent(m_opened);
        // Bounded, so that a test that never lets go cannot hang.
        WaitForSingleObject(m_release, 30000);
        if (m_held)
            CloseClipboard();
        if (other)
            DestroyWindow(other);
    });
    // The event is set even when opening failed, so m_held is settled once this wait succeeds.
    WaitForSingleObject(m_opened, 10000);
}

ClipboardHolder::~ClipboardHolder()
{
    SetEvent(m_release);
    m_thread.join();
    CloseHandle(m_opened);
    CloseHandle(m_release);
}
