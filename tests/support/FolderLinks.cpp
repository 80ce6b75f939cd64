#include "tests/support/FolderLinks.h"

#include <windows.h>

namespace
{
// Wine's Linux path of a Windows path; empty when there is none (or not under Wine).
std::string UnixPath(const std::wstring& path)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = unixName ? unixName(path.c_str()) : nullptr;
    if (!unix)
        return std::string();
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}
}

FolderLinks::~FolderLinks()
{
    for (const std::wstring& link : m_links)
    {
        if (!RemoveDirectoryW(link.c_str()))
            RunOnLinux("/bin/rm -f", link, [&] { return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
}

bool FolderLinks::Make(const std::wstring& link, const std::wstring& target)
{
    auto linked = [&] {
        DWORD attributes = GetFileAttributesW(link.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    };
    m_links.push_back(link);
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && linked())
        return true;
    // ln takes an absolute target by its Linux path, a relative one as it stands.
    std::string linuxTarget = target.size() > 2 && target[1] == L':' ? UnixPath(target)
                                                                     : std::string(target.begin(), target.end());
    if (linuxTarget.empty())
        return false;
    return RunOnLinux("/bin/ln -s \"" + linuxTarget + "\"", link, linked);
}

bool FolderLinks::RunOnLinux(const std::string& command, const std::wstring& link, const std::function<bool()>& done)
{
    std::string unixLink = UnixPath(link);
    if (unixLink.empty())
        return false;
    std::string line = command + " \"" + unixLink + "\"";
    std::wstring wide(line.begin(), line.end());
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &wide[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Wine gives no handle that can be waited for on a Linux process: look for its result.
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);
    for (int tries = 0; tries < 500 && !done(); ++tries)
        Sleep(10);
    return done();
}
