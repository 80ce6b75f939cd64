#pragma once
// Where the suite's programs keep their settings files and logs.
#include <string>

// The user's Documents folder (empty when the system cannot tell).
std::wstring GetDocumentsFolder();
// The program folder itself when "NoInstall.txt" lies in it; otherwise the folder
// "Corvelnaut" in the user's Documents folder, created when missing.
std::wstring FindDataFolder(const std::wstring& programFolder);
