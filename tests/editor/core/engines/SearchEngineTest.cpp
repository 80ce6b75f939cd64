// Exact and mismatch searches: tables over the flags, overlapping hits, patterns longer than
// the rest of the document, block boundaries, progress counts and cancelling.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "editor/core/engines/EngineJob.h"
#include "editor/core/engines/SearchEngine.h"
#include "tests/editor/core/support/ExecutorTestModel.h"

namespace
{
enum Engine
{
    FORWARD,
    BACKWARD,
    MISMATCH_FORWARD,
    MISMATCH_BACKWARD
};

void RunSearch(Engine engine, BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    switch (engine)
    {
    case FORWARD:
        FindForward(action, job, start);
        break;
    case BACKWARD:
        FindBackward(action, job, start);
        break;
    case MISMATCH_FORWARD:
        FindMismatchForward(action, job, start);
        break;
    case MISMATCH_BACKWARD:
        FindMismatchBackward(action, job, start);
        break;
    }
}

struct SearchCase
{
    const char* name;
    Engine engine;
    std::string document;
    std::string pattern;
    int64_t start;
    int32_t continuation;
    // Expected: -1 for no hit, else the selected range.
    int64_t hitStart;
    int64_t hitEnd;
    int32_t continuationAfter;
    int64_t total;
    int64_t done;
};

class SearchTable : public testing::TestWithParam<SearchCase>
{
};

TEST_P(SearchTable, SelectsTheHitAndSetsFlagsAndCounts)
{
    const SearchCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, c.document);
    view.m_SearchPattern = ToBytes(c.pattern);
    view.Select(77, 77);
    view.m_SearchContinue = c.continuation;
    view.m_SearchFound = 1;
    EngineJob_CL job;
    RunSearch(c.engine, *view.action, job, c.start);

    EXPECT_EQ(c.continuationAfter, view.m_SearchContinue);
    EXPECT_EQ(c.total, job.GetTotal());
    EXPECT_EQ(c.done, job.GetDone());
    if (c.hitStart < 0)
    {
        EXPECT_EQ(0, job.found);
        EXPECT_EQ(0, view.m_SearchFound);
        EXPECT_EQ(c.start, job.hitOffset);
        EXPECT_EQ(77, view.m_Caret) << "a miss leaves the caret alone";
        return;
    }
    EXPECT_EQ(1, job.found);
    EXPECT_EQ(1, view.m_SearchFound);
    EXPECT_EQ(c.hitStart, view.m_Caret);
    EXPECT_EQ(c.hitStart, view.m_SelectionAnchor);
    EXPECT_EQ(c.hitEnd, view.m_SelectionActive);
    // Forward exact hits report their end (so the view scrolls past them), the others their start.
    EXPECT_EQ(c.engine == FORWARD ? c.hitEnd : c.hitStart, job.hitOffset);
}

const std::string kDoc = "xxABxxABxx";  // AB at 2 and 6

