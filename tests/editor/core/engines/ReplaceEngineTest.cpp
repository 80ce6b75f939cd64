// Replace-all in both directions and replace-and-find-next: results, counts, undo steps,
// watch points, and that replacements are never searched again.
#include <gtest/gtest.h>

#include <random>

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

// Replace-all done the obvious way: the document after its first maxHits replacements, the
// hits in the order they were replaced (where each was made), and the positions counted done.
// Neither direction ever tests a replacement again, so the original bytes are scanned.
struct ReferenceResult
{
    std::string bytes;
    std::vector<int64_t> hits;
    int64_t done = 0;
};

ReferenceResult ReferenceReplaceAll(const std::string& original, const std::string& pattern,
                                    const std::string& replacement, int64_t start, bool forward,
                                    size_t maxHits = SIZE_MAX)
{
    ReferenceResult result;
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t m = static_cast<int64_t>(replacement.size());
    const int64_t size = static_cast<int64_t>(original.size());
    auto matchesAt = [&](int64_t p) { return original.compare(static_cast<size_t>(p), pattern.size(), pattern) == 0; };
    std::vector<int64_t> replaced;  // original offsets, ascending
    if (forward)
    {
        // A hit counts its n bytes and the scan goes on behind it; every other position one.
        for (int64_t p = start; p + n <= size;)
        {
            if (result.hits.size() < maxHits && matchesAt(p))
            {
                result.hits.push_back(p + static_cast<int64_t>(result.hits.size()) * (m - n));
                replaced.push_back(p);
                result.done += n;
                p += n;
            }
            else
            {
                result.done += 1;
                p += 1;
            }
        }
    }
    else
    {
        // A hit must end before the replacement made last; every position from start down to
        // 0 counts.
        for (int64_t p = std::min(start, size - n); p >= 0; --p)
        {
            if (result.hits.size() < maxHits && matchesAt(p))
            {
                result.hits.push_back(p);
                replaced.insert(replaced.begin(), p);
                p -= n - 1;
            }
        }
        result.done = start + 1;
    }
    int64_t from = 0;
    for (int64_t p : replaced)
    {
        result.bytes.append(original, static_cast<size_t>(from), static_cast<size_t>(p - from));
        result.bytes += replacement;
        from = p + n;
    }
    result.bytes.append(original, static_cast<size_t>(from), std::string::npos);
    return result;
}

// Documents larger than the engines' read block, in many pieces, with hits packed closely
// (also across the block edges): every engine result equals the obvious replace-all, the
// progress runs to its end, the view is not redrawn from the engine, and each replacement
// undoes as one step.
TEST(ReplaceEngine, AgreesWithPlainReplaceAcrossBlocks)
{
    std::mt19937 random(20250101);
    struct Shape
    {
        bool forward;
        size_t size;
        const char* pattern;
        const char* replacement;
        int alphabet;
    };
    const size_t large = (size_t(1) << 20) + (size_t(1) << 18) + 7;
    const Shape shapes[] = {
        {true, large, "abca", "XY", 6},     {false, large, "abca", "XY", 6},
        {true, large, "ab", "abab", 32},    {false, large, "ab", "abab", 32},
        {true, large, "cab", "", 10},       {false, large, "cab", "", 10},
        {true, 5000, "aa", "a", 2},         {false, 5000, "aa", "aaa", 2},
    };
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(testing::Message() << (shape.forward ? "forward " : "backward ") << shape.size << " "
                                        << shape.pattern << " -> " << shape.replacement);
        ScratchFolder folder;
        ExecutorTestModel view;
        std::string doc(shape.size, '\0');
        for (char& c : doc)
            c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, shape.alphabet - 1)(random));
        // Hits side by side where the first read block ends in either direction.
        const size_t pattern = std::string(shape.pattern).size();
        for (size_t centre : {size_t(1) << 20, shape.size - (size_t(1) << 20)})
        {
            for (size_t q = centre > 300 ? centre - 300 : 0; q + pattern <= std::min(centre + 300, shape.size); q += pattern)
                doc.replace(q, pattern, shape.pattern);
        }
        view.OpenBytes(folder, doc);
        view.Fragment(random, 200);
        const int64_t start = shape.forward ? 11 : static_cast<int64_t>(doc.size()) - 5;
        const ReferenceResult expected = ReferenceReplaceAll(doc, shape.pattern, shape.replacement, start, shape.forward);
        ASSERT_FALSE(expected.hits.empty());

        view.m_ReplacePattern = ToBytes(shape.pattern);
        view.m_Replacement = ToBytes(shape.replacement);
        EngineJob_CL job;
        const int redraws = view.redraws;
        if (shape.forward)
            ReplaceAllForward(*view.action, job, start);
        else
            ReplaceAllBackward(*view.action, job, start);
        ASSERT_TRUE(expected.bytes == view.Bytes());
        // The engines run on the worker: the display is left to the command, which puts the
        // caret where a backward run asks it to.
        EXPECT_EQ(redraws, view.redraws);
        EXPECT_EQ(shape.forward ? -1 : expected.hits.back(), job.caretAfter);
        EXPECT_EQ(static_cast<int64_t>(expected.hits.size()), view.m_ReplaceCount);
        EXPECT_EQ(expected.hits.back(), job.hitOffset);
        EXPECT_EQ(expected.hits.back(), view.m_Caret);
        EXPECT_EQ(expected.done, job.GetDone());
        const int64_t n = static_cast<int64_t>(std::string(shape.pattern).size());
        const int64_t m = static_cast<int64_t>(std::string(shape.replacement).size());
        const int64_t total = shape.forward ? static_cast<int64_t>(doc.size()) - n + 1 - start +
                                                  static_cast<int64_t>(expected.hits.size()) * (m - n)
                                            : start;
        EXPECT_EQ(total, job.GetTotal());

        // Undoing the replacements one by one walks back through them: half way, the document
        // is what the first half of the replacements made of it.
        std::vector<ChangeRange_ST> changes;
        const size_t half = expected.hits.size() / 2;
        for (size_t i = expected.hits.size(); i-- > 0;)
        {
            ASSERT_NE(-1, view.action->GetDocument().Undo(view.m_Caret, changes));
            if (i == half)
            {
                ASSERT_TRUE(ReferenceReplaceAll(doc, shape.pattern, shape.replacement, start, shape.forward, half).bytes ==
                            view.Bytes());
            }
        }
        EXPECT_TRUE(doc == view.Bytes());
        EXPECT_EQ(-1, view.action->GetDocument().Undo(view.m_Caret, changes));
    }
}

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

