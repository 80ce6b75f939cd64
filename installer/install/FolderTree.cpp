#include "installer/install/FolderTree.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "library/log/LogFile.h"
#include "library/system/FindHandle.h"

namespace
{
HRESULT LastErrorResult()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

// Calls visit(path, entry) for every entry of the folder but "." and "..", until one gives
// a failure: 0, that failure, or the enumeration's own.
template <class Visit>
HRESULT ForEachEntry(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW entry;
    FindHandle_CL find(FindFirstFileW((folder + L"\\*.*").c_str(), &entry));
    if (find.Get() == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    do
    {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const HRESULT result = visit(folder + L"\\" + name, entry);
        if (result != S_OK)
            return result;
    } while (FindNextFileW(find.Get(), &entry));
    return S_OK;
}

// A double-zero-terminated list of one path, as the shell's file operations take it.
std::wstring ShellPathList(const std::wstring& path)
{
    return path + std::wstring(2, L'\0');
}

struct TreeEntry
{
    std::wstring path; // relative, folders ending in a backslash
    uint64_t size;
    bool operator==(const TreeEntry& other) const { return path == other.path && size == other.size; }
};

// Every entry below folder with its size, in the order found; linked folders are not entered.
void ListTree(const std::wstring& folder, const std::wstring& prefix, std::vector<TreeEntry>& entries)
{
    WIN32_FIND_DATAW entry;
    FindHandle_CL find(FindFirstFileW((folder + L"\\*.*").c_str(), &entry));
    if (find.Get() == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            entries.push_back({prefix + name + L"\\", 0});
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                ListTree(folder + L"\\" + name, prefix + name + L"\\", entries);
        }
        else
        {
            entries.push_back({prefix + name, (static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow});
        }
    } while (FindNextFileW(find.Get(), &entry));
}

std::vector<TreeEntry> SortedTree(const std::wstring& folder)
{
    std::vector<TreeEntry> entries;
    ListTree(folder, L"", entries);
    std::sort(entries.begin(), entries.end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.path < b.path; });
    return entries;
}

HRESULT CopyFolder(const std::wstring& folder, const std::wstring& target)
{
    std::wstring from = ShellPathList(folder);
    std::wstring to = ShellPathList(target);
    SHFILEOPSTRUCTW copy = {};
    copy.wFunc = FO_COPY;
    copy.pFrom = from.c_str();
    copy.pTo = to.c_str();
    copy.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI; // 0x214
    int result = SHFileOperationW(&copy);
    // The shell can skip a file it cannot read and still report success: the copy counts
    // only when it holds every file of the folder at its size.
    if (result == 0 && !copy.fAnyOperationsAborted && SortedTree(folder) == SortedTree(target))
        return S_OK;
    WriteLog(g_LogFile, L"エラーコード = %d", result);
    // A half-copied theme would be listed and loaded as if it were whole.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFolderTree(target);
    return result ? HRESULT_FROM_WIN32(static_cast<DWORD>(result)) : E_ABORT;
}
}

HRESULT DeleteFolderTree(const std::wstring& folder)
{
    // A link is removed as a link: deleting through it would empty a folder elsewhere.
    DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return RemoveDirectoryW(folder.c_str()) ? S_OK : LastErrorResult();
    const HRESULT emptied = ForEachEntry(folder, [](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return DeleteFolderTree(path);
        return DeleteFileW(path.c_str()) ? S_OK : LastErrorResult();
    });
    if (emptied != S_OK)
        return emptied;
    if (!RemoveDirectoryW(folder.c_str()))
        return LastErrorResult();
    return S_OK;
}

HRESULT CanDeleteFolderTree(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LastErrorResult();
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    // Removed as a link, without looking inside.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return S_OK;
    return ForEachEntry(folder, [](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return CanDeleteFolderTree(path);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
        HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return LastErrorResult();
        CloseHandle(file);
        return S_OK;
    });
}

HRESULT MoveOrCopyFolder(const std::wstring& folder, const std::wstring& target)
{
    if (MoveFileW(folder.c_str(), target.c_str()))
        return S_OK;
    DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_NOT_SAME_DEVICE)
        return CopyFolder(folder, target);
    WriteLog(g_LogFile, L"エラーコード = %d", static_cast<int>(error));
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}
