/*
 * Lists and deletes folder trees through the Win32 find functions, makes fresh file names and
 * converts text to and from code page 932. Listing and deleting share one helper that visits a
 * folder's direct children, and each recurses into subfolders by itself. A folder that cannot be
 * searched counts as empty, so ListTree gives an empty list for a missing one.
 */
#include "TestFiles.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace
{
// FindFirstFileW brings the attributes with each name; std::filesystem asks again for
// every entry, which under Wine makes a listing several times slower.
template <typename Visit>
void ForEachChild(const std::wstring& folder, Visit visit)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        // Without this the recursion would enter the folder itself and its parent, and RemoveTree
        // would delete outside its folder.
        if (name != L"." && name != L"..")
            visit(name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

void ListInto(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& out)
{
    ForEachChild(folder, [&](const std::wstring& name, bool isFolder) {
        if (isFolder) {
            out.push_back(prefix + name + L"\\");
            ListInto(folder + L"\\" + name, prefix + name + L"\\", out);
        } else {
            out.push_back(prefix + name);
        }
    });
}
}

std::vector<std::wstring> ListTree(const std::wstring& folder)
{
    std::vector<std::wstring> out;
    ListInto(folder, L"", out);
    // The find functions promise no order, and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

void RemoveTree(const std::wstring& folder)
{
    ForEachChild(folder, [&](const std::wstring& name, bool isFolder) {
        const std::wstring path = folder + L"\\" + name;
        if (isFolder)
            RemoveTree(path);
        else
            DeleteFileW(path.c_str());
    });
    // Works only on an empty folder, so the children go first.
    RemoveDirectoryW(folder.c_str());
}

bool FileExists(const std::wstring& path)
{
    // True for a folder as well as for a file.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring NewFile(const ScratchFolder& folder, const std::wstring& extension)
{
    static std::atomic<int> counter{0};
    return folder.File(std::to_wstring(++counter) + extension);
}

std::string ShiftJis(const std::wstring& text)
{
    // The first call only counts the bytes and the second fills them in; the length is passed, so
    // no terminator is added.
    const int n = WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring FromShiftJis(const std::string& bytes)
{
    const int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), &out[0], n);
    return out;
}
