#pragma once
// The program's settings file: one UTF-16LE initialisation file in the data folder,
// read and written key by key through the private-profile functions (nothing cached).
#include <windows.h>

#include <cstdint>
#include <string>

// 64-bit values are stored as the high and low 32 bits in hexadecimal, "hhhhhhhh:llllllll".
#define INI_HEX64_FORMAT L"%08x:%08x"

class Inifile_CL
{
public:
    Inifile_CL() = default;
    virtual ~Inifile_CL() = default;

    // At most 8191 characters come back; a longer value is cut.
    std::wstring GetString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue) const;
    int GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) const;
    uint64_t GetHex64(const wchar_t* section, const wchar_t* key, uint64_t defaultValue) const;
    void WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;
    void WriteInt(int value, const wchar_t* section, const wchar_t* key) const;
    void WriteStruct(const wchar_t* section, const wchar_t* key, const void* data, UINT size) const;
    // True only when a structure of exactly size bytes with a valid checksum was read;
    // destination is left untouched otherwise.
    bool GetStruct(const wchar_t* section, const wchar_t* key, void* destination, UINT size) const;
    void DeleteKey(const wchar_t* section, const wchar_t* key) const;
    // The data folder: the settings path without its file name.
    std::wstring GetFolder() const;

    const std::wstring& GetPath() const { return m_path; }
    void SetPath(const std::wstring& path) { m_path = path; }

private:
    std::wstring m_path;
};

extern Inifile_CL g_Inifile;

// Points g_Inifile at path (absolute), creating the file as an empty UTF-16LE file when missing.
void InitInifile(const std::wstring& path);
// Key of list entry number: prefix followed by the number ("item12").
std::wstring IniIndexedKey(const wchar_t* prefix, int number);
// A window rectangle saved with WriteStruct, or defaultRect when it is missing, damaged
// or its top-left corner lies on no monitor's work area.
RECT LoadWindowRect(const wchar_t* section, const wchar_t* key, const RECT& defaultRect);
// Stores the window's rectangle for LoadWindowRect; nothing when it has none.
void SaveWindowRect(const wchar_t* section, const wchar_t* key, HWND window);
