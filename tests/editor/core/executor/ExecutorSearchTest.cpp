// Long commands through the executor: which job runs under which title, and what the user
// sees afterwards (hit selected, "not found" and "cancelled" notices).
#include <gtest/gtest.h>

#include <cstring>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/engines/EngineJob.h"
#include "tests/editor/core/support/ExecutorTestModel.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
// Runs commands through ExecuteCommand on small scratch documents and checks the selection, the
// bytes and the message boxes they leave. RecordJobs puts a runner between the command and its
// engine: it notes the command and title, may cancel the job, then calls RunEngine itself, so the
// engine code still runs. Tests that don't call RecordJobs use the runner the model already has.
// Patterns, selection, runner and expected boxes must all be set before ExecuteCommand, because
// the job and its notices happen inside that call.
struct RunRecord
{
    int command;
    std::wstring title;
};

// Installs a runner that records each job and runs it, cancelled first when asked.
void RecordJobs(ExecutorTestModel& view, std::vector<RunRecord>* runs, bool cancel)
{
    // The runner keeps a reference to the view and a bare pointer to the list, so both must still
    // exist whenever a command starts a job.
    view.action->SetJobRunner([&view, runs, cancel](int command, const wchar_t* title, EngineJob_CL& job) {
        runs->push_back({command, title});
        // Cancelling before the engine starts makes the outcome independent of timing: the engine
        // finds the job already cancelled at its first check.
        if (cancel)
            job.Cancel();
        // The runner replaces the normal way of running a job, so without this call the job would
        // be recorded but its engine would not run.
        view.action->RunEngine(command, job);
    });
}

struct LongCase
{
    // The command given to ExecuteCommand. It equals the job except for CMD_REPLACE_ALL, which
    // becomes the backward job for direction 0 and the forward job for direction 1.
    int command;
    int32_t direction;
    int job;
    const wchar_t* title;
};

class LongCommands : public testing::TestWithParam<LongCase>
{
};

TEST_P(LongCommands, RunTheirJobUnderTheirTitle)
{
    const LongCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "AB AB AB");
    // Both patterns are filled so that one setup serves the search rows and the replace rows
    // alike.
    view.m_SearchPattern = view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("Z");
    view.m_Direction = c.direction;
    // Offset 3 is the start of the middle AB, so there are bytes to work on in either direction.
    view.Select(3, 3);
    std::vector<RunRecord> runs;
    RecordJobs(view, &runs, false);
    EXPECT_EQ(1, view.action->ExecuteCommand(c.command));
    // An assertion that ends the test, because runs[0] is read next and must exist.
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(c.job, runs[0].command);
    // The recorded title is a std::wstring, so this compares the text and not two pointers.
    EXPECT_EQ(c.title, runs[0].title);
}

INSTANTIATE_TEST_SUITE_P(Executor, LongCommands,
                         testing::Values(LongCase{CMD_SEARCH_PREV, 0, CMD_SEARCH_PREV, L"後方検索中"},
                                         LongCase{CMD_SEARCH_NEXT, 0, CMD_SEARCH_NEXT, L"前方検索中"},
                                         LongCase{CMD_MISMATCH_PREV, 0, CMD_MISMATCH_PREV, L"不一致検索中（後方）"},
                                         LongCase{CMD_MISMATCH_NEXT, 0, CMD_MISMATCH_NEXT, L"不一致検索中（前方）"},
                                         LongCase{CMD_REPLACE_ALL, 0, CMD_REPLACE_ALL_BACKWARD, L"置き換え中"},
                                         LongCase{CMD_REPLACE_ALL, 1, CMD_REPLACE_ALL_FORWARD, L"置き換え中"},
                                         LongCase{CMD_EDIT_FILL_RUN, 0, CMD_EDIT_FILL_RUN, L"敷き詰め中"},
                                         LongCase{CMD_DUMP_IMAGE_WRITE, 0, CMD_DUMP_IMAGE_WRITE,
                                                  L"ダンプイメージ出力中"}));

