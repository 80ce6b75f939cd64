#pragma once
// Where the programs of the suite keep their settings and logs.
#include <string>

// The user's Documents folder (empty when the system cannot tell).
std::wstring GetDocumentsFolder();
// The data folder of a program in programFolder: that folder itself when "NoInstall.txt"
// lies in it, otherwise the editor's folder in Documents. Not created here.
std::wstring DataFolderOf(const std::wstring& programFolder);
