#pragma once
// Sending to a window of another program without being held by it.
#include <windows.h>

// SendMessageTimeoutW that waits at most timeoutMs for the target to handle the message, and
// not at all when the system regards the target's thread as hung; meanwhile this thread still
// serves what others send it. S_OK with the target's answer, or HRESULT_FROM_WIN32 of the
// failure (ERROR_TIMEOUT also where the system gives up without an error code).
HRESULT SendMessageWithTimeout(HWND target, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                               DWORD_PTR* answer);