TEST(ExecutorSearch, HitIsSelectedWithoutANotice)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    // The hits lie at 2..4 and 6..8, with the end offset exclusive.
    view.OpenBytes(folder, "xxABxxABxx");
    view.m_SearchPattern = ToBytes("AB");
    view.Select(0, 0);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_NEXT));
    EXPECT_EQ(2, view.SelectionStart());
    EXPECT_EQ(4, view.SelectionEnd());
    // Searching again goes on to the next hit; a caret move makes the hit at the caret count.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_NEXT));
    EXPECT_EQ(6, view.SelectionStart());
    view.SetCaret(2, false);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_NEXT));
    EXPECT_EQ(2, view.SelectionStart());
    // Steps on to the hit at 6, so that the backward search after it has an earlier hit to return
    // to.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_NEXT));
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_PREV));
    EXPECT_EQ(2, view.SelectionStart()) << "from the hit at 6 back to the one at 2";
}

TEST(ExecutorSearch, MissCollapsesAtTheStartAndSaysSo)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "xxABxxABxx");
    // No window is created for this handle; it only has to come back as the owner of the recorded
    // box.
    view.m_DialogOwner = reinterpret_cast<HWND>(0x1234);
    // Shares its first byte with the AB at 2 and 6, so a match on the first byte alone would show
    // up as a false hit.
    view.m_SearchPattern = ToBytes("AC");
    // A selection with different ends shows which one the miss collapses to: 5, the start, and not
    // 7, where the caret was.
    view.Select(5, 7);
    MessageBoxRecorder boxes;
    // The answer has to be queued before the command, since the box opens while ExecuteCommand is
    // still running.
    boxes.Expect(IDOK);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_NEXT));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"見つかりませんでした。", boxes.Boxes()[0].text);
    EXPECT_EQ(L"お知らせ", boxes.Boxes()[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.Boxes()[0].type);
    EXPECT_EQ(view.m_DialogOwner, boxes.Boxes()[0].owner);
    EXPECT_EQ(5, view.m_Caret);
    EXPECT_EQ(5, view.SelectionEnd());
    EXPECT_EQ(0, view.m_SearchFound);
}

TEST(ExecutorSearch, CancelledSearchLeavesTheCaretAndSaysSo)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "xxABxxABxx");
    view.m_SearchPattern = ToBytes("AB");
    view.Select(5, 7);
    std::vector<RunRecord> runs;
    RecordJobs(view, &runs, true);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    // The mismatch search stands for the searches here; the AB pattern occurs in the document, so
    // the notice comes from the cancel and not from a missing pattern.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_MISMATCH_NEXT));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"キャンセルしました。", boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), boxes.Boxes()[0].type);
    // A miss would have collapsed 5..7 to 5; a cancel keeps both ends and leaves the caret at 7.
    EXPECT_EQ(7, view.m_Caret);
    EXPECT_EQ(5, view.SelectionStart());
    EXPECT_EQ(7, view.SelectionEnd());
}

// A ten-byte document with the fill pattern "ab" over 3..8.
class ExecutorFill : public testing::Test
{
protected:
    void SetUp() override
    {
        view.OpenBytes(folder, "0123456789");
        view.m_FillPattern = ToBytes("ab");
        // The end is exclusive, so 3..8 is five bytes and the two-byte pattern is cut off in its
        // third repeat: "ab", "ab", "a".
        view.m_FillFirst = 3;
        view.m_FillEnd = 8;
    }
    // Declared before the view, so that it is destroyed after it: the folder outlives the document
    // opened from it.
    ScratchFolder folder;
    ExecutorTestModel view;
};

TEST_F(ExecutorFill, FillsTheRangeAsOneUndoStepWithoutMovingTheSelection)
{
    // Lies outside the fill range, so a fill that used the selection would change the wrong bytes
    // and be noticed.
    view.Select(1, 2);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_FILL_RUN));
    EXPECT_EQ("012ababa89", view.Bytes());
    EXPECT_EQ(1, view.SelectionStart());
    EXPECT_EQ(2, view.SelectionEnd());
    // A single undo must bring back all five bytes; a fill recorded as several steps would be
    // restored only in part.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_UNDO));
    EXPECT_EQ("0123456789", view.Bytes());
}

