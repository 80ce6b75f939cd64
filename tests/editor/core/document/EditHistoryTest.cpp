// Undo and redo: record counts, carets, the modified flag and what empties the lists.
#include <gtest/gtest.h>

#include "DocumentTestFiles.h"
#include "editor/core/document/MemoryEditor.h"

namespace
{
class EditHistoryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("0123456789")), S_OK);
    }

    int64_t UndoCount()
    {
        return doc.GetHistory().GetUndoCount();
    }
    int64_t RedoCount()
    {
        return doc.GetHistory().GetRedoCount();
    }

    // Declared before doc, so doc is destroyed first and lets go of its files while the folder
    // still exists.
    ScratchFolder folder;
    MemoryEditor_CL doc;
    std::vector<ChangeRange_ST> changes;
};

TEST_F(EditHistoryTest, CountsAreRecordsAndCaretsComeFromTheGroupAndTheUndo)
{
    // One typed byte: a marker and an insertion.
    doc.BeginGroup(4);
    doc.InsertBytes(4, "x", 1);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(RedoCount(), 0);

    // The argument is the caret now, kept for a later redo; the result is the caret given to
    // BeginGroup. So Undo(5) returns 4, Redo(7) then returns 5, and Undo(9) returns 7.
    EXPECT_EQ(doc.Undo(5, changes), 4);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(RedoCount(), 2);

    EXPECT_EQ(doc.Redo(7, changes), 5);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123x456789");
    ASSERT_EQ(changes.size(), 1u);
    // Zero means the bytes came in: the redo put one byte back at offset 4.
    EXPECT_EQ(changes[0].removed, 0);
    EXPECT_EQ(changes[0].offset, 4);
    EXPECT_EQ(changes[0].length, 1);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(RedoCount(), 0);

    // The undo after a redo returns the caret of the redo's moment.
    EXPECT_EQ(doc.Undo(9, changes), 7);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");
    EXPECT_EQ(RedoCount(), 2);
}

TEST_F(EditHistoryTest, ANewEditGroupEmptiesTheRedoList)
{
    doc.BeginGroup(0);
    doc.InsertBytes(0, "a", 1);
    doc.BeginGroup(1);
    doc.InsertBytes(1, "b", 1);
    EXPECT_EQ(doc.Undo(2, changes), 1);
    EXPECT_EQ(RedoCount(), 2);

    // The marker alone empties the redo list, before an edit follows.
    doc.BeginGroup(1);
    EXPECT_EQ(RedoCount(), 0);
    doc.DeleteRange(0, 1);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");

    // The next undo takes back the deletion, not the insertion of "b" undone before it.
    EXPECT_EQ(doc.Undo(0, changes), 1);
    EXPECT_EQ(ToText(ReadDocument(doc)), "a0123456789");
    // The groups unwind to their own carets: 1 for the deletion, 0 for the insertion of "a", then
    // -1 as nothing is left.
    EXPECT_EQ(doc.Undo(0, changes), 0);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");
    EXPECT_EQ(doc.Undo(0, changes), -1);
}

struct EmptyListCase
{
    const char* name;
    bool redo;
    bool modifiedBefore;
};

const EmptyListCase kEmptyListCases[] = {
    {"undo, not modified", false, false},
    {"undo, modified", false, true},
    {"redo, not modified", true, false},
    {"redo, modified", true, true},
};

TEST_F(EditHistoryTest, StepsOnAnEmptyListReturnMinusOneAndChangeNothing)
{
    for (const EmptyListCase& c : kEmptyListCases)
    {
        SCOPED_TRACE(c.name);
        // BeginGroup is used here for its side effect of setting the flag. It also leaves a
        // marker, which the ClearList below removes without touching the flag.
        if (c.modifiedBefore)
            doc.BeginGroup(0);
        else
            doc.ClearModified();
        doc.GetHistory().ClearList(doc.GetHistory().GetUndoList());
        const int64_t undoBefore = UndoCount();
        // A leftover entry, so that the empty list below proves the step cleared it.
        changes.assign(1, ChangeRange_ST{1, 2, 3});

        const int64_t result = c.redo ? doc.Redo(3, changes) : doc.Undo(3, changes);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(doc.IsModified(), c.modifiedBefore);
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(UndoCount(), undoBefore);
        EXPECT_EQ(RedoCount(), 0);
        EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");
    }
}

TEST_F(EditHistoryTest, UndoAndRedoSetModifiedAndCloseKeepsIt)
{
    doc.BeginGroup(0);
    EXPECT_TRUE(doc.IsModified());
    doc.InsertBytes(0, "a", 1);
    // Cleared before each step, so that the flag seen afterwards was set by that step and not by
    // the edit.
    doc.ClearModified();
    doc.Undo(0, changes);
    EXPECT_TRUE(doc.IsModified());
    doc.ClearModified();
    doc.Redo(0, changes);
    EXPECT_TRUE(doc.IsModified());

    // Close drops the records and the content, but the flag set by the redo stays until
    // ClearModified.
    doc.Close();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_EQ(doc.GetSize(), 0);
}

TEST_F(EditHistoryTest, RecordsWithoutAMarkerAreUndoneAsOneStepToCaretZero)
{
    doc.GetHistory().ClearList(doc.GetHistory().GetUndoList());
    // No BeginGroup comes first, so the undo finds no marker to stop at and no caret to return: it
    // takes both records and gives 0.
    doc.InsertBytes(2, "ab", 2);
    doc.DeleteRange(0, 1);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_EQ(doc.Undo(6, changes), 0);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");
    ASSERT_EQ(changes.size(), 2u);
    // Newest first: the deletion is put back (0), then the insertion is taken out (1).
    EXPECT_EQ(changes[0].removed, 0);
    EXPECT_EQ(changes[1].removed, 1);
}
}