// Every replacement is its own undo step, and a step costs the history tens of bytes, not
// hundreds: for hits in the file and for hits that an earlier replace-all put into memory.
TEST(ReplaceEngine, AStepCostsTheHistoryTensOfBytes)
{
    const int64_t hits = 40000;
    const int64_t boundPerStep = 24;
    std::string original;
    for (int64_t i = 0; i < hits; ++i)
        original += "abcdefghijklmnAB";
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, original);
    MemoryEditorHistory_CL& history = view.action->GetDocument().GetHistory();
    const char* const passes[][2] = {{"AB", "XYZ"}, {"XYZ", "AB"}};
    for (const auto& pass : passes)
    {
        SCOPED_TRACE(pass[0]);
        const int64_t before = history.GetHeldBytes();
        view.m_ReplacePattern = ToBytes(pass[0]);
        view.m_Replacement = ToBytes(pass[1]);
        EngineJob_CL job;
        ReplaceAllForward(*view.action, job, 0);
        ASSERT_EQ(hits, view.m_ReplaceCount);
        EXPECT_LE(history.GetHeldBytes() - before, boundPerStep * hits);
    }
    EXPECT_EQ(original, view.Bytes());
    EXPECT_EQ(2 * 3 * hits, history.GetUndoCount());
}

// Memory running out part-way through a replace-all, at each place a replacement can fail:
// the replacements made before it stay whole, each its own undo step, the one that failed
// leaves nothing of itself (bytes, undo records, watch points), and the job says why it
// stopped.
enum class HitLayout
{
    FILE,    // the hits are bytes of the file
    MEMORY,  // each hit is a piece of bytes of its own
    ACROSS,  // each hit's first byte ends a file piece, its second is a piece of its own
};

struct OutOfMemoryCase
{
    const char* name;
    bool forward;
    HitLayout layout;
    int64_t recordsBeforeFailure;  // -1: the history never fails
    int insertsBeforeFailure;      // -1: the executor's insertions never fail
    int64_t kept;
};

