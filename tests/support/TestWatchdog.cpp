/*
 * Runs a second thread that sleeps until the test finishes or its deadline passes, then closes the
 * test thread's windows and, after the grace, ends the process. The flags and the deadline are
 * shared under m_lock, and m_wake tells the sleeper that one of them changed. The free functions
 * keep a single current watchdog, started and stopped around each test.
 */
#include "tests/support/TestWatchdog.h"

#include <cstdio>
#include <memory>

namespace
{
std::unique_ptr<TestWatchdog> g_current;

BOOL CALLBACK CloseThreadWindow(HWND window, LPARAM)
{
    PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}
}

TestWatchdog::TestWatchdog(DWORD threadId, const std::string& name, unsigned limitMs, unsigned graceMs)
    : m_threadId(threadId),
      m_name(name),
      m_graceMs(graceMs),
      m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs)),
      m_finished(false),
      m_fired(false)
{
    // Started last, once every member the new thread reads has its value.
    m_thread = std::thread(&TestWatchdog::Watch, this);
}

TestWatchdog::~TestWatchdog()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_finished = true;
    }
    m_wake.notify_all();
    // The join keeps the members alive until Watch has returned; the lock must be released by
    // then, since Watch needs it to wake.
    m_thread.join();
}

void TestWatchdog::SetLimit(unsigned limitMs)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    }
    m_wake.notify_all();
}

bool TestWatchdog::Fired() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_fired;
}

void TestWatchdog::Watch()
{
    // Held throughout except while waiting, so m_finished cannot change between a check and the
    // action that follows it.
    std::unique_lock<std::mutex> hold(m_lock);
    // Waits until the test finishes or the (possibly extended) deadline passes.
    while (!m_finished && std::chrono::steady_clock::now() < m_deadline)
        m_wake.wait_until(hold, m_deadline);
    if (m_finished)
        return;
    m_fired = true;
    std::fprintf(stderr, "watchdog: %s still running after its time limit; closing its windows\n", m_name.c_str());
    std::fflush(stderr);
    // Posting never blocks, whatever state the test thread is in.
    EnumThreadWindows(m_threadId, CloseThreadWindow, 0);
    // The grace has its own end time: a SetLimit call made after firing no longer delays the
    // process's end.
    auto last = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_graceMs);
    while (!m_finished && std::chrono::steady_clock::now() < last)
        m_wake.wait_until(hold, last);
    if (m_finished)
        return;
    std::fprintf(stderr, "watchdog: %s did not finish after its windows were closed; ending the test program\n",
                 m_name.c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
}

void SetTestTimeLimit(unsigned seconds)
{
    if (g_current)
        g_current->SetLimit(seconds * 1000);
}

void StartTestWatchdog(const std::string& name)
{
    // Joins the previous watcher before the next one starts, so two never run together.
    g_current.reset();
    g_current.reset(new TestWatchdog(GetCurrentThreadId(), name, TestWatchdog::DEFAULT_LIMIT_MS));
}

bool StopTestWatchdog()
{
    // Fired has to be read before the reset destroys the watchdog that holds it.
    bool fired = g_current && g_current->Fired();
    g_current.reset();
    return fired;
}
