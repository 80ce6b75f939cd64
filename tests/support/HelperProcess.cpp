/*
 * Starts a helper program and steers it through two named events, ready and quit. The constructor
 * creates both events, so their names exist before the caller builds the command line for Start.
 * WaitReady, Quit and Terminate then work on the process handle, which stays open until the
 * destructor.
 */
#include "tests/support/HelperProcess.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/TestProgramJob.h"

std::wstring ProgramBesideTest(const std::wstring& fileName)
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, n);
    return self.substr(0, self.find_last_of(L'\\') + 1) + fileName;
}

HelperProcess::HelperProcess(const std::wstring& prefix)
{
    static int counter = 0;
    // The process id separates test programs running at once, and the counter separates helpers
    // within one program.
    std::wstring events = prefix + L"-helper" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    m_readyName = events + L"-ready";
    m_quitName = events + L"-quit";
    // Both events are manual-reset: once set they stay set, so a later wait still sees them.
    m_ready = CreateEventW(nullptr, TRUE, FALSE, m_readyName.c_str());
    m_quit = CreateEventW(nullptr, TRUE, FALSE, m_quitName.c_str());
}

HelperProcess::~HelperProcess()
{
    if (m_process)
    {
        // After an earlier Quit or Terminate this returns quickly, since the handle of an ended
        // process stays signalled.
        Quit();
        CloseHandle(m_process);
    }
    if (m_ready)
        CloseHandle(m_ready);
    if (m_quit)
        CloseHandle(m_quit);
}

bool HelperProcess::Start(const std::wstring& commandLine)
{
    PROCESS_INFORMATION info = {};
    bool started = false;
    DWORD error = 0;
    // Under Wine on a crowded machine a new process now and then dies while it is being set
    // up (ERROR_INTERNAL_ERROR); a second attempt starts it.
    for (int attempt = 0; attempt < 3 && !started && m_ready && m_quit; ++attempt)
    {
        started = TestProgramJob::Start(commandLine, nullptr, &info);
        error = started ? 0 : GetLastError();
        if (!started && error != ERROR_INTERNAL_ERROR)
            break;
        if (!started)
            printf("helper process not started (%lu), trying again\n", error);
    }
    if (!started)
    {
        ADD_FAILURE() << "helper process not started (" << error << ")";
        return false;
    }
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;
    return true;
}

bool HelperProcess::WaitReady(DWORD timeoutMs)
{
    if (!m_process)
        return false;
    // Waiting on the process too keeps a helper that dies early from using up the whole timeout.
    HANDLE either[2] = {m_ready, m_process};
    DWORD wait = WaitForMultipleObjects(2, either, FALSE, timeoutMs);
    return wait == WAIT_OBJECT_0 || wait == WAIT_OBJECT_0 + 1;
}

int HelperProcess::Quit()
{
    if (!m_process)
        return -1;
    SetEvent(m_quit);
    if (WaitForSingleObject(m_process, 30000) != WAIT_OBJECT_0)
    {
        TerminateProcess(m_process, 255);
        // Termination is asynchronous, so give the process time to be gone.
        WaitForSingleObject(m_process, 5000);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    return static_cast<int>(code);
}

void HelperProcess::SignalQuit()
{
    SetEvent(m_quit);
}

void HelperProcess::Terminate()
{
    if (!m_process)
        return;
    TerminateProcess(m_process, 255);
    WaitForSingleObject(m_process, 30000);
}
