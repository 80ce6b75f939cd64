// The fill job without a window: the pattern aligned to the range's first byte whatever the
// chunk size and the pieces underneath, one undo step restoring the exact bytes, large
// ranges in few history records, and cancelling between chunks.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/core/worker/BinDumpProgress.h"
#include "editor/core/engines/EngineJob.h"
#include "tests/editor/core/support/SaveTestSupport.h"

namespace
{
// Each test opens a document in a scratch folder through ExecutorTestModel, sets the pattern and
// the range in the model's m_Fill fields and calls BinDumpProgress_CL::Fill directly with the
// model's executor and an EngineJob_CL. The result is then read three ways: the document's bytes,
// the job's done and total counters, and the undo history. The table runs one scenario over many
// ranges and chunk sizes, while the single tests cover a missing pattern, a large file and a
// cancel raised through HookAction.
struct FillCase
{
    const char* name;
    int64_t first;
    // One past the last byte filled, so first == end is an empty range. Both offsets must stay
    // within the 300 bytes the test opens.
    int64_t end;
    std::string pattern;
    int64_t chunk;
    int fragments;  // random cuts made in the document before the fill
};

class FillTable : public testing::TestWithParam<FillCase>
{
};

// Gives each case its own name in the test output; gtest accepts only letters, digits and
// underscores there, and no duplicates.
std::string Describe(const testing::TestParamInfo<FillCase>& info)
{
    return info.param.name;
}

// An executor that tells the test about each insertion.
class HookAction : public TestAction
{
public:
    using TestAction::TestAction;
    // The hook runs before the base class inserts, so a cancel raised in it finds the current
    // chunk not yet written.
    void InsertBytes(int64_t offset, const void* bytes, int64_t n) override
    {
        // Calling an empty std::function would throw, and OpenBytes runs before the test sets the
        // hook.
        if (onInsert)
            onInsert();
        TestAction::InsertBytes(offset, bytes, n);
    }
    std::function<void()> onInsert;
};

// Takes back one step; the caret offset that the document's Undo returns is dropped here.
std::vector<ChangeRange_ST> Undo(ExecutorTestModel& view)
{
    std::vector<ChangeRange_ST> changes;
    view.action->GetDocument().Undo(0, changes);
    return changes;
}
}

TEST_P(FillTable, RepeatsThePatternFromTheFirstByteAsOneUndoStep)
{
    const FillCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    // Fixed seeds here and for the cuts below give the same bytes and pieces on every run.
    const std::string original = RandomBytes(300, 9);
    view.OpenBytes(folder, original);
    std::mt19937 random(11);
    // The cuts must leave both the bytes and the undo count as they were, because the checks below
    // compare with the original and expect zero steps after a single undo.
    view.Fragment(random, c.fragments);
    view.m_FillPattern = ToBytes(c.pattern);
    view.m_FillFirst = c.first;
    view.m_FillEnd = c.end;
    view.m_Caret = 7;
    EngineJob_CL job;

    BinDumpProgress_CL::Fill(*view.action, job, c.chunk);

    std::string expected = original;
    // The pattern index counts from the range's start, not from offset 0: with first = 5 and three
    // pattern bytes, offset 8 gives 3 % 3 = 0 and offset 39 gives 34 % 3 = 1.
    for (int64_t i = c.first; i < c.end; ++i)
        expected[static_cast<size_t>(i)] = c.pattern[static_cast<size_t>((i - c.first) % c.pattern.size())];
    EXPECT_EQ(view.Bytes(), expected);
    EXPECT_EQ(job.GetTotal(), c.end - c.first);
    EXPECT_EQ(job.GetDone(), c.end - c.first);
    EXPECT_TRUE(view.action->IsModified());
    // One notification for the whole fill, even where 35 bytes go in one at a time.
    EXPECT_EQ(view.m_StateChanged, 1);

    std::vector<ChangeRange_ST> changes;
    EXPECT_EQ(view.action->GetDocument().Undo(0, changes), 7);  // one step, back to the caret
    EXPECT_EQ(view.Bytes(), original);
    EXPECT_EQ(view.action->GetUndoCount(), 0);
    view.action->GetDocument().Redo(0, changes);
    EXPECT_EQ(view.Bytes(), expected);
}

// A seven-byte chunk over a three-byte pattern catches a fill that restarts the pattern in each
// chunk: offset 12 needs index (12 - 5) % 3 = 1, not 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FillTable,
    testing::Values(FillCase{"ByteChunks", 5, 40, "\x12\x34\x56", 1, 0},
                    FillCase{"ChunkShorterThanPattern", 5, 40, "\x12\x34\x56", 2, 0},
                    FillCase{"ChunkNotAMultiple", 5, 41, "\x12\x34\x56", 7, 0},
                    FillCase{"OneChunk", 0, 300, "ABCDE", BinDumpProgress_CL::FILL_CHUNK_BYTES, 0},
                    FillCase{"PatternLongerThanRange", 100, 105, "0123456789", 4, 0},
                    FillCase{"EmptyRange", 50, 50, "xy", 4, 0},
                    FillCase{"OverManyPieces", 3, 297, "\x01\x02\x03\x04\x05", 16, 40},
                    FillCase{"ChunkAcrossPieces", 0, 300, "\xff", 33, 60}),
    Describe);

