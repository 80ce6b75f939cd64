// Stands in for a running editor or grep tool in the tests of the running-program check.
//   standin editor|grep <ready event> <quit event> <closes ignored>
//     editor: holds the suite's running mark and shows a window of class "MainWindowClass"
//             titled "無題 - Corvelnaut", as the editor's main window is;
//     grep:   shows a window titled "Siltmorran" of a class of its own.
//   The window ignores as many WM_CLOSE as given (as an editor does whose user keeps it open
//   when asked to save), then closes and the program ends with 0. It also ends when the
//   quit event is set.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "library/sharedmemory/Mutex.h"
#include "tests/support/StandInLoop.h"

namespace
{
int g_closesToIgnore = 0;

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CLOSE:
        if (g_closesToIgnore > 0)
        {
            --g_closesToIgnore;
            return 0;
        }
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 5)
        return 200;
    const std::wstring kind = argv[1];
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    g_closesToIgnore = _wtoi(argv[4]);
    LocalFree(argv);
    if (!ready || !quit)
        return 201;

    const bool editor = kind == L"editor";
    HANDLE running = editor ? CreateMutexW(nullptr, TRUE, SUITE_MUTEX_NAME) : nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = instance;
    wc.lpszClassName = editor ? L"MainWindowClass" : L"GrepStandIn";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, editor ? L"無題 - Corvelnaut" : L"Siltmorran",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 202;
    SetEvent(ready);
    ServeMessagesUntil(quit);
    if (IsWindow(window))
        DestroyWindow(window);
    if (running)
        CloseHandle(running);
    return 0;
}
