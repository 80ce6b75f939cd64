#pragma once
// Folder listings, fresh file names and Shift_JIS names for the archive tests.
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

// Everything below folder, relative to it and sorted; folders end in '\'.
std::vector<std::wstring> ListTree(const std::wstring& folder);
// Removes the folder and everything in it.
void RemoveTree(const std::wstring& folder);
bool FileExists(const std::wstring& path);
// A name in folder not used before by this program: Wine creates a new file several
// times faster than it replaces an existing one.
std::wstring NewFile(const ScratchFolder& folder, const std::wstring& extension);
// Shift_JIS bytes of wide text, and the wide text of Shift_JIS bytes.
std::string ShiftJis(const std::wstring& text);
std::wstring FromShiftJis(const std::string& bytes);
