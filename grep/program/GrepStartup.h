#pragma once
// Start-up of the grep tool: its data folder, settings file and log, the suite's running
// mark, and the one modal main dialog with its accelerators.
#include <windows.h>

#include <string>

#include "library/settings/DataFolder.h"
#include "library/sharedmemory/Mutex.h"

// The program folder itself when it holds "NoInstall.txt", else Documents\Corvelnaut,
// created when missing.
std::wstring GetGrepDataFolder(const std::wstring& programFolder);
// Points the settings file and the log into the data folder and writes the start lines.
void InitGrepFiles(const std::wstring& dataFolder);
// The whole program: returns the code of the quit message.
int RunGrepTool(HINSTANCE instance);
