#pragma once
// Start-up of the theme installer: one running copy, its data folder, settings file and
// log, the suite's running mark, and the one modal main dialog with its accelerators.
#include <windows.h>

#include <string>

// The data folder by the suite's rule for this program's folder, computed on each call
// and not created.
std::wstring GetDataFolderPath();
// The first copy's main dialog when one is running (restored when minimised); else null.
HWND RestoreRunningInstaller();
// The whole program: returns the code of the quit message, or 0 at once when a copy runs.
int RunThemeInstaller(HINSTANCE instance);
