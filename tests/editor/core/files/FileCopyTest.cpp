// The chunked copy behind the open copy and the save's copy of the old contents: exact bytes
// at chunk boundaries, the routine called as the system's copy calls it, and its answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "editor/core/engines/EngineJob.h"
#include "editor/core/files/FileCopy.h"
#include "tests/editor/core/support/SaveTestSupport.h"

namespace
{
// Copies random files with CopyFileWithProgress in chunks of this size and checks the target, the
// result and the progress calls. Record is handed over as the progress routine and writes every
// call into the Calls object that travels as its data pointer; the answer it gives from the second
// call on is chosen by the test, which is how cancel, stop and quiet are tried. The last test
// passes the open and save routines instead, with a job as their data.
const uint32_t CHUNK = 4096;

struct Calls
{
    std::vector<int64_t> transferred;
    std::vector<DWORD> reasons;
    // No file has this size, so even for an empty file the check on the total proves that the
    // routine was called.
    int64_t total = -1;
    DWORD answerAfterFirstChunk = PROGRESS_CONTINUE;
};

DWORD CALLBACK Record(LARGE_INTEGER total, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                      DWORD reason, HANDLE, HANDLE, LPVOID data)
{
    auto* calls = static_cast<Calls*>(data);
    calls->total = total.QuadPart;
    calls->transferred.push_back(transferred.QuadPart);
    calls->reasons.push_back(reason);
    // The current call is already in the list, so size 1 is the stream switch, which always
    // continues, and size 2 is the first finished chunk.
    return calls->transferred.size() >= 2 ? calls->answerAfterFirstChunk : PROGRESS_CONTINUE;
}

class FileCopySizes : public testing::TestWithParam<int64_t>
{
};
}

TEST_P(FileCopySizes, CopiesExactlyAndReportsEveryChunk)
{
    const int64_t size = GetParam();
    ScratchFolder folder;
    const std::string bytes = RandomBytes(static_cast<size_t>(size), 3);
    ASSERT_TRUE(WriteFileBytes(folder.File(L"in"), bytes));
    Calls calls;

    ASSERT_EQ(CopyFileWithProgress(folder.File(L"in"), folder.File(L"out"), Record, &calls, CHUNK), S_OK);

    EXPECT_EQ(ReadFileBytes(folder.File(L"out")), bytes);
    EXPECT_EQ(calls.total, size);
    // Rounds up: 4097 bytes give 8192 / 4096 = 2 chunks, and 0 bytes give 4095 / 4096 = 0.
    const size_t chunks = static_cast<size_t>((size + CHUNK - 1) / CHUNK);
    // One call more than there are chunks, for the stream switch at the start; an empty file gets
    // that call alone.
    ASSERT_EQ(calls.reasons.size(), chunks + 1);
    EXPECT_EQ(calls.reasons[0], static_cast<DWORD>(CALLBACK_STREAM_SWITCH));
    EXPECT_EQ(calls.transferred[0], 0);
    for (size_t i = 1; i <= chunks; ++i)
    {
        EXPECT_EQ(calls.reasons[i], static_cast<DWORD>(CALLBACK_CHUNK_FINISHED));
        // The last chunk may be short: for 4097 bytes the second call reports 4097, not 8192.
        EXPECT_EQ(calls.transferred[i], std::min<int64_t>(size, static_cast<int64_t>(i) * CHUNK));
    }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, FileCopySizes, testing::Values(0, 1, 4095, 4096, 4097, 3 * 4096 + 5));

TEST(FileCopy, TheRoutinesAnswersStopTheCopy)
{
    ScratchFolder folder;
    const std::string bytes = RandomBytes(5 * CHUNK, 4);
    ASSERT_TRUE(WriteFileBytes(folder.File(L"in"), bytes));
    struct Row
    {
        DWORD answer;
        bool targetKept;
        size_t calls;
    };
    // Cancel removes the partial target, stop keeps it (restartable), quiet copies on silently.
    const Row rows[] = {{PROGRESS_CANCEL, false, 2}, {PROGRESS_STOP, true, 2}, {PROGRESS_QUIET, true, 2}};
    for (const Row& row : rows)
    {
        // The answer is part of the name, so no row finds the target of an earlier one.
        const std::wstring out = folder.File(L"out" + std::to_wstring(row.answer));
        Calls calls;
        calls.answerAfterFirstChunk = row.answer;
        const HRESULT result = CopyFileWithProgress(folder.File(L"in"), out, Record, &calls, CHUNK);
        // Quiet also ends at two calls although five chunks are copied, since the routine is not
        // called again after that answer.
        EXPECT_EQ(calls.transferred.size(), row.calls) << row.answer;
        EXPECT_EQ(Exists(out), row.targetKept) << row.answer;
        if (row.answer == PROGRESS_QUIET)
        {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(ReadFileBytes(out), bytes);
        }
        else
        {
            EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_REQUEST_ABORTED)) << row.answer;
        }
        if (row.answer == PROGRESS_STOP)
        {
            // The stop was given after the first chunk, so exactly that chunk is in the target.
            EXPECT_EQ(ReadFileBytes(out), bytes.substr(0, CHUNK));
        }
    }
}

TEST(FileCopy, AMissingSourceFailsWithoutCreatingTheTarget)
{
    ScratchFolder folder;
    EXPECT_EQ(CopyFileWithProgress(folder.File(L"none"), folder.File(L"out"), nullptr, nullptr),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Exists(folder.File(L"out")));
}

TEST(FileCopy, TheOpenRoutineCancelsWithTheJobAndTheSaveRoutineNever)
{
    ScratchFolder folder;
    const std::string bytes = RandomBytes(3 * CHUNK, 6);
    ASSERT_TRUE(WriteFileBytes(folder.File(L"in"), bytes));
    EngineJob_CL open;
    // Cancelled before the copy starts, so no second thread or timing is needed.
    open.Cancel();
    EXPECT_EQ(CopyFileWithProgress(folder.File(L"in"), folder.File(L"open"), OpenCopyProgressRoutine, &open, CHUNK),
              HRESULT_FROM_WIN32(ERROR_REQUEST_ABORTED));
    EXPECT_FALSE(Exists(folder.File(L"open")));
    // The total reaches the job even though the copy is aborted.
    EXPECT_EQ(open.GetTotal(), 3 * CHUNK);

    EngineJob_CL save;
    save.Cancel();
    EXPECT_EQ(CopyFileWithProgress(folder.File(L"in"), folder.File(L"save"), SaveCopyProgressRoutine, &save, CHUNK),
              S_OK);
    // The save's routine lets the copy run to its end in spite of the cancelled job.
    EXPECT_EQ(ReadFileBytes(folder.File(L"save")), bytes);
    EXPECT_EQ(save.GetDone(), 3 * CHUNK);
}
