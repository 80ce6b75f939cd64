/*
 * Brings the grep tool up and keeps it running until its main dialog ends. The data folder is
 * settled before the log and the settings are touched, because both files live in it. The suite's
 * mutex is created ahead of the window, and its handle is closed only after the window object has
 * been destroyed.
 */
#include "grep/program/GrepStartup.h"

#include <commctrl.h>

#include <clocale>

#include "grep/resources/GrepResource.h"
#include "grep/dialogs/MainWindow.h"
#include "library/settings/Inifile.h"
#include "library/log/LogFile.h"
#include "library/text/PathHelpers.h"
#include "library/windows/DialogProgram.h"

std::wstring GetGrepDataFolder(const std::wstring& programFolder)
{
    std::wstring folder = DataFolderOf(programFolder);
    CreateDirectoryW(folder.c_str(), nullptr); // an existing folder is fine, a failure shows later
    return folder;
}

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
    InitGrepFiles(GetGrepDataFolder(GetModuleFolder()));
    // A mutex that already exists under this name does not stop the start; the open handle alone
    // is the mark.
    HANDLE running = CreateMutexW(nullptr, TRUE, SUITE_MUTEX_NAME);

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_USEREX_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                                          ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int code = 0;
    {
        siltmorran::MainWindow_CL mainWindow;
        code = RunMainDialog(instance, IDR_GREP_ACCELERATORS, mainWindow);
    }
    if (running)
        CloseHandle(running);
    return code;
}
