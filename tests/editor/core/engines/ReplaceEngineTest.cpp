// Replace-all in both directions and replace-and-find-next: results, counts, undo steps,
// watch points, and that replacements are never searched again.
#include <gtest/gtest.h>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/engines/ReplaceEngine.h"
#include "tests/editor/core/support/ExecutorTestModel.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
struct ReplaceCase
{
    const char* name;
    bool forward;
    std::string document;
    std::string pattern;
    std::string replacement;
    int64_t start;
    int32_t fromStart;
    std::string expected;
    int64_t count;
};

class ReplaceTable : public testing::TestWithParam<ReplaceCase>
{
};

TEST_P(ReplaceTable, ReplacesEveryHitOnce)
{
    const ReplaceCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, c.document);
    view.m_ReplacePattern = ToBytes(c.pattern);
    view.m_Replacement = ToBytes(c.replacement);
    view.m_ReplaceFromStart = c.fromStart;
    view.m_ReplaceCount = 99;
    EngineJob_CL job;
    if (c.forward)
        ReplaceAllForward(*view.action, job, c.start);
    else
        ReplaceAllBackward(*view.action, job, c.start);
    EXPECT_EQ(c.expected, view.Bytes());
    EXPECT_EQ(c.count, view.m_ReplaceCount);
    EXPECT_EQ(c.count > 0 ? 1 : 0, job.found);
    EXPECT_LE(view.SelectionEnd(), view.action->GetSize());
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ReplaceTable,
    testing::Values(ReplaceCase{"ForwardEmptyReplacementDeletes", true, "xABxABAB", "AB", "", 0, 0, "xx", 3},
                    ReplaceCase{"ForwardLongerReplacementContainingThePattern", true, "ABAB", "AB", "XABY", 0, 0,
                                "XABYXABY", 2},
                    ReplaceCase{"ForwardOverlappingOnlyFirst", true, "AAAA", "AAA", "B", 0, 0, "BA", 1},
                    ReplaceCase{"ForwardFromTheSelection", true, "ABxAB", "AB", "Z", 3, 0, "ABxZ", 1},
                    ReplaceCase{"ForwardFromTheStartFlag", true, "ABxAB", "AB", "Z", 3, 1, "ZxZ", 2},
                    ReplaceCase{"ForwardHitAtTheEnd", true, "xxAB", "AB", "", 0, 0, "xx", 1},
                    ReplaceCase{"ForwardStartAtSize", true, "AB", "AB", "Z", 2, 0, "AB", 0},
                    ReplaceCase{"ForwardEmptyPattern", true, "AB", "", "Z", 0, 0, "AB", 0},
                    ReplaceCase{"BackwardNoCascadeOverReplacement", false, "AAAA", "AA", "A", 4, 0, "AA", 2},
                    ReplaceCase{"BackwardLongerReplacementContainingThePattern", false, "ABAB", "AB", "ABAB", 4, 0,
                                "ABABABAB", 2},
                    ReplaceCase{"BackwardEmptyReplacementDeletes", false, "ABxAB", "AB", "", 5, 0, "x", 2},
                    ReplaceCase{"BackwardFromTheMiddle", false, "ABxAB", "AB", "Z", 2, 0, "ZxAB", 1},
                    ReplaceCase{"BackwardHitAtTheStartOffset", false, "xxAB", "AB", "Z", 2, 0, "xxZ", 1},
                    ReplaceCase{"BackwardIgnoresTheStartFlag", false, "ABxAB", "AB", "Z", 2, 1, "ZxAB", 1},
                    ReplaceCase{"BackwardStartZero", false, "ABxAB", "AB", "Z", 0, 0, "ABxAB", 0}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(ReplaceEngine, EachReplacementIsOneUndoStep)
{
    for (bool forward : {true, false})
    {
        ScratchFolder folder;
        ExecutorTestModel view;
        const std::string original = "xABxABAB";
        view.OpenBytes(folder, original);
        view.m_ReplacePattern = ToBytes("AB");
        view.m_Replacement = ToBytes(forward ? "" : "QQQ");
        EngineJob_CL job;
        if (forward)
            ReplaceAllForward(*view.action, job, 0);
        else
            ReplaceAllBackward(*view.action, job, 8);
        ASSERT_EQ(3, view.m_ReplaceCount);
        EXPECT_TRUE(view.action->IsModified());
        std::vector<std::string> steps;
        std::vector<ChangeRange_ST> changes;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_NE(-1, view.action->GetDocument().Undo(view.m_Caret, changes));
            steps.push_back(view.Bytes());
        }
        EXPECT_EQ(original, steps.back());
        EXPECT_NE(steps[0], steps[1]);
        EXPECT_EQ(-1, view.action->GetDocument().Undo(view.m_Caret, changes));
    }
}

