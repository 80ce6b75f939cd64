/*
 * Splits, completes and compares Windows paths, finds unused temporary names and reads whole
 * files. The text functions look only at the string, while GetFullPath, IsSameFile and the
 * existence checks ask the system. Functions that return a string report failure as an empty one.
 * IsPathBelow and IsSameFile build on GetFullPath because relative and differently written paths
 * cannot be compared as they stand.
 */
#include "library/text/PathHelpers.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "library/text/StringHelpers.h"

namespace
{
constexpr size_t READ_BLOCK_BYTES = 1048576;
// The longest path the system has: 32767 characters and the terminator.
constexpr size_t LONGEST_PATH = 32768;

bool FileExists(const std::wstring& path)
{
    // Folders count as well, since a folder's name is just as taken.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct FileCloser
{
    void operator()(FILE* file) const { fclose(file); }
};

struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Opened for no access and with full sharing, so that no holder of the file, however it
// shares it, keeps the question from being asked or is disturbed by it.
bool ReadFileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info)
{
    // The backup flag is what lets a folder be opened like a file.
    HANDLE opened = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    // Wrapped only after the check: INVALID_HANDLE_VALUE is not null, so the pointer would try to
    // close it.
    std::unique_ptr<void, HandleCloser> file(opened);
    return GetFileInformationByHandle(file.get(), info) != FALSE;
}
}

std::wstring GetModulePath()
{
    // A program may lie in a folder whose path is longer than MAX_PATH where the system lets
    // it run from there: the buffer grows until the whole path fits (a cut one says "full").
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        // A path that fits is reported without its terminator, so its length is below the buffer
        // size; a cut one reports the full size.
        if (length < buffer.size())
        {
            buffer.resize(length);
            return buffer;
        }
        // Doubling from 260 reaches 33280 after seven steps, enough for the longest path, so the
        // loop ends there.
        if (buffer.size() >= LONGEST_PATH)
            return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring GetModuleFolder()
{
    return GetFolderOfPath(GetModulePath());
}

std::wstring GetFolderOfPath(const std::wstring& path)
{
    // Only the backslash separates. C:\a\b.txt gives C:\a, and a bare file name gives an empty
    // folder.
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
    // A path that ends in a backslash gives an empty name.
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
    // When the buffer is too small the call returns the size it needs, not a length written.
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return std::wstring(buffer, length);
}

std::wstring MakeUnusedTempFileName(const std::wstring& prefix, const std::wstring& folder, int tries)
{
    const std::wstring where = folder.empty() ? GetTempFolder() : folder;
    for (int tried = 0; tried < tries; ++tried)
    {
        // Stays within 0 to 65534, as the system uses only the low 16 bits of the number.
        const UINT number = static_cast<UINT>(rand() % 0xFFFF);
        // Number 0 would make the system create a file of its own choosing.
        if (number == 0)
            continue;
        wchar_t name[MAX_PATH] = L"";
        if (GetTempFileNameW(where.c_str(), prefix.c_str(), number, name) == 0)
            continue;
        // With a number other than 0 the system only composes the name and does not look whether
        // it is taken, so that is asked here.
        if (!FileExists(name))
            return name;
    }
    return std::wstring();
}

std::wstring GetFullPath(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    // Called without a buffer, this returns the size including the terminator; the second call
    // returns the length without it. A result not below needed therefore means that the path did
    // not fit.
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::wstring();
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed)
        return std::wstring();
    full.resize(length);
    return full;
}

bool IsPathBelow(const std::wstring& path, const std::wstring& folder)
{
    std::wstring fullPath = GetFullPath(path);
    std::wstring fullFolder = GetFullPath(folder);
    if (fullPath.empty() || fullFolder.empty())
        return false;
    // Without the closing backslash, C:\abc would count as below C:\ab.
    if (fullFolder.back() != L'\\')
        fullFolder += L'\\';
    // The path must be longer than the folder, so the folder is not below itself.
    return fullPath.size() > fullFolder.size() && EqualsIgnoringCase(fullPath.substr(0, fullFolder.size()), fullFolder);
}

bool IsSameFile(const std::wstring& a, const std::wstring& b)
{
    BY_HANDLE_FILE_INFORMATION first = {};
    BY_HANDLE_FILE_INFORMATION second = {};
    // Volume and file index agree for one file reached by different spellings or hard links. If
    // either path cannot be opened, the full paths are compared instead.
    if (ReadFileIdentity(a, &first) && ReadFileIdentity(b, &second))
        return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
               first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
    const std::wstring fullA = GetFullPath(a);
    // Two paths that both fail to resolve would otherwise compare equal as empty strings.
    return !fullA.empty() && EqualsIgnoringCase(fullA, GetFullPath(b));
}

bool IsRegularFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it needs a test of its
    // own.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsExistingFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Without the first test, a missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFileToString(const std::wstring& path)
{
    std::string raw;
    {
        std::unique_ptr<FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
        // A file that cannot be opened gives the same empty result as an empty file.
        if (!file)
            return std::string();
        std::string block(READ_BLOCK_BYTES, '\0');
        for (;;)
        {
            size_t got = fread(&block[0], 1, block.size(), file.get());
            if (got == 0)
                break;
            // Only the bytes just read are added; the rest of the block may hold older data.
            raw.append(block, 0, got);
        }
    }
    // Text-mode reading without the runtime's text mode, which would also end the
    // file at the first Ctrl+Z byte.
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
    {
        // Only a CR directly before an LF is dropped: CR CR LF becomes CR LF, and a lone CR stays.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return text;
}
