#include "grep/program/GrepStartup.h"

#include <commctrl.h>

#include <clocale>

#include "grep/dialogs/DialogAccelerators.h"
#include "grep/resources/GrepResource.h"
#include "grep/dialogs/MainWindow.h"
#include "library/settings/Inifile.h"
#include "library/log/LogFile.h"
#include "library/text/PathHelpers.h"

void InitGrepFiles(const std::wstring& dataFolder)
{
    // The log first, so that the settings file's creation is logged too.
    g_LogFile.path = dataFolder + L"\\logGrep.txt";
    InitInifile(dataFolder + L"\\Siltmorran.ini");
    WriteLog(g_LogFile, L"\r\n★★★★★ アプリ起動 ★★★★★");
    WriteLog(g_LogFile, L"DataFolderPath = \"%ls\"", dataFolder.c_str());
}

int RunGrepTool(HINSTANCE instance)
{
    _wsetlocale(LC_ALL, L"Japanese");
    InitGrepFiles(FindDataFolder(GetModuleFolder()));
    HANDLE running = CreateMutexW(nullptr, TRUE, SUITE_MUTEX_NAME);

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_USEREX_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                                          ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    {
        HWND mainDialog = nullptr;
        DialogAccelerators_CL accelerators(LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_GREP_ACCELERATORS)),
                                           &mainDialog);
        siltmorran::MainWindow_CL mainWindow;
        mainWindow.SetPublishSlot(&mainDialog);
        mainWindow.DoModal(0, 0, nullptr);
    }
    if (running)
        CloseHandle(running);

    // Closing the dialog posted the quit message; its code is the program's.
    int code = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            code = static_cast<int>(msg.wParam);
            break;
        }
    }
    return code;
}
