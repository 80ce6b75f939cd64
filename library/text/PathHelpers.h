#pragma once
// Splitting and comparing paths, the program's own path, temporary file names and whole-file reads.
#include <string>

// Full path of the running program, however long; empty when the system gives none.
std::wstring GetModulePath();
std::wstring GetModuleFolder();
// Text before the last '\'; empty when there is none.
std::wstring GetFolderOfPath(const std::wstring& path);
// Text after the last '\'; the whole path when there is none.
std::wstring GetFileNameOfPath(const std::wstring& path);
// name followed by number in decimal: names of per-instance system objects.
std::wstring NameWithNumber(const std::wstring& name, int number);
// The system's temporary folder, ending in '\'.
std::wstring GetTempFolder();
// Path of a file that does not exist yet in folder (the temporary folder when empty),
// named from the first three characters of prefix and a random number; empty when none
// was found in the given number of tries.
std::wstring MakeUnusedTempFileName(const std::wstring& prefix, const std::wstring& folder, int tries = 10000);
// The absolute form of a path with "." and ".." resolved and '/' read as '\' (no file
// system lookup); empty when the system cannot form it.
std::wstring GetFullPath(const std::wstring& path);
// Whether path, made absolute, lies inside folder, made absolute, at any depth (the folder
// itself does not).
bool IsPathBelow(const std::wstring& path, const std::wstring& folder);
// Whether the two paths name one file. Where both can be opened the file's identity decides,
// so any spelling of it counts (letter case, a short name, "..", a link); otherwise their
// full paths are compared without regard to case.
bool IsSameFile(const std::wstring& a, const std::wstring& b);
// True when path names an existing file (not a folder).
bool IsRegularFile(const std::wstring& path);
// True when path names an existing folder (an empty path names none).
bool IsExistingFolder(const std::wstring& path);
// The whole file with CR LF read as LF; empty when it cannot be opened.
std::string ReadFileToString(const std::wstring& path);
