// The worker-thread base: queue ready when Start returns, quit on Stop, start once.
#include <gtest/gtest.h>

#include <vector>

#include "grep/scan/ThreadBase.h"

namespace
{
constexpr UINT TM_TEST = TM_FIRST + 100;

class RecordingThread : public ThreadBase_CL
{
public:
    explicit RecordingThread(bool once) { SetStartOnce(once); }
    // Stop is called here and not left to the base destructor, because by then the members that
    // OnThreadMessage writes would already be destroyed.
    ~RecordingThread() override { Stop(); }

    // Runs on the worker thread and writes the fields without a lock, so the tests read them only
    // after Stop.
    int OnThreadMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == TM_TEST)
        {
            seen.push_back(static_cast<int>(wParam));
            seenCancel = IsCancelled();
            threadId = GetCurrentThreadId();
        }
        return 0;
    }

    std::vector<int> seen;
    // Starts as true, so a false seen later must have been written by a handled message.
    bool seenCancel = true;
    DWORD threadId = 0;
};
}

TEST(ThreadBase, MessagesPostedRightAfterStartArrive)
{
    RecordingThread thread(false);
    // Set before Start, to show that a cancel left from earlier does not reach the new run.
    thread.SetCancel();
    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(thread.IsRunning());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(thread.PostToThread(TM_TEST, static_cast<WPARAM>(i), 0));
    // Messages already posted must still be handled before the thread ends, or some of 0, 1 and 2
    // would be missing below.
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), thread.seen);
    EXPECT_FALSE(thread.seenCancel); // Start clears the flag
    EXPECT_NE(GetCurrentThreadId(), thread.threadId);
    EXPECT_FALSE(thread.PostToThread(TM_TEST, 9, 0));
}

TEST(ThreadBase, StartOnceIgnoresASecondStart)
{
    RecordingThread thread(true);
    ASSERT_TRUE(thread.Start());
    DWORD first = thread.ThreadId();
    thread.SetCancel();
    // The second call reports success but changes nothing: the thread id stays the same and the
    // cancel flag just set is not cleared.
    EXPECT_TRUE(thread.Start());
    EXPECT_EQ(first, thread.ThreadId());
    EXPECT_TRUE(thread.IsCancelled());
}

TEST(ThreadBase, RestartableWithoutStartOnce)
{
    RecordingThread thread(false);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.PostToThread(TM_TEST, 1, 0));
    // Starting again without a Stop in between must not lose message 1 or let message 2 overtake
    // it.
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(thread.PostToThread(TM_TEST, 2, 0));
    thread.Stop();
    EXPECT_EQ((std::vector<int>{1, 2}), thread.seen);
}
