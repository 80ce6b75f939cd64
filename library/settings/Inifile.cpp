#include "library/settings/Inifile.h"

#include "library/log/LogFile.h"
#include "library/system/MultiScreen.h"
#include "library/text/PathHelpers.h"

#include <cwchar>
#include <cstring>
#include <vector>

Inifile_CL g_Inifile;

namespace
{
constexpr DWORD STRING_BUFFER_CHARS = 8192;
constexpr size_t HEX64_HALF_CHARS = 8;
constexpr size_t HEX64_LOW_START = 9;
constexpr int INDEXED_KEY_MAX_CHARS = 255;

uint32_t ParseHexPart(const std::wstring& text, size_t start)
{
    if (start >= text.size())
        return 0;
    const std::wstring part = text.substr(start, HEX64_HALF_CHARS);
    return static_cast<uint32_t>(wcstoul(part.c_str(), nullptr, 16));
}

bool PointInWorkArea(const RECT& work, LONG x, LONG y)
{
    return work.left <= x && x < work.right && work.top <= y && y < work.bottom;
}
}

std::wstring Inifile_CL::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const
{
    std::vector<wchar_t> buffer(STRING_BUFFER_CHARS, L'\0');
    DWORD length = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"", buffer.data(),
                                            STRING_BUFFER_CHARS, m_path.c_str());
    return std::wstring(buffer.data(), length);
}

int Inifile_CL::GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) const
{
    return static_cast<int>(GetPrivateProfileIntW(section, key, defaultValue, m_path.c_str()));
}

uint64_t Inifile_CL::GetHex64(const wchar_t* section, const wchar_t* key, uint64_t defaultValue) const
{
    const std::wstring text = GetString(section, key, L"");
    if (text.empty())
        return defaultValue;
    // The character between the halves is skipped unseen: any separator will do.
    const uint64_t high = ParseHexPart(text.substr(0, HEX64_HALF_CHARS), 0);
    const uint64_t low = ParseHexPart(text, HEX64_LOW_START);
    return (high << 32) | low;
}

void Inifile_CL::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) const
{
    WritePrivateProfileStringW(section, key, value, m_path.c_str());
}

void Inifile_CL::WriteInt(int value, const wchar_t* section, const wchar_t* key) const
{
    wchar_t text[INDEXED_KEY_MAX_CHARS + 1];
    swprintf(text, INDEXED_KEY_MAX_CHARS + 1, L"%d", value);
    WriteString(section, key, text);
}

void Inifile_CL::WriteStruct(const wchar_t* section, const wchar_t* key, const void* data, UINT size) const
{
    WritePrivateProfileStructW(section, key, const_cast<void*>(data), size, m_path.c_str());
}

bool Inifile_CL::GetStruct(const wchar_t* section, const wchar_t* key, void* destination, UINT size) const
{
    // Wine reads only as many digits as the requested size needs, so a longer stored
    // structure can pass when its next byte happens to equal the checksum: the stored
    // text must be exactly two digits per byte plus the two checksum digits.
    const DWORD storedChars = 2 * size + 2;
    std::vector<wchar_t> text(storedChars + 2, L'\0');
    if (GetPrivateProfileStringW(section, key, L"", text.data(), storedChars + 2, m_path.c_str()) != storedChars)
        return false;
    // The system may fill part of the buffer before it notices a wrong size or
    // checksum: read into a scratch copy so a failed read leaves the caller's data alone.
    std::vector<unsigned char> scratch(size ? size : 1);
    if (!GetPrivateProfileStructW(section, key, scratch.data(), size, m_path.c_str()))
        return false;
    if (size)
        memcpy(destination, scratch.data(), size);
    return true;
}

void Inifile_CL::DeleteKey(const wchar_t* section, const wchar_t* key) const
{
    WritePrivateProfileStringW(section, key, nullptr, m_path.c_str());
}

std::wstring Inifile_CL::GetFolder() const
{
    return GetFolderOfPath(m_path);
}

void InitInifile(const std::wstring& path)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        WriteLog(g_LogFile, L"Inifile新規作成 = %ls", path.c_str());
        // A file that starts with the byte-order mark makes the private-profile
        // functions write everything after it as UTF-16LE.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file != INVALID_HANDLE_VALUE)
        {
            static const unsigned char byteOrderMark[2] = {0xFF, 0xFE};
            DWORD written = 0;
            WriteFile(file, byteOrderMark, sizeof(byteOrderMark), &written, nullptr);
            CloseHandle(file);
        }
    }
    g_Inifile.SetPath(path);
}

std::wstring IniIndexedKey(const wchar_t* prefix, int number)
{
    return NameWithNumber(prefix, number).substr(0, INDEXED_KEY_MAX_CHARS);
}

RECT LoadWindowRect(const wchar_t* section, const wchar_t* key, const RECT& defaultRect)
{
    static_assert(sizeof(RECT) == 16, "a saved rectangle is four 32-bit fields");
    RECT saved;
    if (!g_Inifile.GetStruct(section, key, &saved, sizeof(saved)))
        return defaultRect;
    MultiScreen_CL screens;
    screens.Refresh();
    // Only the top-left corner must be visible: the user can reach the title bar
    // from there, whatever the size.
    for (const MonitorRecord_ST& monitor : screens.GetMonitors())
    {
        if (PointInWorkArea(monitor.info.rcWork, saved.left, saved.top))
            return saved;
    }
    return defaultRect;
}

void SaveWindowRect(const wchar_t* section, const wchar_t* key, HWND window)
{
    RECT rect;
    if (window && GetWindowRect(window, &rect))
        g_Inifile.WriteStruct(section, key, &rect, sizeof(rect));
}
