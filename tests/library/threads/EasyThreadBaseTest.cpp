// The worker thread base: Start returns once the worker can receive thread messages, the
// flags it keeps, and that nothing a job throws takes the process down.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>

#include "library/threads/EasyThreadBase.h"

namespace
{
class ScriptThread : public EasyThreadBase_CL
{
public:
    // Joined here rather than left to the base: Run and OnExit use members of this class, which
    // are already gone when a base destructor runs.
    ~ScriptThread() override { Join(); }
    void Run(UINT_PTR argument1, UINT_PTR argument2) override
    {
        seen1 = argument1;
        seen2 = argument2;
        runningInJob = IsRunning();
        if (job)
            job();
    }
    void OnExit(int32_t cancelled) override { exitCancel = cancelled; }

    std::function<void()> job;
    UINT_PTR seen1 = 0;
    UINT_PTR seen2 = 0;
    bool runningInJob = false;
    // -1 is neither answer, so a 0 or 1 read after Join proves that OnExit ran.
    std::atomic<int32_t> exitCancel{-1};
};
}

TEST(EasyThreadBase, StartReturnsOnceTheWorkerHasItsMessageQueue)
{
    ScriptThread thread;
    // Manual reset: the signal stays set even if SetEvent comes before the worker starts to wait.
    HANDLE posted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    UINT received = 0;
    thread.job = [&] {
        // PeekMessageW does not wait, so the peek must come after the post. The time limit keeps a
        // failed test from blocking Join for good.
        WaitForSingleObject(posted, 10000);
        MSG message;
        if (PeekMessageW(&message, nullptr, EasyThreadBase_CL::TM_FIRST, EasyThreadBase_CL::TM_LAST, PM_REMOVE))
            received = message.message;
    };
    ASSERT_TRUE(thread.Start(7, 9));
    // Fails with ERROR_INVALID_THREAD_ID unless the worker already has its queue.
    EXPECT_TRUE(PostThreadMessageW(thread.ThreadId(), EasyThreadBase_CL::TM_FIRST + 1, 0, 0)) << GetLastError();
    SetEvent(posted);
    thread.Join();
    CloseHandle(posted);
    EXPECT_EQ(received, EasyThreadBase_CL::TM_FIRST + 1);
    EXPECT_EQ(thread.seen1, 7u);
    EXPECT_EQ(thread.seen2, 9u);
    EXPECT_TRUE(thread.runningInJob);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(EasyThreadBase, StartClearsTheCancelFlagAndOnExitReceivesIt)
{
    ScriptThread thread;
    thread.Cancel();
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Holds the worker until the second Cancel is made; a job that ended sooner would hand OnExit
    // 0.
    thread.job = [&] { WaitForSingleObject(go, 10000); };
    ASSERT_TRUE(thread.Start(0, 0));
    EXPECT_FALSE(thread.IsCancelled());
    thread.Cancel();
    SetEvent(go);
    thread.Join();
    CloseHandle(go);
    EXPECT_EQ(thread.exitCancel.load(), 1);

    // A second run on the same object starts uncancelled.
    thread.job = nullptr;
    ASSERT_TRUE(thread.Start(0, 0));
    thread.Join();
    EXPECT_EQ(thread.exitCancel.load(), 0);
}

TEST(EasyThreadBase, AnExceptionInTheJobEndsOnlyTheJob)
{
    ScriptThread thread;
    thread.job = [] { throw std::bad_alloc(); };
    ASSERT_TRUE(thread.Start(0, 0));
    thread.Join();
    // 0 rather than -1: OnExit is still called after the throw, and the exception does not count
    // as a cancel.
    EXPECT_EQ(thread.exitCancel.load(), 0);
    EXPECT_FALSE(thread.IsRunning());
}