INSTANTIATE_TEST_SUITE_P(
    Engines, SearchTable,
    testing::Values(
        // Forward: limit = size - n + 1 = 9.
        SearchCase{"ForwardFromStart", FORWARD, kDoc, "AB", 0, 0, 2, 4, 1, 9, 2},
        SearchCase{"ForwardAtTheHit", FORWARD, kDoc, "AB", 2, 0, 2, 4, 1, 7, 0},
        SearchCase{"ForwardContinuationSkipsTheHit", FORWARD, kDoc, "AB", 2, 1, 6, 8, 1, 6, 3},
        SearchCase{"ForwardLastPossiblePosition", FORWARD, "xxxxAB", "AB", 0, 0, 4, 6, 1, 5, 4},
        SearchCase{"ForwardNothingLeft", FORWARD, kDoc, "AB", 7, 0, -1, -1, 0, 2, 2},
        SearchCase{"ForwardPatternLongerThanRest", FORWARD, kDoc, "xxABxx", 8, 1, -1, -1, 0, -4, 0},
        SearchCase{"ForwardPatternLongerThanDocument", FORWARD, "AB", "ABC", 0, 1, -1, -1, 0, -1, 0},
        SearchCase{"ForwardEmptyPattern", FORWARD, kDoc, "", 0, 1, -1, -1, 1, 0, 0},
        SearchCase{"ForwardStartAtSize", FORWARD, kDoc, "AB", 10, 1, -1, -1, 1, 0, 0},
        SearchCase{"OverlappingFirst", FORWARD, "AAAA", "AAA", 0, 0, 0, 3, 1, 2, 0},
        SearchCase{"OverlappingSecond", FORWARD, "AAAA", "AAA", 0, 1, 1, 4, 1, 1, 0},
        SearchCase{"OverlappingNoThird", FORWARD, "AAAA", "AAA", 1, 1, -1, -1, 0, 0, 0},
        // Backward: the total is the first tested position; positions whose pattern would
        // pass the end count as tested.
        SearchCase{"BackwardFromEnd", BACKWARD, kDoc, "AB", 10, 0, 6, 8, 1, 10, 4},
        SearchCase{"BackwardContinuationSkipsTheHit", BACKWARD, kDoc, "AB", 6, 1, 2, 4, 1, 5, 3},
        SearchCase{"BackwardAtTheStart", BACKWARD, kDoc, "AB", 6, 0, 6, 8, 1, 6, 0},
        SearchCase{"BackwardHitAtZero", BACKWARD, "ABxx", "AB", 3, 0, 0, 2, 1, 3, 3},
        SearchCase{"BackwardStartZero", BACKWARD, kDoc, "AB", 0, 0, -1, -1, 0, 0, 0},
        SearchCase{"BackwardNone", BACKWARD, kDoc, "AC", 10, 1, -1, -1, 0, 9, 10},
        SearchCase{"BackwardEmptyPattern", BACKWARD, kDoc, "", 5, 1, -1, -1, 1, 0, 0},
        SearchCase{"BackwardOverlapping", BACKWARD, "AAAA", "AAA", 1, 1, 0, 3, 1, 0, 0},
        // Mismatch forward: the last n - 1 bytes are never tested.
        SearchCase{"MismatchForwardZeros", MISMATCH_FORWARD, std::string(5, '\0') + "\x07" + std::string(3, '\0'),
                   std::string(1, '\0'), 0, 0, 5, 6, 1, 9, 5},
        SearchCase{"MismatchForwardContinuation", MISMATCH_FORWARD, "aXbXc", "a", 0, 1, 1, 2, 1, 4, 0},
        SearchCase{"MismatchForwardPeriodFromStart", MISMATCH_FORWARD, "zABABCAB", "AB", 1, 0, 5, 6, 1, 6, 4},
        SearchCase{"MismatchForwardLastTestedByte", MISMATCH_FORWARD, "ABABxy", "AB", 0, 0, 4, 5, 1, 5, 4},
        SearchCase{"MismatchForwardTailOnly", MISMATCH_FORWARD, "ABAx", "AB", 0, 0, -1, -1, 0, 3, 3},
        SearchCase{"MismatchForwardAtLimit", MISMATCH_FORWARD, "ABAB", "AB", 3, 1, -1, -1, 0, -1, 0},
        // Mismatch backward: the pattern's last byte lies on the first tested position.
        SearchCase{"MismatchBackwardAlignment", MISMATCH_BACKWARD, "xABCABC", "ABC", 6, 0, 0, 1, 1, 6, 6},
        SearchCase{"MismatchBackwardCycles", MISMATCH_BACKWARD, "ABCABC", "ABC", 5, 0, -1, -1, 0, 5, 6},
        SearchCase{"MismatchBackwardWrongPhase", MISMATCH_BACKWARD, "ABCABC", "ABC", 4, 0, 4, 5, 1, 4, 0},
        SearchCase{"MismatchBackwardContinuation", MISMATCH_BACKWARD, "AAxA", "A", 3, 1, 2, 3, 1, 2, 0},
        SearchCase{"MismatchBackwardStartZero", MISMATCH_BACKWARD, "xyz", "A", 0, 0, -1, -1, 0, 0, 0},
        // From the append position the first tested byte is the last one, never the one
        // behind it.
        SearchCase{"MismatchBackwardFromSize", MISMATCH_BACKWARD, "AAAz", "A", 4, 0, 3, 4, 1, 3, 0},
        SearchCase{"MismatchBackwardFromSizeNone", MISMATCH_BACKWARD, "AAAA", "A", 4, 0, -1, -1, 0, 3, 4}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Patterns and differences that straddle the read cache's window (4096) and the engines'
// own blocks (1 MiB), in both directions, for short and long patterns.
TEST(SearchEngine, FindsPatternsAcrossBlockBoundaries)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    const int64_t size = (int64_t(1) << 20) + 9000;
    std::string document(static_cast<size_t>(size), 'z');
    view.OpenBytes(folder, document);
    std::mt19937 random(7);
    view.Fragment(random, 200);

    for (int64_t n : {int64_t(1), int64_t(8), int64_t(600)})
    {
        for (int64_t at : {int64_t(4095 - n / 2), int64_t(4095), int64_t(4096), int64_t(4096 - n),
                           (int64_t(1) << 20) - n / 2 - 1, (int64_t(1) << 20) - 1, int64_t(1) << 20, size - n})
        {
            SCOPED_TRACE(testing::Message() << "pattern " << n << " at " << at);
            std::string pattern(static_cast<size_t>(n), 'q');
            pattern.front() = 'P';
            pattern.back() = 'Q';
            MemoryEditor_CL& doc = view.action->GetDocument();
            doc.DeleteRange(at, n);
            doc.InsertBytes(at, pattern.data(), n);
            view.action->InvalidateCache();
            view.m_SearchPattern = ToBytes(pattern);

            EngineJob_CL forward;
            view.m_SearchContinue = 0;
            FindForward(*view.action, forward, 0);
            EXPECT_EQ(1, forward.found);
            EXPECT_EQ(at, view.m_Caret);

            EngineJob_CL backward;
            view.m_SearchContinue = 0;
            FindBackward(*view.action, backward, size);
            EXPECT_EQ(1, backward.found);
            EXPECT_EQ(at, view.m_Caret);

            // Mismatch searches for 'z' stop at the pattern's first or last byte.
            view.m_SearchPattern = {'z'};
            EngineJob_CL mismatch;
            view.m_SearchContinue = 0;
            FindMismatchForward(*view.action, mismatch, 0);
            EXPECT_EQ(at, view.m_Caret);
            EngineJob_CL mismatchBack;
            view.m_SearchContinue = 0;
            FindMismatchBackward(*view.action, mismatchBack, size);
            EXPECT_EQ(at + n - 1, view.m_Caret);

            doc.DeleteRange(at, n);
            doc.InsertBytes(at, document.data(), n);
            view.action->InvalidateCache();
        }
    }
}

// A plain search over a byte vector, position by position, as the reference.
int64_t ReferenceFind(const std::string& doc, const std::string& pattern, int64_t from, bool backward)
{
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t size = static_cast<int64_t>(doc.size());
    for (int64_t p = from; backward ? p >= 0 : p <= size - n; p += backward ? -1 : 1)
    {
        if (p + n <= size && doc.compare(static_cast<size_t>(p), static_cast<size_t>(n), pattern) == 0)
            return p;
    }
    return -1;
}

int64_t ReferenceMismatch(const std::string& doc, const std::string& pattern, int64_t from, bool backward)
{
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t size = static_cast<int64_t>(doc.size());
    if (!backward)
    {
        for (int64_t p = from, k = 0; p < size - n + 1; ++p, ++k)
        {
            if (doc[static_cast<size_t>(p)] != pattern[static_cast<size_t>(k % n)])
                return p;
        }
        return -1;
    }
    from = std::min(from, size - 1);
    for (int64_t p = from, k = n - 1; p >= 0; --p, k = (k + n - 1) % n)
    {
        if (doc[static_cast<size_t>(p)] != pattern[static_cast<size_t>(k)])
            return p;
    }
    return -1;
}

// Random documents of many pieces over a small alphabet (so that hits and near hits are
// common), random patterns, starts and flags: every engine agrees with the plain search.
TEST(SearchEngine, AgreesWithPlainSearchOnFragmentedDocuments)
{
    std::mt19937 random(20240517);
    for (int round = 0; round < 12; ++round)
    {
        ScratchFolder folder;
        ExecutorTestModel view;
        const size_t size = std::uniform_int_distribution<size_t>(1, round < 6 ? 300 : 20000)(random);
        std::string doc(size, '\0');
        for (char& c : doc)
            c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, round % 2 ? 1 : 3)(random));
        view.OpenBytes(folder, doc);
        view.Fragment(random, 300);
        ASSERT_EQ(doc, view.Bytes());
        for (int trial = 0; trial < 120; ++trial)
        {
            const int64_t s = static_cast<int64_t>(size);
            const int64_t n = std::uniform_int_distribution<int64_t>(1, 6)(random);
            std::string pattern;
            const int64_t at = std::uniform_int_distribution<int64_t>(0, s - 1)(random);
            pattern = doc.substr(static_cast<size_t>(at), static_cast<size_t>(n));
            if (trial % 3 == 0)
                pattern.back() = static_cast<char>('a' + trial % 4);
            const int64_t start = std::uniform_int_distribution<int64_t>(0, s)(random);
            const int32_t continuation = trial % 2;
            const Engine engine = static_cast<Engine>(trial % 4);
            SCOPED_TRACE(testing::Message() << "round " << round << " trial " << trial << " engine " << engine
                                            << " start " << start << " continuation " << continuation
                                            << " pattern " << pattern);
            view.m_SearchPattern = ToBytes(pattern);
            view.m_SearchContinue = continuation;
            view.Select(-5, -5);
            EngineJob_CL job;
            RunSearch(engine, *view.action, job, start);

            const bool backward = engine == BACKWARD || engine == MISMATCH_BACKWARD;
            int64_t expected = -1;
            const int64_t from = start + (continuation ? (backward ? -1 : 1) : 0);
            if (backward ? start > 0 : start < s)
            {
                expected = engine == FORWARD || engine == BACKWARD ? ReferenceFind(doc, pattern, from, backward)
                                                                   : ReferenceMismatch(doc, pattern, from, backward);
            }
            ASSERT_EQ(expected >= 0 ? 1 : 0, job.found);
            if (expected >= 0)
            {
                ASSERT_EQ(expected, view.m_Caret);
                const int64_t length = engine == FORWARD || engine == BACKWARD ? static_cast<int64_t>(pattern.size()) : 1;
                ASSERT_EQ(expected + length, view.m_SelectionActive);
            }
            else
            {
                ASSERT_EQ(-5, view.m_Caret);
            }
        }
    }
}

