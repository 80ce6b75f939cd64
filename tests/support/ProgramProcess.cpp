#include "tests/support/ProgramProcess.h"

#include <commctrl.h>

#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
struct FindArgs
{
    DWORD process;
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* args = reinterpret_cast<FindArgs*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == args->process && IsWindowVisible(window) && (*args->match)(window))
    {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}
}

std::wstring WinePathOf(const char* linuxPath)
{
    std::wstring wide(L"Z:");
    for (const char* c = linuxPath; *c; ++c)
        wide.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return wide;
}

ProgramProcess::ProgramProcess(const std::wstring& programPath, const std::wstring& folder) : m_folder(folder)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    m_exe = folder + programPath.substr(programPath.find_last_of(L'\\'));
    m_ready = CopyFileW(programPath.c_str(), m_exe.c_str(), FALSE) && WriteFileBytes(folder + L"\\NoInstall.txt", "");
}

ProgramProcess::~ProgramProcess()
{
    Kill();
}

bool ProgramProcess::Start(const std::wstring& arguments)
{
    Kill();
    std::wstring command = L"\"" + m_exe + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    STARTUPINFOW startup = {sizeof(startup)};
    return CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(), &startup,
                          &m_info) != 0;
}

DWORD ProgramProcess::WaitForExit(DWORD timeoutMs)
{
    if (!m_info.hProcess || WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return 0xDEAD;
    DWORD code = 0xDEAD;
    GetExitCodeProcess(m_info.hProcess, &code);
    return code;
}

void ProgramProcess::Kill()
{
    if (!m_info.hProcess)
        return;
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
    {
        TerminateProcess(m_info.hProcess, 1);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
    CloseHandle(m_info.hProcess);
    CloseHandle(m_info.hThread);
    m_info = {};
}

HWND ProgramProcess::WaitForWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs) const
{
    FindArgs args = {m_info.dwProcessId, &match, nullptr};
    PumpUntil(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&args));
            return args.found != nullptr;
        },
        timeoutMs);
    return args.found;
}

HWND ProgramProcess::WaitForWindowTitled(const std::wstring& title, DWORD timeoutMs) const
{
    return WaitForWindow([&](HWND window) { return WindowText(window) == title; }, timeoutMs);
}

HWND ProgramProcess::WaitForWindowOfClass(const wchar_t* className, DWORD timeoutMs) const
{
    return WaitForWindow([&](HWND window) { return ClassNameOf(window) == className; }, timeoutMs);
}

std::wstring ProgramProcess::StatusBarText(HWND statusBar, int part) const
{
    const size_t units = 1024;
    void* remote = VirtualAllocEx(m_info.hProcess, nullptr, units * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    if (!remote)
        return L"<no memory>";
    std::wstring text;
    const LRESULT length = SendMessageW(statusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    if (LOWORD(length) < units)
    {
        SendMessageW(statusBar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote));
        text.resize(LOWORD(length));
        ReadProcessMemory(m_info.hProcess, remote, &text[0], text.size() * sizeof(wchar_t), nullptr);
    }
    VirtualFreeEx(m_info.hProcess, remote, 0, MEM_RELEASE);
    return text;
}

bool ProgramProcess::Answers(HWND window, DWORD timeoutMs) const
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

std::wstring RemoteControlText(HWND control)
{
    wchar_t text[1024] = L"";
    SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring MessageBoxText(HWND box)
{
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr))
    {
        std::wstring text = RemoteControlText(child);
        if (!text.empty())
            return text;
    }
    return L"";
}

std::wstring ReadUtf16File(const std::wstring& path, bool withMark)
{
    std::string bytes = ReadFileBytes(path);
    const size_t skip = withMark ? 2 : 0;
    if (bytes.size() < skip)
        return L"";
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + skip), (bytes.size() - skip) / 2);
}
