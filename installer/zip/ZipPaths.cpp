#include "installer/zip/ZipPaths.h"

#include "library/text/StringHelpers.h"

namespace
{
std::wstring FullPath(const std::wstring& path)
{
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed)
        return std::wstring();
    full.resize(length);
    return full;
}

// Windows drops trailing dots and spaces from names, so ". ." or "... " can still
// mean the parent folder: any name made only of them with two dots is refused.
bool IsParentLike(const std::wstring& component)
{
    int dots = 0;
    for (wchar_t c : component) {
        if (c == L'.')
            ++dots;
        else if (c != L' ')
            return false;
    }
    return dots >= 2;
}
}

std::wstring JoinZipEntryPath(const std::wstring& base, const std::wstring& name)
{
    std::wstring path = base + L"\\" + name;
    ReplaceAllInPlace(path, L"/", L"\\");
    return path;
}

void ReplaceAllInPlace(std::wstring& text, const std::wstring& search, const std::wstring& replacement)
{
    text = ReplaceAll(text, search, replacement);
}

HRESULT CreateFoldersForPath(const std::wstring& path)
{
    for (size_t i = 3; i < path.size(); ++i) {
        if (path[i] != L'\\')
            continue;
        if (!CreateDirectoryW(path.substr(0, i).c_str(), nullptr)) {
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS)
                return HRESULT_FROM_WIN32(error);
        }
    }
    return S_OK;
}

bool IsZipEntryPathInside(const std::wstring& base, const std::wstring& path)
{
    // The check works on the wide path the name became, never on the archive's bytes:
    // a Shift_JIS trail byte 0x5C is no separator there.
    const std::wstring prefix = JoinZipEntryPath(base, std::wstring());
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::wstring added = path.substr(prefix.size());
    if (added[0] == L'\\' || added.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    while (start <= added.size()) {
        size_t end = added.find(L'\\', start);
        if (end == std::wstring::npos)
            end = added.size();
        if (IsParentLike(added.substr(start, end - start)))
            return false;
        start = end + 1;
    }

    std::wstring fullBase = FullPath(base);
    while (!fullBase.empty() && fullBase.back() == L'\\')
        fullBase.pop_back();
    const std::wstring fullPath = FullPath(path);
    if (fullBase.empty() || fullPath.size() <= fullBase.size() + 1)
        return false;
    return fullPath.compare(0, fullBase.size(), fullBase) == 0 && fullPath[fullBase.size()] == L'\\';
}
