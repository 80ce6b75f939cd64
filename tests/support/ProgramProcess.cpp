/*
 * Drives a program from outside: it is copied to a folder, started or attached to, its windows are
 * found by polling the top-level windows, and its controls are read with messages. ProgramProcess
 * owns the process handles and ends its run when destroyed or given another one. The waits return
 * null, false or STILL_ACTIVE when time runs out, so a caller has to check the result before going
 * on.
 */
#include "tests/support/ProgramProcess.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>

#include "library/sharedmemory/Mutex.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestProgramJob.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
struct FindArgs
{
    DWORD process;
    const std::function<bool(HWND)>* match;
    HWND found;
};

// Returning FALSE stops the enumeration at the first match; hidden windows are passed over, so a
// window is found only once it is shown.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* args = reinterpret_cast<FindArgs*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if ((args->process == 0 || process == args->process) && IsWindowVisible(window) && (*args->match)(window))
    {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForMatchingWindow(DWORD process, const std::function<bool(HWND)>& match, DWORD timeoutMs)
{
    FindArgs args = {process, &match, nullptr};
    // Enumerates anew at each check, as the window may appear at any time; found stays null if it
    // never does.
    PumpUntil(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&args));
            return args.found != nullptr;
        },
        timeoutMs);
    return args.found;
}
}

// "/build/app.exe" becomes "Z:\build\app.exe". Each char is widened by itself, so the path has to
// be plain ASCII.
std::wstring BuiltProgram(const std::string& path)
{
    std::wstring wide(L"Z:");
    for (char c : path)
        wide.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return wide;
}

HWND WaitForWindow(DWORD process, const wchar_t* title, DWORD timeoutMs, HWND except)
{
    return WaitForMatchingWindow(
        process, [&](HWND window) { return window != except && (!title || WindowText(window) == title); }, timeoutMs);
}

HWND WaitForWindowOfClass(DWORD process, const wchar_t* className, DWORD timeoutMs)
{
    return WaitForMatchingWindow(process, [&](HWND window) { return ClassNameOf(window) == className; }, timeoutMs);
}

std::wstring RemoteStatusBarText(HANDLE process, HWND statusBar, int part)
{
    const size_t units = 1024;
    void* remote = VirtualAllocEx(process, nullptr, units * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    if (!remote)
        return L"<no memory in the process>";
    std::wstring text;
    const LRESULT length = SendMessageW(statusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    // The low word is the length, the high word the way the part is drawn. At most 1023 characters
    // are fetched, which leaves room for the closing null; a longer text comes back empty.
    if (LOWORD(length) < units)
    {
        SendMessageW(statusBar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(remote));
        text.resize(LOWORD(length));
        // The text now lies in the other process and has to be copied over before that memory is
        // freed.
        ReadProcessMemory(process, remote, &text[0], text.size() * sizeof(wchar_t), nullptr);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

bool WindowAnswers(HWND window, DWORD timeoutMs)
{
    DWORD_PTR result = 0;
    // WM_NULL does nothing in the window, so only the reply counts. SMTO_ABORTIFHUNG gives up
    // early on a thread the system already regards as hung.
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

std::wstring ControlText(HWND control)
{
    // Holds 511 characters and the closing null; a longer text is cut.
    wchar_t text[512] = L"";
    SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring BoxText(HWND box)
{
    // Each search starts after the child found last, so the static controls are tried in their
    // window order.
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr))
    {
        std::wstring text = ControlText(child);
        if (!text.empty())
            return text;
    }
    return L"";
}

std::wstring Utf16File(const std::wstring& path, bool withMark)
{
    std::string bytes = ReadFileBytes(path);
    size_t skip = withMark ? 2 : 0;
    if (bytes.size() < skip)
        return L"";
    // The count is in 2-byte units: 10 bytes with a mark give 4 characters. A file shorter than
    // its mark gives an empty text.
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + skip), (bytes.size() - skip) / 2);
}

void ExpectStartedIn(const std::wstring& dataFolder, const std::wstring& settingsName, const std::wstring& logName)
{
    const std::wstring log = Utf16File(dataFolder + L"\\" + logName);
    EXPECT_NE(std::wstring::npos, log.find(L"Inifile新規作成 = ")) << Utf8(log);
    // The start line is expected on a line of its own, right after a log line whose message is
    // empty.
    EXPECT_NE(std::wstring::npos, log.find(L" : \r\n★★★★★ アプリ起動 ★★★★★\r\n")) << Utf8(log);
    EXPECT_NE(std::wstring::npos, log.find(L"DataFolderPath = \"" + dataFolder + L"\"")) << Utf8(log);
    EXPECT_EQ(std::string("\xFF\xFE", 2), ReadFileBytes(dataFolder + L"\\" + settingsName).substr(0, 2));
    // Opened, not created: this succeeds only while some process holds the mutex.
    HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, SUITE_MUTEX_NAME);
    EXPECT_TRUE(running) << "the suite's running mark is missing";
    if (running)
        CloseHandle(running);
}

ProgramProcess::~ProgramProcess()
{
    Terminate();
}

void ProgramProcess::Terminate()
{
    if (!m_process.hProcess)
        return;
    // A wait of 0 ms just asks whether the process still runs. TerminateProcess returns before the
    // process is gone, hence the second wait.
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
    {
        TerminateProcess(m_process.hProcess, 1);
        WaitForSingleObject(m_process.hProcess, 5000);
    }
    CloseHandle(m_process.hProcess);
    // A run taken over by Attach has no thread handle.
    if (m_process.hThread)
        CloseHandle(m_process.hThread);
    // With the handles cleared, another call, such as the destructor's, returns at once.
    m_process = {};
}

bool ProgramProcess::Attach(DWORD processId)
{
    // Ends the run held so far, whose handles would otherwise be overwritten and leak.
    Terminate();
    m_process.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!m_process.hProcess)
        return false;
    m_process.dwProcessId = processId;
    return true;
}

bool ProgramProcess::Place(const std::string& builtPath, const std::wstring& folder, const std::wstring& fileName)
{
    // FALSE lets the copy replace an existing file; the marker file is written only if the copy
    // succeeded.
    return CopyFileW(BuiltProgram(builtPath).c_str(), (folder + L"\\" + fileName).c_str(), FALSE) &&
           WriteFileBytes(folder + L"\\NoInstall.txt", "");
}

bool ProgramProcess::Start(const std::wstring& folder, const std::wstring& fileName, const std::wstring& arguments)
{
    Terminate();
    // The quotes keep a path with spaces together as the first argument.
    std::wstring command = L"\"" + folder + L"\\" + fileName + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    return TestProgramJob::Start(command, folder.c_str(), &m_process);
}

DWORD ProgramProcess::WaitForExit(DWORD timeoutMs)
{
    // Also what is returned when no process was started.
    DWORD code = STILL_ACTIVE;
    if (m_process.hProcess && WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(m_process.hProcess, &code);
    return code;
}

bool ProgramProcess::WaitUntilIdle(DWORD timeoutMs)
{
    // WaitForInputIdle gives 0 on success; a time-out and an error both count as not idle.
    return m_process.hProcess && WaitForInputIdle(m_process.hProcess, timeoutMs) == 0;
}

DWORD ProgramProcess::CloseAndWait(HWND window)
{
    // Posted, not sent, so a window that is slow to close cannot block the caller beyond the wait
    // that follows.
    PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForExit();
}
