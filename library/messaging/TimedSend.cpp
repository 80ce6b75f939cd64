#include "library/messaging/TimedSend.h"

HRESULT SendMessageWithTimeout(HWND target, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                               DWORD_PTR* answer)
{
    DWORD_PTR result = 0;
    // SMTO_NORMAL: two programs sending to each other at once do not wait for the time-out.
    if (!SendMessageTimeoutW(target, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG, timeoutMs, &result))
    {
        const DWORD error = GetLastError();
        return HRESULT_FROM_WIN32(error ? error : ERROR_TIMEOUT);
    }
    if (answer)
        *answer = result;
    return S_OK;
}
