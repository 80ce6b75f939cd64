#pragma once
// Themes for the installer's tests: theme.json texts, theme folders and theme archives made
// with the archive tests' writer, and a data folder of a test's own.
#include <windows.h>

#include <string>
#include <vector>

#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "tests/installer/zip/TestFiles.h"
#include "tests/installer/zip/TestZipWriter.h"
#include "tests/support/ScratchFolder.h"

namespace installertest
{
// A JSON string (quotes included) of the text as UTF-8; quotes, backslashes and control
// characters escaped.
inline std::string JsonString(const std::wstring& text)
{
    std::wstring escaped;
    for (wchar_t c : text)
    {
        if (c == L'"' || c == L'\\')
        {
            escaped += L'\\';
            escaped += c;
        }
        else if (c < 0x20)
        {
            const wchar_t digits[] = L"0123456789abcdef";
            escaped += L"\\u00";
            escaped += digits[c >> 4];
            escaped += digits[c & 15];
        }
        else
        {
            escaped += c;
        }
    }
    return "\"" + WideToUtf8(escaped) + "\"";
}

inline std::string ThemeJsonOf(const std::wstring& themeName, const std::string& version = "1.0",
                               const std::string& application = "Corvelnaut")
{
    return "{\"application\": \"" + application + "\", \"themeName\": " + JsonString(themeName) +
           ", \"version\": \"" + version +
           "\", \"licenseUrl\": \"https://example.invalid/license\", \"downloadUrl\": \"\"}";
}

const char LICENCE_PAGE[] = "<html><body><p>license</p></body></html>";

// The entries of a theme archive: license.html, theme.json and a picture in a sub-folder.
inline std::vector<TestZipEntry> ThemeEntries(const std::string& json)
{
    std::vector<TestZipEntry> entries(4);
    entries[0].name = "license.html";
    entries[0].data = LICENCE_PAGE;
    entries[1].name = "theme.json";
    entries[1].data = json;
    entries[2].name = "images/";
    entries[2].attributes = 0x10;
    entries[3].name = "images/a.png";
    entries[3].data = TestBytes(3000, 7, false);
    return entries;
}

inline bool WriteArchive(const std::wstring& path, const std::vector<TestZipEntry>& entries)
{
    return WriteFileBytes(path, BuildTestZip(entries).bytes);
}

// A theme folder as an install leaves it: theme.json and license.html.
inline bool WriteThemeFolder(const std::wstring& folder, const std::string& json)
{
    return (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) &&
           WriteFileBytes(folder + L"\\theme.json", json) && WriteFileBytes(folder + L"\\license.html", LICENCE_PAGE);
}

// Folders named like the installer's unpack folders ("Qui....tmp") in the temporary folder.
inline std::vector<std::wstring> UnpackFolders()
{
    std::vector<std::wstring> names;
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((std::wstring(temp) + L"Qui*.tmp").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            names.push_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

// A data folder of the test's own: the settings file points into it, so the themes folder
// is its "theme" folder.
class DataFolder
{
public:
    DataFolder() : m_saved(g_Inifile.GetPath())
    {
        InitInifile(m_scratch.File(L"Corvelnaut_Vesperlind.ini"));
        CreateDirectoryW(Themes().c_str(), nullptr);
    }
    ~DataFolder() { g_Inifile.SetPath(m_saved); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    std::wstring Path() const { return m_scratch.Path(); }
    std::wstring Themes() const { return m_scratch.File(L"theme"); }
    std::wstring Theme(const std::wstring& name) const { return Themes() + L"\\" + name; }
    std::wstring File(const std::wstring& name) const { return m_scratch.File(name); }

private:
    ScratchFolder m_scratch;
    std::wstring m_saved;
};

// A folder on another volume than the temporary folder: the Linux shared-memory file system
// through Wine's drive Z:, removed with everything in it at the end.
class OtherVolumeFolder
{
public:
    OtherVolumeFolder() : m_path(L"Z:\\dev\\shm\\vesperlind-test-" + std::to_wstring(GetCurrentProcessId()))
    {
        RemoveTree(m_path);
        m_made = CreateDirectoryW(m_path.c_str(), nullptr) != FALSE;
    }
    ~OtherVolumeFolder() { RemoveTree(m_path); }
    OtherVolumeFolder(const OtherVolumeFolder&) = delete;
    OtherVolumeFolder& operator=(const OtherVolumeFolder&) = delete;
    bool Made() const { return m_made; }
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
    bool m_made;
};
}