TEST(Fill, TenBytesWithAThreeBytePattern)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, std::string(10, '\0'));
    view.m_FillPattern = {0x12, 0x34, 0x56};
    view.m_FillFirst = 0;
    view.m_FillEnd = 10;
    EngineJob_CL job;
    BinDumpProgress_CL::Fill(*view.action, job);
    // Ten is three whole patterns and one byte, so the last repeat is cut after 0x12.
    EXPECT_EQ(view.Bytes(), "\x12\x34\x56\x12\x34\x56\x12\x34\x56\x12");
    Undo(view);
    EXPECT_EQ(view.Bytes(), std::string(10, '\0'));
}

// The range is valid and not empty, so the unset pattern alone must be what stops the fill.
TEST(Fill, AnEmptyPatternChangesNothing)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "abcdef");
    view.m_FillFirst = 0;
    view.m_FillEnd = 6;
    EngineJob_CL job;
    BinDumpProgress_CL::Fill(*view.action, job);
    EXPECT_EQ(view.Bytes(), "abcdef");
    EXPECT_FALSE(view.action->IsModified());
    EXPECT_EQ(view.action->GetUndoCount(), 0);
}

// Its speed is timed by bench/fill.sh, not here: a busy machine must not change the verdict.
TEST(Fill, SixtyFourMebibytesTakeFewHistoryRecords)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    const int64_t size = int64_t(64) << 20;
    ASSERT_TRUE(MakeSparseFile(folder.File(L"big.bin"), size));
    ASSERT_EQ(OpenDocument(view, folder, folder.File(L"big.bin"), true), S_OK);
    view.m_FillPattern = {0xDE, 0xAD, 0xBE};
    // One byte is left out at each end, so a fill that overran either bound would change a zero
    // checked below.
    view.m_FillFirst = 1;
    view.m_FillEnd = size - 1;
    EngineJob_CL job;

    BinDumpProgress_CL::Fill(*view.action, job);

    EXPECT_EQ(view.action->GetSize(), size);
    // Two records per 1 MiB chunk and the group marker, not two per byte.
    EXPECT_LE(view.action->GetUndoCount(), 2 * 64 + 1);
    // Holds offsets 0 and 1, then size - 2 and size - 1: the outside and inside neighbour of each
    // bound.
    uint8_t edges[4] = {};
    view.action->GetDocument().Read(edges, 0, 2);
    view.action->GetDocument().Read(edges + 2, size - 2, 2);
    EXPECT_EQ(edges[0], 0);
    EXPECT_EQ(edges[1], 0xDE);
    // Offset size - 2 is size - 3 bytes after the first, and (2^26 - 3) mod 3 = 1.
    EXPECT_EQ(edges[2], 0xAD);
    EXPECT_EQ(edges[3], 0);
    Undo(view);
    std::vector<uint8_t> back(1 << 20);
    // Compares one mebibyte from the middle instead of reading back the whole file.
    view.action->GetDocument().Read(back.data(), size / 2, static_cast<int64_t>(back.size()));
    EXPECT_EQ(back, std::vector<uint8_t>(back.size(), 0));
}

TEST(Fill, ACancelStopsBetweenChunksAndKeepsWhatWasFilled)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    auto hook = std::make_unique<HookAction>(&view);
    // The view takes ownership of the hook, so this plain pointer is what sets onInsert later; it
    // is good only while the view keeps that executor.
    HookAction* action = hook.get();
    view.SetAction(std::move(hook));
    view.action = action;
    const std::string original = RandomBytes(1000, 2);
    view.OpenBytes(folder, original);
    view.m_FillPattern = {0x55};
    view.m_FillFirst = 0;
    view.m_FillEnd = 1000;
    EngineJob_CL job;
    // The cancel arrives while the third chunk is inserted.
    int inserts = 0;
    // The third insertion still completes after the cancel, and Fill stops before a fourth: 3
    // chunks of 100 bytes give the 300 expected below.
    action->onInsert = [&] {
        if (++inserts == 3)
            job.Cancel();
    };

    BinDumpProgress_CL::Fill(*view.action, job, 100);

    EXPECT_EQ(view.Bytes(), std::string(300, '\x55') + original.substr(300));
    EXPECT_EQ(job.GetDone(), 300);
    EXPECT_EQ(view.m_StateChanged, 1);
    // A cancelled fill must still close its undo group, so that one step takes back all three
    // chunks.
    Undo(view);
    EXPECT_EQ(view.Bytes(), original);
}
