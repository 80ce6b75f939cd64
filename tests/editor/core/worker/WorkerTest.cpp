// The editing worker behind its progress dialog under Xvfb: a fill cancelled by the button,
// out of memory on the worker reported on the user-interface thread, a search run through
// the executor's seam, and an unknown command.
#include <windows.h>

#include <gtest/gtest.h>

#include <new>

#include "editor/core/worker/BinDumpProgress.h"
#include "editor/core/executor/CommandIds.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/WindowTestHelpers.h"

using WorkerTest = ViewWindowTest;

TEST_F(WorkerTest, TheCancelButtonStopsAFillAtOnceKeepingWhatWasFilled)
{
    const int64_t size = int64_t(1) << 30;
    ASSERT_TRUE(MakeSparseFile(folder.File(L"big.bin"), size));
    ASSERT_EQ(OpenDocument(view, folder, folder.File(L"big.bin"), true), S_OK);
    view.m_FillPattern = {1, 2, 3};
    view.m_FillFirst = 0;
    view.m_FillEnd = size;
    RECT whenClicked = {-1, -1, -1, -1};
    int64_t doneWhenClicked = -1;
    BinDumpProgress_CL worker(&view);
    worker.SetTitle(L"敷き詰め中");
    // A show delay no machine outlasts, however busy: the window is still hidden at the click.
    worker.SetShowDelay(10 * 60 * 1000);
    // Patient with the dialog while the action waits for the first chunk.
    DialogDriver driver(60000);
    driver.OnNextDialog([&](DialogView& dialog) {
        // The worker may not have filled its first chunk when the dialog appears: let it,
        // answering its progress messages meanwhile.
        PumpUntil([&] { return worker.Job().GetDone() != 0; }, 60000);
        GetWindowRect(dialog.Window(), &whenClicked);
        doneWhenClicked = worker.Job().GetDone();
        dialog.Click(dialog.ItemByText(L"キャンセル"));
    });

    worker.RunCommand(parent.Window(), CMD_EDIT_FILL_RUN);

    ASSERT_EQ(driver.Done(), 1u);
    // Within the show delay the dialog has no size yet.
    EXPECT_EQ(whenClicked.right - whenClicked.left, 0);
    EXPECT_TRUE(worker.IsCancelled());
    EXPECT_TRUE(worker.Job().IsCancelled());
    const int64_t filled = worker.Job().GetDone();
    ASSERT_GT(doneWhenClicked, 0);
    ASSERT_LT(filled, size);
    // At once: the chunk under way when the button was pressed, and at most the one the
    // worker had begun before the flag was set, are all that follow the click.
    EXPECT_LE(filled - doneWhenClicked, 2 * BinDumpProgress_CL::FILL_CHUNK_BYTES);
    // The bar was given the job's counters before the dialog ended.
    EXPECT_EQ(worker.GetDone(), filled);
    EXPECT_EQ(worker.GetTotal(), size);
    EXPECT_EQ(view.action->GetSize(), size);
    uint8_t around[2] = {};
    view.action->GetDocument().Read(around, filled - 1, 2);
    EXPECT_EQ(around[0], 1 + (filled - 1) % 3);
    EXPECT_EQ(around[1], 0);

    std::vector<ChangeRange_ST> changes;
    view.action->GetDocument().Undo(0, changes);
    view.action->GetDocument().Read(around, filled - 1, 2);
    EXPECT_EQ(around[0], 0);
    EXPECT_EQ(view.action->GetUndoCount(), 0);
}

TEST_F(WorkerTest, OutOfMemoryOnTheWorkerReachesTheCallerAndTheProcessGoesOn)
{
    view.OpenBytes(folder, "abcdefgh");
    view.m_FillPattern = {0};
    view.m_FillFirst = 1;
    view.m_FillEnd = 7;
    view.action->failInsertsAfter = 0;
    EngineJob_CL job;
    BinDumpAction_CL::JobRunner runner = BinDumpProgress_CL::MakeJobRunner(&view);

    EXPECT_THROW(runner(CMD_EDIT_FILL_RUN, L"敷き詰め中", job), std::bad_alloc);

    EXPECT_EQ(view.Bytes(), "abcdefgh");
    EXPECT_EQ(view.m_StateChanged, 1);
}

TEST_F(WorkerTest, TheExecutorsLongCommandsRunThroughTheWorker)
{
    view.OpenBytes(folder, "abcdcdef");
    int runs = 0;
    const BinDumpAction_CL::JobRunner worker = BinDumpProgress_CL::MakeJobRunner(&view);
    view.action->SetJobRunner([&](int commandId, const wchar_t* title, EngineJob_CL& job) {
        ++runs;
        worker(commandId, title, job);
    });
    view.m_SearchPattern = ToBytes("cd");
    view.Select(3, 3);

    EXPECT_EQ(view.action->ExecuteCommand(CMD_SEARCH_NEXT), 1);

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(view.SelectionStart(), 4);
    EXPECT_EQ(view.SelectionEnd(), 6);
}

TEST_F(WorkerTest, TheDumpImageJobWritesTheViewsRangeInTheChosenEncoding)
{
    view.OpenBytes(folder, "ABCDEFGHIJKLMNOPQ");
    view.m_TextDecoder.SelectEncoding(TEXT_ENCODING_ASCII);
    view.m_DumpImagePath = folder.File(L"image.dmp");
    view.m_DumpImageStart = 1;
    view.m_DumpImageEnd = 17;
    view.m_DumpImageEncoder = TEXT_ENCODING_UTF8;
    BinDumpProgress_CL worker(&view);
    worker.SetTitle(L"ダンプイメージ出力中");

    worker.RunCommand(parent.Window(), CMD_DUMP_IMAGE_WRITE);

    EXPECT_EQ(worker.m_Result, S_OK);
    EXPECT_EQ(worker.Job().GetDone(), 16);
    const std::string expected =
        " ADDRESS   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF \r\n" + std::string(78, '-') +
        "\r\n"
        " 00000000     42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50    BCDEFGHIJKLMNOP\r\n"
        " 00000010  51" + std::string(45, ' ') + "   Q\r\n";
    EXPECT_EQ(ReadFileBytes(view.m_DumpImagePath), expected);
}

TEST_F(WorkerTest, AnUnknownCommandClosesAtOnceAndChangesNothing)
{
    view.OpenBytes(folder, "abc");
    BinDumpProgress_CL worker(&view);
    // A progress dialog that stayed open, waiting for a job that never ends it, would fail
    // the test here and be ended.
    DialogDriver driver(30000);
    worker.RunCommand(parent.Window(), CMD_EDIT_FILL);
    EXPECT_EQ(view.Bytes(), "abc");
    EXPECT_FALSE(view.action->IsModified());
    EXPECT_EQ(worker.m_Result, E_FAIL);
}
