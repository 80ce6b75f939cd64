/*
 * Starts processes suspended, puts them into one kill-on-close job and then lets them run. The job
 * is made on the first successful start and its handle is deliberately kept open.
 */
#include "tests/support/TestProgramJob.h"

#include <cstdio>

HANDLE TestProgramJob::Job()
{
    // Initialised once, even with several threads calling; a null from a failed attempt is kept
    // too, so it is not retried.
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made && !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof(limits)))
        {
            printf("the test program's job cannot end its processes (%lu)\n", GetLastError());
            CloseHandle(made);
            made = nullptr;
        }
        else if (!made)
        {
            printf("no job for the test program's processes (%lu)\n", GetLastError());
        }
        return made;
    }();
    return job;
}

bool TestProgramJob::Start(const std::wstring& commandLine, const wchar_t* folder, PROCESS_INFORMATION* started)
{
    // CreateProcessW may write into its command line, so it gets a private copy.
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // Suspended until it is in the job, so that nothing it starts at once escapes the job.
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, folder, &startup, started))
        return false;
    HANDLE job = Job();
    if (job && !AssignProcessToJobObject(job, started->hProcess))
        printf("process %lu is not in the test program's job (%lu)\n", started->dwProcessId, GetLastError());
    // Reached even without a job, or the process would stay suspended. Both handles in started
    // remain open for the caller to close.
    ResumeThread(started->hThread);
    return true;
}
