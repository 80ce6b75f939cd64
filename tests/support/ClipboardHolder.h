#pragma once
// The clipboard held open by a window of another thread, as another program holds it, for as
// long as the object lives: every OpenClipboard of the test's own windows fails meanwhile.
#include <windows.h>

#include <thread>

class ClipboardHolder
{
public:
    ClipboardHolder();
    ~ClipboardHolder();
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    // Whether the other thread got the clipboard.
    bool Holds() const { return m_held; }

private:
    HANDLE m_opened;
    HANDLE m_release;
    bool m_held = false;
    std::thread m_thread;
};
