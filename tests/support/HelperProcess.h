#pragma once
// A helper program that a test starts as a separate process: it signals a ready event once
// it has set itself up and ends when the test sets its quit event. The event names are made
// here and put on the helper's command line by the test.
#include <windows.h>

#include <string>

// The full path of a program built beside the running test program.
std::wstring ProgramBesideTest(const std::wstring& fileName);

class HelperProcess
{
public:
    // prefix makes the event names unique to the test.
    explicit HelperProcess(const std::wstring& prefix);
    // Lets a running helper end (see Quit) and closes the handles.
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    const std::wstring& ReadyName() const { return m_readyName; }
    const std::wstring& QuitName() const { return m_quitName; }

    // Starts the command line; false (and the test fails) when the process cannot start.
    bool Start(const std::wstring& commandLine);
    // True once the helper has signalled ready or has ended.
    bool WaitReady(DWORD timeoutMs = 30000);
    // Sets the quit event and waits for the end; the exit code, or -1 when the helper had to
    // be stopped.
    int Quit();
    // Sets the quit event and returns at once (a helper may take it as its signal to act).
    void SignalQuit();
    // Ends the helper at once, as a crash or the task manager would, and waits until it is gone.
    void Terminate();

    DWORD ProcessId() const { return m_processId; }

private:
    std::wstring m_readyName;
    std::wstring m_quitName;
    HANDLE m_ready = nullptr;
    HANDLE m_quit = nullptr;
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
};