TEST_F(ExecutorFill, CancelledFillKeepsWhatWasFilledAndSaysSo)
{
    std::vector<RunRecord> runs;
    RecordJobs(view, &runs, true);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_FILL_RUN));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"キャンセルしました。", boxes.Boxes()[0].text);
    // Cancelled before the first chunk: nothing was filled.
    EXPECT_EQ("0123456789", view.Bytes());
}

TEST_F(ExecutorFill, ProhibitedEditingFillsNothing)
{
    view.m_EditProhibited = 1;
    std::vector<RunRecord> runs;
    RecordJobs(view, &runs, false);
    // The command answers 1 here as well, so its result doesn't tell a refused fill from a
    // completed one; the empty run list and the unchanged bytes do.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_FILL_RUN));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ("0123456789", view.Bytes());
}

TEST(ExecutorSearch, EmptyDocumentRunsNothing)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "");
    // The pattern is set so that the empty document is the only reason for the searches to do
    // nothing.
    view.m_SearchPattern = ToBytes("AB");
    std::vector<RunRecord> runs;
    RecordJobs(view, &runs, false);
    for (int id : {CMD_SEARCH_PREV, CMD_SEARCH_NEXT, CMD_MISMATCH_PREV, CMD_MISMATCH_NEXT, CMD_DUMP_IMAGE_WRITE})
        EXPECT_EQ(1, view.action->ExecuteCommand(id));
    // The list collects across the whole loop, so one check covers all five commands.
    EXPECT_TRUE(runs.empty());
}

TEST(ExecutorSearch, CancelledDumpImageSaysSo)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "0123");
    std::vector<RunRecord> runs;
    RecordJobs(view, &runs, true);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_DUMP_IMAGE_WRITE));
    // The job did reach the runner, so the notice belongs to a cancelled run and not to a command
    // refused beforehand.
    ASSERT_EQ(1u, runs.size());
    ASSERT_EQ(1u, boxes.Boxes().size());
    // The cancelled image replaced nothing, and there was no file to replace.
    EXPECT_EQ(L"キャンセルしました。\r\n出力先のファイルは作成されていません。", boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), boxes.Boxes()[0].type);
}

// After the run the command refreshes the view (the engine, on the worker, never does):
// forward the last hit stays selected; backward the caret is collapsed on the last
// replacement, or on the start when there was none.
TEST(ExecutorSearch, ReplaceAllRefreshesWithoutANotice)
{
    // In the first two rows three two-byte hits are removed from eight bytes, leaving the two
    // spaces. Forward, the last hit sat at the new end, so the caret is 2; backward, the last one
    // replaced is the first in the document, so it is 0. The third row has no hit and the caret
    // stays at 3.
    const struct
    {
        int32_t direction;
        const char* document;
        int64_t from;
        const char* expected;
        int64_t count;
        int64_t caret;
        int64_t selectionEnd;
    } cases[] = {
        {1, "AB AB AB", 0, "  ", 3, 2, 2},
        {0, "AB AB AB", 8, "  ", 3, 0, 0},
        {0, "xxxx", 3, "xxxx", 0, 3, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.document << " direction " << c.direction);
        ScratchFolder folder;
        ExecutorTestModel view;
        view.OpenBytes(folder, c.document);
        view.m_ReplacePattern = ToBytes("AB");
        // An empty replacement turns the command into a deletion, so a selected last replacement
        // has no length and both ends of the selection are equal.
        view.m_Replacement = ToBytes("");
        view.m_Direction = c.direction;
        view.Select(c.from, c.from);
        // Taken after opening and selecting, so that only redraws caused by the command count.
        const int redraws = view.redraws;
        EXPECT_EQ(1, view.action->ExecuteCommand(CMD_REPLACE_ALL));
        EXPECT_EQ(c.expected, view.Bytes());
        EXPECT_EQ(c.count, view.m_ReplaceCount);
        EXPECT_EQ(static_cast<int64_t>(strlen(c.expected)), view.m_DocumentSize) << "the view read the new size";
        EXPECT_EQ(c.caret, view.m_Caret);
        EXPECT_EQ(c.selectionEnd, view.SelectionEnd());
        EXPECT_GT(view.redraws, redraws);
        // Holds for the row without a hit too: the state is reported as changed even when no byte
        // was.
        EXPECT_EQ(1, view.m_StateChanged);
    }
}
}
