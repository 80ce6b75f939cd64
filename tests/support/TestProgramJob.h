#pragma once
// The job of a test program: every process a test starts is put into it, and the job ends
// them all when the test program ends, however it ends (a failed check, a crash, a time-out),
// so that no program of one test run is left running into the next. Processes they start
// themselves join the job with them.
#include <windows.h>

#include <string>

class TestProgramJob
{
public:
    // CreateProcessW of the command line (with folder as the current folder when given),
    // placed into the job before it runs; false, with the system's error, when it cannot be
    // started. A process that cannot be put into the job still runs; the failure is written
    // to the test's output.
    static bool Start(const std::wstring& commandLine, const wchar_t* folder, PROCESS_INFORMATION* started);

private:
    // The job handle, made once and held until the test program ends: its closing at the end
    // is what ends the processes in it.
    static HANDLE Job();
};
