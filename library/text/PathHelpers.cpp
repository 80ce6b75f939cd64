#include "library/text/PathHelpers.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>

namespace
{
constexpr int MAX_TEMP_NAME_TRIES = 10000;
constexpr size_t READ_BLOCK_BYTES = 1048576;

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct FileCloser
{
    void operator()(FILE* file) const { fclose(file); }
};
}

std::wstring GetModulePath()
{
    wchar_t buffer[MAX_PATH] = L"";
    DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(buffer, length);
}

std::wstring GetModuleFolder()
{
    return GetFolderOfPath(GetModulePath());
}

std::wstring GetFolderOfPath(const std::wstring& path)
{
    size_t at = path.rfind(L'\\');
    if (at == std::wstring::npos)
        return std::wstring();
    return path.substr(0, at);
}

std::wstring GetFileNameOfPath(const std::wstring& path)
{
    size_t at = path.rfind(L'\\');
    if (at == std::wstring::npos)
        return path;
    return path.substr(at + 1);
}

std::wstring NameWithNumber(const std::wstring& name, int number)
{
    wchar_t buffer[MAX_PATH];
    swprintf(buffer, MAX_PATH, L"%ls%d", name.c_str(), number);
    return buffer;
}

std::wstring GetTempFolder()
{
    wchar_t buffer[MAX_PATH] = L"";
    DWORD length = GetTempPathW(MAX_PATH, buffer);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(buffer, length);
}

std::wstring MakeUnusedTempFileName(const std::wstring& prefix, const std::wstring& folder)
{
    const std::wstring where = folder.empty() ? GetTempFolder() : folder;
    for (int tries = 0; tries < MAX_TEMP_NAME_TRIES; ++tries)
    {
        const UINT number = static_cast<UINT>(rand() % 0xFFFF);
        // Number 0 would make the system create a file of its own choosing.
        if (number == 0)
            continue;
        wchar_t name[MAX_PATH] = L"";
        if (GetTempFileNameW(where.c_str(), prefix.c_str(), number, name) == 0)
            continue;
        if (!FileExists(name))
            return name;
    }
    return std::wstring();
}

bool IsRegularFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFileToString(const std::wstring& path)
{
    std::string raw;
    {
        std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
        if (!file)
            return std::string();
        std::string block(READ_BLOCK_BYTES, '\0');
        for (;;)
        {
            size_t got = fread(&block[0], 1, block.size(), file.get());
            if (got == 0)
                break;
            raw.append(block, 0, got);
        }
    }
    // Text-mode reading without the runtime's text mode, which would also end the
    // file at the first Ctrl+Z byte.
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return text;
}
