/*
 * Chooses a program's data folder by testing for a marker file at each call.
 */
#include "library/settings/DataFolder.h"

#include <windows.h>
#include <shlobj.h>

std::wstring GetDocumentsFolder()
{
    wchar_t path[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}

std::wstring DataFolderOf(const std::wstring& programFolder)
{
    // Any attributes count, so a directory of that name also matches.
    if (GetFileAttributesW((programFolder + L"\\NoInstall.txt").c_str()) != INVALID_FILE_ATTRIBUTES)
        return programFolder;
    return GetDocumentsFolder() + L"\\Corvelnaut";
}
