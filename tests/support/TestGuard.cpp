#include "tests/support/TestGuard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"

namespace
{
// Under Wine a crashed process may end with exit code 0 once the debugger has printed its
// backtrace, which CTest would count as a pass.
constexpr UINT CRASH_EXIT_CODE = 70;

LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* exception)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    fprintf(stderr, "unhandled exception 0x%08lx at %p in %s.%s\n",
            static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
            exception->ExceptionRecord->ExceptionAddress, test ? test->test_suite_name() : "(no test)",
            test ? test->name() : "");
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), CRASH_EXIT_CODE);
    return EXCEPTION_EXECUTE_HANDLER;
}

class GuardListener : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo& test) override
    {
        SetTestThread(GetCurrentThreadId());
        TakeUnexpectedMessageBoxes();
        StartTestWatchdog(std::string(test.test_suite_name()) + "." + test.name());
    }

    // gtest calls OnTestEnd in reverse order of the listeners, so this runs before the
    // result printer and the failures are printed with the test they belong to.
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (StopTestWatchdog())
            ADD_FAILURE() << "the test ran past its time limit; the watchdog closed its windows";
        for (const std::string& box : TakeUnexpectedMessageBoxes())
            ADD_FAILURE() << box << " (on another thread)";
    }
};
}

void InstallTestGuard()
{
    SetUnhandledExceptionFilter(EndOnCrash);
    InstallUnexpectedMessageBoxHandler();
    testing::UnitTest::GetInstance()->listeners().Append(new GuardListener);
}
