/*
 * Wraps Windows calls for the version test, special folders and shell opening; ShellOpen first
 * checks for the marker file.
 */
#include "library/text/SystemHelpers.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

bool IsClientWindows6OrLater(int minor)
{
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    version.dwMajorVersion = 6;
    version.wServicePackMajor = 0;
    version.wProductType = VER_NT_WORKSTATION;
    DWORD mask = VER_MAJORVERSION | VER_SERVICEPACKMAJOR | VER_PRODUCT_TYPE;
    DWORDLONG condition = 0;
    // A field counts only if it is in the mask and has a condition here. Major and minor are
    // compared as one version, so a higher major passes whatever its minor.
    VER_SET_CONDITION(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
    if (minor >= 0)
    {
        version.dwMinorVersion = static_cast<DWORD>(minor);
        mask |= VER_MINORVERSION;
        VER_SET_CONDITION(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
    }
    VER_SET_CONDITION(condition, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    VER_SET_CONDITION(condition, VER_PRODUCT_TYPE, VER_EQUAL);
    return VerifyVersionInfoW(&version, mask, condition) != FALSE;
}

bool HasDeveloperMarkerFile()
{
    // A folder of that name counts too; a failed query counts as absent.
    return GetFileAttributesW(L"c:\\MyHome.txt") != INVALID_FILE_ATTRIBUTES;
}

void ShellOpen(const std::wstring& target)
{
    if (HasDeveloperMarkerFile())
        return;
    ShellExecuteW(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::wstring GetShellFolderPath(int csidl)
{
    wchar_t path[MAX_PATH] = L"";
    // The buffer holds MAX_PATH characters, the size this call requires.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::wstring();
    return path;
}
