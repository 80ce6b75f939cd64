#pragma once
// For tests that run a program of the suite as a process of its own: where the build put
// it, starting and ending it, waiting for its windows, reading its controls and the UTF-16 files it writes.
#include <windows.h>

#include <string>

// The Windows path of a program the build made (a Linux path; Wine shows the root file
// system as drive Z:).
std::wstring BuiltProgram(const std::string& path);
// A visible top-level window of the process with the title (any other than except when
// the title is nullptr), waited for; null when none came.
HWND WaitForWindow(DWORD process, const wchar_t* title, DWORD timeoutMs = 10000, HWND except = nullptr);
// A control's text in another process: GetWindowText does not ask the control there.
std::wstring ControlText(HWND control);
// The message of a message box: its static text that is not empty (the icon's is).
std::wstring BoxText(HWND box);
// A UTF-16LE file's text, after its byte-order mark when it has one.
std::wstring Utf16File(const std::wstring& path, bool withMark = true);

// Checks what every program of the suite leaves in its data folder when it has started: the
// settings file (new, UTF-16LE), the start lines in the log, and the suite's running mark.
void ExpectStartedIn(const std::wstring& dataFolder, const std::wstring& settingsName, const std::wstring& logName);

// One run of a program, stopped at the end of the test if it is still running.
class ProgramProcess
{
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Copies the built program into folder as fileName, with "NoInstall.txt" beside it so
    // that its settings and log stay there.
    static bool Place(const std::string& builtPath, const std::wstring& folder, const std::wstring& fileName);
    // Starts folder\fileName with folder as its current folder.
    bool Start(const std::wstring& folder, const std::wstring& fileName);
    // Waits for the end; the exit code, or STILL_ACTIVE when it has not ended in time.
    DWORD WaitForExit(DWORD timeoutMs = 10000);
    // Posts WM_CLOSE to the window and waits for the end, as WaitForExit.
    DWORD CloseAndWait(HWND window);

    HANDLE Handle() const { return m_process.hProcess; }
    DWORD Id() const { return m_process.dwProcessId; }

private:
    PROCESS_INFORMATION m_process = {};
};
