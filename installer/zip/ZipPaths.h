#pragma once
// Paths of archive entries below the folder they are unpacked into.
#include <windows.h>

#include <string>

// base + "\\" + name with every "/" turned into "\\".
std::wstring JoinZipEntryPath(const std::wstring& base, const std::wstring& name);
// Every occurrence of search replaced; replacements are not searched again.
void ReplaceAllInPlace(std::wstring& text, const std::wstring& search, const std::wstring& replacement);
// Creates every folder on the path of a file, the file's own name excepted.
// 0, or the first failure other than an existing folder as an HRESULT.
HRESULT CreateFoldersForPath(const std::wstring& path);
// True when path, made by JoinZipEntryPath from base, names something strictly below
// base: no drive, root, stream or ".." in what the entry name added, and the path as
// the system resolves it still begins with base.
bool IsZipEntryPathInside(const std::wstring& base, const std::wstring& path);
