#include "installer/install/ThemeTarget.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

#include "library/system/FindHandle.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"

namespace
{
const size_t THEME_NAME_MAX = 200;

// The device names the system keeps in every folder, also with an extension.
bool IsDeviceName(const std::wstring& name)
{
    std::wstring stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.pop_back();
    for (wchar_t& c : stem)
        c = static_cast<wchar_t>(towupper(c));
    static const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : devices)
    {
        if (stem == device)
            return true;
    }
    // COM1 to COM9 and LPT1 to LPT9, also with the superscript digits the system accepts.
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0))
    {
        wchar_t digit = stem[3];
        return (digit >= L'1' && digit <= L'9') || digit == 0x00B9 || digit == 0x00B2 || digit == 0x00B3;
    }
    return false;
}
}

bool IsPlainFolderName(const std::wstring& name)
{
    if (name.empty() || name.size() > THEME_NAME_MAX || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name)
    {
        if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c))
            return false;
    }
    if (name.back() == L'.' || name.back() == L' ')
        return false;
    return !IsDeviceName(name);
}

std::wstring ThemeInstallTarget(const std::wstring& themesFolder, const std::wstring& themeName)
{
    if (themesFolder.empty() || !IsPlainFolderName(themeName))
        return std::wstring();
    const std::wstring target = themesFolder + L"\\" + themeName;
    // Whatever the name, the resolved path must be the themes folder's own child.
    const std::wstring resolved = GetFullPath(target);
    std::wstring folder = GetFullPath(themesFolder);
    if (folder.size() > 3 && folder.back() == L'\\')
        folder.pop_back();
    if (resolved.empty() || folder.empty() || !EqualsIgnoringCase(GetFolderOfPath(resolved), folder) ||
        GetFileNameOfPath(resolved) != themeName)
        return std::wstring();
    // An existing entry also answers to its short alias ("SPRING~1"): the name must be that
    // entry's own long name, or another theme's folder would be replaced.
    WIN32_FIND_DATAW found;
    FindHandle_CL existing(FindFirstFileW(target.c_str(), &found));
    if (existing.Get() != INVALID_HANDLE_VALUE && !EqualsIgnoringCase(found.cFileName, themeName))
        return std::wstring();
    return target;
}