TEST(SearchEngine, CancelledBeforeStartFindsNothingAndKeepsTheContinuation)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "xxABxxABxx");
    view.m_SearchPattern = ToBytes("AB");
    for (Engine engine : {FORWARD, BACKWARD, MISMATCH_FORWARD, MISMATCH_BACKWARD})
    {
        view.Select(5, 5);
        view.m_SearchContinue = 1;
        view.m_SearchFound = 1;
        EngineJob_CL job;
        job.Cancel();
        RunSearch(engine, *view.action, job, 5);
        EXPECT_EQ(0, job.found) << engine;
        EXPECT_EQ(0, view.m_SearchFound) << engine;
        EXPECT_EQ(1, view.m_SearchContinue) << engine;
        EXPECT_EQ(5, view.m_Caret) << engine;
        EXPECT_EQ(0, job.GetDone()) << engine;
    }
}

// A pattern that nearly matches at every position makes each position cost a long
// comparison; cancelling from another thread still stops the search after a few thousand
// positions, in both directions, not at the end of the block of a mebi positions it reads
// at a time (which would take seconds). Counted in positions, not in time, so that a busy
// machine cannot change the verdict.
TEST(SearchEngine, CancelStopsEvenCostlyComparisonsQuickly)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    const std::wstring path = folder.File(L"zeros.bin");
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER end;
        end.QuadPart = 16 << 20;
        SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        SetEndOfFile(file);
        CloseHandle(file);
    }
    ASSERT_HRESULT_SUCCEEDED(view.action->Open(path, std::wstring(), true));
    // First and last bytes match everywhere, so every position is compared at length.
    std::vector<uint8_t> pattern(4000, 0);
    pattern[pattern.size() - 2] = 1;
    for (Engine engine : {FORWARD, BACKWARD})
    {
        view.m_SearchPattern = pattern;
        view.m_SearchContinue = 0;
        EngineJob_CL job;
        // Cancelled once the search has reported its first positions, early in its first block.
        std::atomic<int64_t> doneAtCancel{-1};
        std::thread canceller([&job, &doneAtCancel] {
            for (int waited = 0; job.GetDone() == 0 && waited < 60000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            doneAtCancel = job.GetDone();
            job.Cancel();
        });
        RunSearch(engine, *view.action, job, engine == FORWARD ? 0 : view.action->GetSize());
        canceller.join();
        EXPECT_EQ(0, job.found) << engine;
        ASSERT_GT(doneAtCancel.load(), 0) << engine << ": the search ended before it was cancelled";
        EXPECT_LT(job.GetDone(), job.GetTotal()) << engine;
        // A check every few thousand costly positions: at most the one under way and the next.
        EXPECT_LT(job.GetDone() - doneAtCancel.load(), 32768) << engine;
    }
}
}
