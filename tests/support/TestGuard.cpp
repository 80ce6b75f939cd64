#include "tests/support/TestGuard.h"

#include <gtest/gtest.h>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"

namespace
{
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
    InstallUnexpectedMessageBoxHandler();
    testing::UnitTest::GetInstance()->listeners().Append(new GuardListener);
}
