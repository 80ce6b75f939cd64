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
HWND WaitForWindow(DWORD process, const wchar_t* title, DWORD timeoutMs = 30000, HWND except = nullptr);
// A visible top-level window of the process (any process when 0) with that window class,
// waited for.
HWND WaitForWindowOfClass(DWORD process, const wchar_t* className, DWORD timeoutMs = 30000);
// A status bar part's text in another process, read through memory allocated there
// (SB_GETTEXT takes a pointer into the status bar's own process).
std::wstring RemoteStatusBarText(HANDLE process, HWND statusBar, int part);
// Whether the window's thread still answers a message within the time.
bool WindowAnswers(HWND window, DWORD timeoutMs = 20000);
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
    // Starts folder\fileName, with the arguments after its quoted path, with folder as its
    // current folder; a run started before is ended first.
    bool Start(const std::wstring& folder, const std::wstring& fileName, const std::wstring& arguments = L"");
    // Takes over a run that another program started, to be ended like one started here.
    bool Attach(DWORD processId);
    // Ends the run when it is still going.
    void Terminate();
    // Waits for the end; the exit code, or STILL_ACTIVE when it has not ended in time.
    DWORD WaitForExit(DWORD timeoutMs = 30000);
    // Waits until the program has finished starting and waits for input: a window state
    // set from outside before then may be undone by the program's own start-up.
    bool WaitUntilIdle(DWORD timeoutMs = 30000);
    // Posts WM_CLOSE to the window and waits for the end, as WaitForExit.
    DWORD CloseAndWait(HWND window);

    HANDLE Handle() const { return m_process.hProcess; }
    DWORD Id() const { return m_process.dwProcessId; }

private:
    PROCESS_INFORMATION m_process = {};
};
