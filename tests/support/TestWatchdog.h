#pragma once
// Keeps a stuck test from hanging the run. When a test runs past its time limit, the
// watchdog posts WM_CLOSE to every top-level window of the test thread (which ends a
// modal dialog of the library's base) and the test fails; if the test has still not
// finished after a short grace, the watchdog prints why and ends the process.
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TestWatchdog
{
public:
    // Default limit of one test, and the grace before the process is ended.
    static constexpr unsigned DEFAULT_LIMIT_MS = 30000;
    static constexpr unsigned GRACE_MS = 5000;

    // Starts watching the thread (the test thread) under the name given for messages.
    TestWatchdog(DWORD threadId, const std::string& name, unsigned limitMs, unsigned graceMs = GRACE_MS);
    TestWatchdog(const TestWatchdog&) = delete;
    TestWatchdog& operator=(const TestWatchdog&) = delete;
    // Stops watching (the test has finished).
    ~TestWatchdog();

    // Starts the limit again from now.
    void SetLimit(unsigned limitMs);
    // Whether the limit passed and the thread's windows were told to close.
    bool Fired() const;

private:
    void Watch();

    DWORD m_threadId;
    std::string m_name;
    unsigned m_graceMs;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_finished;
    bool m_fired;
    std::thread m_thread;
};

// Changes the running test's limit (from now), for a test that rightly needs longer.
void SetTestTimeLimit(unsigned seconds);

// Used by the test guard: watches each test from its start to its end.
void StartTestWatchdog(const std::string& name);
// Stops watching; returns whether the watchdog fired during the test.
bool StopTestWatchdog();