TEST(ReplaceEngine, WatchPointsInsideAHitGoAndLaterOnesMoveByTheDifference)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABxxABxx");
    BinDumpMark_CL& marks = view.action->GetMarks();
    for (int64_t address : {1, 3, 6})
    {
        WatchEntry_ST entry;
        entry.flags = WATCH_FOLLOW_EDITS;
        entry.address = address;
        marks.Add(entry);
    }
    view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("XYZ");
    EngineJob_CL job;
    ReplaceAllForward(*view.action, job, 0);
    EXPECT_EQ("XYZxxXYZxx", view.Bytes());
    ASSERT_EQ(2u, marks.GetEntries().size());
    EXPECT_EQ(4, marks.GetEntries()[0].address);
    EXPECT_EQ(8, marks.GetEntries()[1].address);
}

TEST(ReplaceEngine, CancelledJobReplacesNothing)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABAB");
    view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("Z");
    for (bool forward : {true, false})
    {
        EngineJob_CL job;
        job.Cancel();
        if (forward)
            ReplaceAllForward(*view.action, job, 0);
        else
            ReplaceAllBackward(*view.action, job, 4);
        EXPECT_EQ("ABAB", view.Bytes());
        EXPECT_EQ(0, view.m_ReplaceCount);
        EXPECT_EQ(0, view.action->GetUndoCount());
    }
}

TEST(ReplaceAndFindNext, ForwardGoesOnBehindTheReplacement)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABxxAB");
    view.m_SearchPattern = view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("XAB");
    view.m_Direction = 1;
    view.m_ReplaceFromStart = 1;
    view.Select(0, 2);
    view.m_SearchContinue = 1;

    EXPECT_EQ(1, view.action->ReplaceAndFindNext());
    EXPECT_EQ("XABxxAB", view.Bytes());
    EXPECT_EQ(0, view.m_ReplaceFromStart);
    EXPECT_EQ(5, view.SelectionStart()) << "the AB inside the replacement is not a hit";
    EXPECT_EQ(7, view.SelectionEnd());

    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(1, view.action->ReplaceAndFindNext());
    EXPECT_EQ("XABxxXAB", view.Bytes());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"見つかりませんでした。", boxes.Boxes()[0].text);
    EXPECT_EQ(8, view.m_Caret);

    // Two replacements, two undo steps.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_UNDO));
    EXPECT_EQ("XABxxAB", view.Bytes());
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_UNDO));
    EXPECT_EQ("ABxxAB", view.Bytes());
}

TEST(ReplaceAndFindNext, BackwardFindsOnlyHitsBeforeTheReplacement)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABxAAB");
    view.m_SearchPattern = view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("B");
    view.m_Direction = 0;
    view.Select(4, 6);
    view.m_SearchContinue = 1;

    EXPECT_EQ(1, view.action->ReplaceAndFindNext());
    EXPECT_EQ("ABxAB", view.Bytes());
    EXPECT_EQ(0, view.SelectionStart()) << "A before the replacement and its B are no hit";
    EXPECT_EQ(2, view.SelectionEnd());
}

TEST(ReplaceAndFindNext, WithoutASelectionOnlySearches)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "xxAB");
    view.m_SearchPattern = ToBytes("AB");
    view.m_Replacement = ToBytes("Z");
    view.m_Direction = 1;
    view.Select(0, 0);
    EXPECT_EQ(1, view.action->ReplaceAndFindNext());
    EXPECT_EQ("xxAB", view.Bytes());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_EQ(2, view.SelectionStart());
}
}
