/*
 * Runs the installer from the check for a running copy to the end of its main dialog. A found copy
 * ends the run before any folder, log or mutex is touched. Otherwise the data folder is settled
 * first, since the log and settings paths are built from it.
 */
#include "installer/program/InstallerStartup.h"

#include <commctrl.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "installer/dialogs/MainWindow.h"
#include "installer/resources/InstallerResource.h"
#include "library/log/LogFile.h"
#include "library/settings/DataFolder.h"
#include "library/settings/Inifile.h"
#include "library/sharedmemory/Mutex.h"
#include "library/text/PathHelpers.h"
#include "library/windows/DialogProgram.h"

std::wstring GetDataFolderPath()
{
    return DataFolderOf(GetModuleFolder());
}

HWND RestoreRunningInstaller()
{
    // The class is the system's own for dialogs, so the title tells this window from other
    // programs' dialogs.
    HWND running = FindWindowW(L"#32770", INSTALLER_TITLE);
    if (running && IsIconic(running))
        ShowWindow(running, SW_RESTORE);
    return running;
}

int RunThemeInstaller(HINSTANCE instance)
{
    _wsetlocale(LC_ALL, L"Japanese");
    srand(static_cast<unsigned>(time(nullptr)));
    if (RestoreRunningInstaller())
        return 0;

    const std::wstring dataFolder = GetDataFolderPath();
    CreateDirectoryW(dataFolder.c_str(), nullptr); // an existing folder is fine, a failure shows later
    g_LogFile.path = dataFolder + L"\\logCorvelnaut_Vesperlind.txt";
    InitInifile(dataFolder + L"\\Corvelnaut_Vesperlind.ini");
    WriteLog(g_LogFile, L"\r\n★★★★★ アプリ起動 ★★★★★");
    WriteLog(g_LogFile, L"DataFolderPath = \"%ls\"", dataFolder.c_str());
    // Held but not tested: start-up goes on even when the name exists already or creation fails.
    HANDLE running = CreateMutexW(nullptr, TRUE, SUITE_MUTEX_NAME);

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int code = 0;
    {
        // This scope destroys the window object before the mutex handle is closed.
        installer::MainWindow_CL mainWindow;
        code = RunMainDialog(instance, IDR_INSTALLER_ACCELERATORS, mainWindow);
    }
    if (running)
        CloseHandle(running);
    return code;
}