void PrintTo(const OutOfMemoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplaceOutOfMemory : public testing::TestWithParam<OutOfMemoryCase>
{
};

TEST_P(ReplaceOutOfMemory, KeepsTheReplacementsMadeSoFarEachUndoable)
{
    const OutOfMemoryCase& c = GetParam();
    const std::string original = "..AB...AB...AB...AB..";
    const int64_t start = c.forward ? 0 : static_cast<int64_t>(original.size());
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, original);
    MemoryEditor_CL& document = view.action->GetDocument();
    if (c.layout != HitLayout::FILE)
    {
        // Put the hit (or its second byte) back as bytes of its own, outside the history.
        const int64_t skip = c.layout == HitLayout::ACROSS ? 1 : 0;
        for (size_t hit = original.find("AB"); hit != std::string::npos; hit = original.find("AB", hit + 1))
        {
            const int64_t at = static_cast<int64_t>(hit) + skip;
            document.DeleteRange(at, 2 - skip);
            document.InsertBytes(at, original.data() + at, 2 - skip);
        }
        document.GetHistory().ClearList(document.GetHistory().GetUndoList());
        // A walk from the head drops the empty pieces the insertions left, so that a hit
        // spans just the pieces named and a step records what the table counts.
        document.FindBlock(0);
        document.FindBlock(document.GetSize());
    }
    ASSERT_EQ(original, view.Bytes());
    document.ClearModified();
    WatchEntry_ST last;
    last.flags = WATCH_FOLLOW_EDITS;
    last.address = static_cast<int64_t>(original.size()) - 1;
    view.action->GetMarks().Add(last);
    view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("XYZ");
    document.GetHistory().FailRecordsAfter(c.recordsBeforeFailure);
    view.action->failInsertsAfter = c.insertsBeforeFailure;

    EngineJob_CL job;
    if (c.forward)
        ReplaceAllForward(*view.action, job, start);
    else
        ReplaceAllBackward(*view.action, job, start);

    EXPECT_EQ(1, job.outOfMemory);
    EXPECT_EQ(c.kept, view.m_ReplaceCount);
    ASSERT_EQ(ReferenceReplaceAll(original, "AB", "XYZ", start, c.forward, static_cast<size_t>(c.kept)).bytes,
              view.Bytes());
    const int64_t recordsPerStep = c.layout == HitLayout::ACROSS ? 4 : 3;
    EXPECT_EQ(recordsPerStep * c.kept, view.action->GetUndoCount());
    EXPECT_EQ(c.kept > 0, view.action->IsModified());
    ASSERT_EQ(1u, view.action->GetMarks().GetEntries().size());
    EXPECT_EQ(last.address + c.kept, view.action->GetMarks().GetEntries()[0].address);

    // With memory back, the replacements undo one by one, the newest first.
    document.GetHistory().FailRecordsAfter(-1);
    view.action->failInsertsAfter = -1;
    std::vector<ChangeRange_ST> changes;
    for (int64_t kept = c.kept; kept-- > 0;)
    {
        ASSERT_NE(-1, document.Undo(view.m_Caret, changes));
        EXPECT_EQ(ReferenceReplaceAll(original, "AB", "XYZ", start, c.forward, static_cast<size_t>(kept)).bytes,
                  view.Bytes());
    }
    EXPECT_EQ(-1, document.Undo(view.m_Caret, changes));
    EXPECT_EQ(original, view.Bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ReplaceOutOfMemory,
    testing::Values(OutOfMemoryCase{"AtTheFirstMarker", true, HitLayout::FILE, 0, -1, 0},
                    OutOfMemoryCase{"AtAMarker", true, HitLayout::FILE, 3 * 2, -1, 2},
                    OutOfMemoryCase{"AtADeletion", true, HitLayout::FILE, 3 * 2 + 1, -1, 2},
                    OutOfMemoryCase{"AtAnInsertionsRecord", true, HitLayout::FILE, 3 * 2 + 2, -1, 2},
                    OutOfMemoryCase{"AtAnInsertionsPiece", true, HitLayout::FILE, -1, 2, 2},
                    OutOfMemoryCase{"BackwardAtAnInsertionsRecord", false, HitLayout::FILE, 3 + 2, -1, 1},
                    OutOfMemoryCase{"BackwardAtAnInsertionsPiece", false, HitLayout::FILE, -1, 3, 3},
                    OutOfMemoryCase{"DeletingBytesOfTheirOwn", true, HitLayout::MEMORY, 3 + 1, -1, 1},
                    OutOfMemoryCase{"InsertingAfterBytesOfTheirOwn", true, HitLayout::MEMORY, 3 * 3 + 2, -1, 3},
                    OutOfMemoryCase{"AtTheSecondPieceOfADeletion", true, HitLayout::ACROSS, 4 * 2 + 2, -1, 2},
                    OutOfMemoryCase{"BackwardAtAnInsertionAcrossPieces", false, HitLayout::ACROSS, 4 + 3, -1, 1}),
    [](const testing::TestParamInfo<OutOfMemoryCase>& info) { return std::string(info.param.name); });

// The executor tells the user how many replacements were made before memory ran out; the
// document holds whole replacements only, so the box that warns of inconsistent data does
// not come.
TEST(ReplaceOutOfMemoryCommand, TellsHowManyWereReplaced)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "..AB...AB...AB...AB..");
    view.m_ReplacePattern = ToBytes("AB");
    view.m_Replacement = ToBytes("XYZ");
    view.m_Direction = 1;
    view.Select(0, 0);
    // The replace dialog that ran the command owns the box.
    view.m_DialogOwner = GetDesktopWindow();
    view.action->GetDocument().GetHistory().FailRecordsAfter(3 * 2 + 2);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);

    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_REPLACE_ALL));

    EXPECT_EQ("..XYZ...XYZ...AB...AB..", view.Bytes());
    EXPECT_EQ(2, view.m_ReplaceCount);
    ASSERT_EQ(1u, boxes.Boxes().size());
    ExpectNotice(boxes.Boxes()[0], L"メモリ不足のため置き換えを中断しました。中断するまでに2件のデータを置き換えました。",
                 view.m_DialogOwner);
    // The view shows the document as it is.
    EXPECT_EQ(view.action->GetSize(), view.m_DocumentSize);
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
