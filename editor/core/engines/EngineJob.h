#pragma once
// What a long editing command (search, mismatch search, replace all) shares with whoever
// runs it: the cancel flag going in, the progress counters and the result coming out. It
// knows no window, so the engines run the same under a progress dialog and in a test.
#include <atomic>
#include <cstdint>

class EngineJob_CL
{
public:
    EngineJob_CL() = default;
    EngineJob_CL(const EngineJob_CL&) = delete;
    EngineJob_CL& operator=(const EngineJob_CL&) = delete;

    // May be called from any thread; the engine stops at its next check.
    void Cancel() { m_Cancel.store(1, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_Cancel.load(std::memory_order_relaxed) != 0; }

    // Positions to test and positions tested; read from any thread while the engine runs.
    void AddTotal(int64_t n) { m_Total.fetch_add(n, std::memory_order_relaxed); }
    void AddDone(int64_t n) { m_Done.fetch_add(n, std::memory_order_relaxed); }
    int64_t GetTotal() const { return m_Total.load(std::memory_order_relaxed); }
    int64_t GetDone() const { return m_Done.load(std::memory_order_relaxed); }

    // Where the job starts: -1 for the start of the view's selection.
    int64_t from = -1;
    // Backward searches: hits must end at or before this offset; -1 for the document's end.
    int64_t end = -1;

    // The start offset the job used, whether it found something, and where.
    int64_t start = 0;
    int32_t found = 0;
    int64_t hitOffset = 0;
    // Replace-all: memory ran out and the job stopped there, keeping the replacements made.
    int32_t outOfMemory = 0;
    // Where the view puts its caret (collapsing the selection) once the job has ended; -1 to
    // leave it. Jobs never touch the view's display themselves: they run off its thread.
    int64_t caretAfter = -1;
    // The job did all its work: a cancel that came after its last step stopped nothing.
    int32_t completed = 0;

private:
    std::atomic<int32_t> m_Cancel{0};
    std::atomic<int64_t> m_Total{0};
    std::atomic<int64_t> m_Done{0};
};
