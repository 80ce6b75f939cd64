#pragma once
// One of the suite's programs started as a process of its own from a throwaway program
// folder ("NoInstall.txt" beside a copy of the program, so its settings and log stay there),
// and reading its windows from outside.
#include <windows.h>

#include <functional>
#include <string>

// The Windows form of a build path: Wine shows the root file system as drive Z:.
std::wstring WinePathOf(const char* linuxPath);

// A copy of a program in its own folder; the process it started is ended when the object
// goes (when it has not ended by itself).
class ProgramProcess
{
public:
    // Copies the program into folder (created when missing) with "NoInstall.txt" beside it.
    ProgramProcess(const std::wstring& programPath, const std::wstring& folder);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // False when the copy could not be made.
    bool Ready() const { return m_ready; }
    const std::wstring& Folder() const { return m_folder; }
    const std::wstring& ExePath() const { return m_exe; }

    // Starts the copy with the arguments after its quoted path, in its own folder; a
    // process started before is ended first.
    bool Start(const std::wstring& arguments = std::wstring());
    DWORD ProcessId() const { return m_info.dwProcessId; }
    HANDLE Process() const { return m_info.hProcess; }
    // Waits for the process to end; its exit code, or 0xDEAD when it is still running.
    DWORD WaitForExit(DWORD timeoutMs = 10000);
    // Ends a process that still runs.
    void Kill();

    // The first visible top-level window of the process that match accepts, waiting for it.
    HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs = 10000) const;
    HWND WaitForWindowTitled(const std::wstring& title, DWORD timeoutMs = 10000) const;
    HWND WaitForWindowOfClass(const wchar_t* className, DWORD timeoutMs = 10000) const;
    // A status bar part's text, read through memory in the process (SB_GETTEXT takes a
    // pointer into the status bar's own process).
    std::wstring StatusBarText(HWND statusBar, int part) const;
    // Whether the process's window still answers a message within the time.
    bool Answers(HWND window, DWORD timeoutMs = 5000) const;

private:
    std::wstring m_folder;
    std::wstring m_exe;
    bool m_ready = false;
    PROCESS_INFORMATION m_info = {};
};

// A control's text in another process: GetWindowText does not ask a control there.
std::wstring RemoteControlText(HWND control);
// The message of a message box: its first static text that is not empty (the icon's is).
std::wstring MessageBoxText(HWND box);
// A UTF-16LE file's text, after its byte-order mark when it has one; empty when it cannot
// be read.
std::wstring ReadUtf16File(const std::wstring& path, bool withMark = true);
