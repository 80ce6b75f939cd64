// The executor's editing commands: typing, Delete and Backspace, undo steps, the
// edit-prohibited flag, out of memory, ranges kept inside the document, and the commands
// it leaves to others.
#include <gtest/gtest.h>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/ScreenCell.h"
#include "tests/editor/core/support/ExecutorTestModel.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
// Compared in full with the recorded box text, so a change to the message's wording has to be made
// here too.
const wchar_t* const kOutOfMemory =
    L"メモリ不足が発生しました。データの整合性が保たれない可能性がありますので、データの保存は行わないでください。";

// One row is a document, a selection, a command, and the bytes and caret expected after it. The
// two selection ends may come in either order: 3,1 and 1,3 both cover bytes 1 and 2, and the rows
// use both.
struct EditCase
{
    // Becomes part of the generated test name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    int command;
    std::string document;
    int64_t anchor;
    int64_t active;
    // Matters only when nothing is selected: typing x at 1 in "ABCD" gives "AxBCD" with 0 and
    // "AxCD" with 1, but over a selection both give the same bytes.
    int32_t overwrite;
    // Never null, because the test reads its first unit for every row; rows that type nothing pass
    // a dash.
    const wchar_t* typed;  // typed text for CMD_EDIT_TYPE_TEXT; its first unit is the byte for 340
    std::string expected;
    int64_t caret;
};

class EditTable : public testing::TestWithParam<EditCase>
{
};

// Each edit is one undo step (also when it changed nothing), and undo brings back the bytes.
TEST_P(EditTable, EditsAsOneUndoStep)
{
    const EditCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, c.document);
    view.Select(c.anchor, c.active);
    view.m_Overwrite = c.overwrite;
    view.m_TypedText = c.typed;
    // The cast keeps the low eight bits, which is enough because the rows use ASCII text only.
    view.m_TypedByte = static_cast<uint8_t>(c.typed[0]);

    EXPECT_EQ(1, view.action->ExecuteCommand(c.command));
    EXPECT_EQ(c.expected, view.Bytes());
    EXPECT_EQ(c.caret, view.m_Caret);
    EXPECT_EQ(view.m_Caret, view.m_SelectionActive);
    // Holds for the rows that change no bytes too: Delete at the end and Backspace at zero still
    // count as a modification and still set the state-changed field.
    EXPECT_TRUE(view.action->IsModified());
    EXPECT_EQ(1, view.m_StateChanged);

    // A single undo has to take back both halves of a replacement. For ByteReplacesSelection the
    // edit is a deletion ("AD") and an insertion ("AxD"); if they were separate steps, one undo
    // would stop at "AD" and the undo count would not be 0.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_UNDO));
    EXPECT_EQ(c.document, view.Bytes());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_REDO));
    EXPECT_EQ(c.expected, view.Bytes());
}

// The caret column follows from the start of the edit plus the bytes typed.
// TextOverwritesUpToTheEnd starts at 3 in four bytes: h replaces D, i has nothing left to
// overwrite and is appended, so the result is "ABChi" with the caret at 5. With a selection, only
// the selected bytes go: "ABCD" with 1 to 3 selected becomes "AhiD", and D survives in overwrite
// mode.
INSTANTIATE_TEST_SUITE_P(
    Executor, EditTable,
    testing::Values(EditCase{"ByteInserted", CMD_EDIT_TYPE_BYTE, "ABCD", 1, 1, 0, L"x", "AxBCD", 2},
                    EditCase{"ByteOverwrites", CMD_EDIT_TYPE_BYTE, "ABCD", 1, 1, 1, L"x", "AxCD", 2},
                    EditCase{"ByteOverwritesTheLastByte", CMD_EDIT_TYPE_BYTE, "ABCD", 3, 3, 1, L"x", "ABCx", 4},
                    EditCase{"ByteOverwriteAtSizeAppends", CMD_EDIT_TYPE_BYTE, "ABCD", 4, 4, 1, L"x", "ABCDx", 5},
                    EditCase{"ByteReplacesSelection", CMD_EDIT_TYPE_BYTE, "ABCD", 3, 1, 0, L"x", "AxD", 2},
                    // In overwrite mode too, the byte after the selection stays.
                    EditCase{"ByteOverwritesSelectionOnly", CMD_EDIT_TYPE_BYTE, "ABCD", 3, 1, 1, L"x", "AxD", 2},
                    EditCase{"ByteIntoEmptyDocument", CMD_EDIT_TYPE_BYTE, "", 0, 0, 1, L"x", "x", 1},
                    EditCase{"TextInserted", CMD_EDIT_TYPE_TEXT, "ABCD", 1, 1, 0, L"hi", "AhiBCD", 3},
                    EditCase{"TextOverwritesUpToTheEnd", CMD_EDIT_TYPE_TEXT, "ABCD", 3, 3, 1, L"hi", "ABChi", 5},
                    EditCase{"TextOverSelectionInOverwriteMode", CMD_EDIT_TYPE_TEXT, "ABCD", 1, 3, 1, L"hi", "AhiD",
                             3},
                    EditCase{"DeleteAtCaret", CMD_EDIT_DELETE, "ABCD", 1, 1, 0, L"-", "ACD", 1},
                    EditCase{"DeleteSelection", CMD_EDIT_DELETE, "ABCD", 3, 1, 0, L"-", "AD", 1},
                    EditCase{"DeleteAtEndChangesNothing", CMD_EDIT_DELETE, "ABCD", 4, 4, 0, L"-", "ABCD", 4},
                    EditCase{"BackspaceBeforeCaret", CMD_EDIT_BACKSPACE, "ABCD", 2, 2, 0, L"-", "ACD", 1},
                    EditCase{"BackspaceSelection", CMD_EDIT_BACKSPACE, "ABCD", 1, 3, 0, L"-", "AD", 1},
                    EditCase{"BackspaceAtZeroChangesNothing", CMD_EDIT_BACKSPACE, "ABCD", 0, 0, 0, L"-", "ABCD", 0}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A return of 0 means the executor did not take the command, and then it must not have touched the
// bytes, the undo history or the selection. The checks at the end cover the whole loop at once.
TEST(Executor, CommandsOfOtherPartsAreNotHandled)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCD");
    view.Select(1, 3);
    for (int id : {CMD_EDIT_FILL, CMD_SEARCH, CMD_FILE_SAVE, 0, 9999})
    {
        EXPECT_EQ(0, view.action->ExecuteCommand(id)) << id;
    }
    // This one is handled, in contrast to the ids above, yet it has to leave the same state
    // untouched.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_FILE_COPY_TO_TEMP));
    EXPECT_EQ("ABCD", view.Bytes());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_EQ(0, view.m_StateChanged);
    EXPECT_EQ(1, view.SelectionStart());
    EXPECT_EQ(3, view.SelectionEnd());
}

// Records the bytes after each command, then walks the list backwards, so every undo is compared
// with the exact state before its command.
TEST(Executor, SeveralCommandsUndoOneByOne)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCD");
    // The opening state sits at index 0, so undoing step i has to give entry i - 1.
    std::vector<std::string> states{view.Bytes()};
    view.Select(4, 4);
    view.m_TypedByte = 'x';
    view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE);
    states.push_back(view.Bytes());
    // No new selection is made here: the text lands after x only because the typed byte moved the
    // caret from 4 to 5.
    view.m_TypedText = L"yz";
    view.action->ExecuteCommand(CMD_EDIT_TYPE_TEXT);
    states.push_back(view.Bytes());
    view.Select(0, 2);
    view.action->ExecuteCommand(CMD_EDIT_DELETE);
    states.push_back(view.Bytes());
    // The empty step is why "CDxyz" appears twice in the list. If it were not recorded, the first
    // undo would take back the deletion and give "ABCDxyz", and the loop would fail at once.
    view.action->ExecuteCommand(CMD_EDIT_BACKSPACE);  // at 0: an empty step
    states.push_back(view.Bytes());
    ASSERT_EQ((std::vector<std::string>{"ABCD", "ABCDx", "ABCDxyz", "CDxyz", "CDxyz"}), states);

    for (size_t i = states.size() - 1; i > 0; --i)
    {
        view.action->ExecuteCommand(CMD_EDIT_UNDO);
        EXPECT_EQ(states[i - 1], view.Bytes());
    }
    // Nothing left to undo: caret and watch points stay where they are.
    WatchEntry_ST entry;
    // The flag makes the address move with edits, so an undo that wrongly applied something could
    // show up as a changed address.
    entry.flags = WATCH_FOLLOW_EDITS;
    entry.address = 2;
    view.action->GetMarks().Add(entry);
    view.Select(3, 3);
    // The earlier commands have set this field, so it is cleared to show that an undo with nothing
    // to take back leaves it alone.
    view.m_StateChanged = 0;
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_UNDO));
    EXPECT_EQ(3, view.m_Caret);
    EXPECT_EQ(2, view.action->GetMarks().GetEntries()[0].address);
    EXPECT_EQ(0, view.m_StateChanged);
}

// Deleting bytes 1 and 2 lies wholly before the watch point, which moves from 6 to 4. Undo and
// redo have to shift it by the same two bytes in each direction, not just restore the document.
TEST(Executor, UndoAndRedoMoveWatchPointsBack)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDEFGH");
    WatchEntry_ST entry;
    entry.flags = WATCH_FOLLOW_EDITS;
    entry.address = 6;
    view.action->GetMarks().Add(entry);
    view.Select(1, 3);
    view.action->ExecuteCommand(CMD_EDIT_DELETE);
    EXPECT_EQ(4, view.action->GetMarks().GetEntries()[0].address);
    view.action->ExecuteCommand(CMD_EDIT_UNDO);
    EXPECT_EQ(6, view.action->GetMarks().GetEntries()[0].address);
    view.action->ExecuteCommand(CMD_EDIT_REDO);
    EXPECT_EQ(4, view.action->GetMarks().GetEntries()[0].address);
}

// A replacement shifts later watch points by inserted minus removed bytes. Here one byte for three
// takes the address from 6 to 4, and three bytes inserted at 1 then take it from 4 to 7.
TEST(Executor, TypedByteAndTextMoveFollowingWatchPointsByTheNetChange)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDEFGH");
    WatchEntry_ST entry;
    entry.flags = WATCH_FOLLOW_EDITS;
    entry.address = 6;
    view.action->GetMarks().Add(entry);
    view.Select(1, 4);  // three bytes become one
    view.m_TypedByte = 'x';
    view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE);
    EXPECT_EQ(4, view.action->GetMarks().GetEntries()[0].address);
    view.Select(1, 1);
    view.m_TypedText = L"abc";
    view.action->ExecuteCommand(CMD_EDIT_TYPE_TEXT);
    EXPECT_EQ(7, view.action->GetMarks().GetEntries()[0].address);
}

// A prohibited edit still returns 1, as handled, but changes no bytes, adds no undo step and does
// not mark the document modified.
TEST(Executor, EditProhibitedOnlyBeeps)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDAB");
    view.m_EditProhibited = 1;
    view.m_TypedText = L"zz";
    // The pattern occurs at 0 and 4, so replace-all would have something to change if it ignored
    // the flag.
    view.m_ReplacePattern = view.m_SearchPattern = ToBytes("AB");
    view.m_Replacement = ToBytes("Q");
    view.m_Direction = 1;
    // Typing a byte is not in this list because it collapses the selection, while these commands
    // have to keep it; it is checked separately below.
    for (int id : {CMD_EDIT_CUT, CMD_EDIT_PASTE, CMD_EDIT_TYPE_TEXT, CMD_EDIT_DELETE, CMD_EDIT_BACKSPACE,
                   CMD_REPLACE_ALL})
    {
        view.Select(1, 3);
        EXPECT_EQ(1, view.action->ExecuteCommand(id)) << id;
        EXPECT_EQ(1, view.SelectionStart()) << id;
        EXPECT_EQ(3, view.SelectionEnd()) << id;
    }
    // A typed byte also drops the pending digit and puts the caret at the selection start.
    view.m_NibblePending = 1;
    view.m_TypedByte = 0x4;
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE));
    EXPECT_EQ(0, view.m_NibblePending);
    EXPECT_EQ(1, view.m_Caret);
    EXPECT_EQ(view.m_SelectionAnchor, view.m_SelectionActive);
    EXPECT_EQ("ABCDAB", view.Bytes());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_FALSE(view.action->IsModified());

    // Searching, jumping and watch points still work.
    view.Select(1, 1);
    // From 1, the next "AB" in "ABCDAB" begins at 4, and the caret goes to the start of the match.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_SEARCH_NEXT));
    EXPECT_EQ(4, view.m_Caret);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_MOVE_FILE_TOP));
    EXPECT_EQ(0, view.m_Caret);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_WATCH_ADD));
    EXPECT_EQ(1u, view.action->GetMarks().GetEntries().size());
    // The flag itself toggles.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_READ_ONLY));
    EXPECT_EQ(0, view.m_EditProhibited);
}

// Out of memory inside a command is reported and the program goes on; the partial change
// stays (nothing is rolled back). Replace-all takes back its partial replacement and says so
// itself (the replace-all tests).
TEST(Executor, OutOfMemoryIsReportedThroughTheBox)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDAB");
    // With 0 no insertion succeeds, while deletions still work; this is what leaves the half-done
    // edits checked below.
    view.action->failInsertsAfter = 0;
    MessageBoxRecorder boxes;
    // One box for each of the three failing operations: the typed byte, the direct insertion and
    // the replacement.
    boxes.Expect(IDOK);
    boxes.Expect(IDOK);
    boxes.Expect(IDOK);

    view.Select(1, 1);
    view.m_Overwrite = 1;
    view.m_TypedByte = 'x';
    // Overwriting removes the old byte before inserting the new one, so the failure falls between
    // the two and B is lost.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE));
    EXPECT_EQ("ACDAB", view.Bytes()) << "the overwritten byte is gone, the new one never came";

    const uint8_t bytes[] = {1, 2};
    view.m_Overwrite = 0;
    // Called directly, not through ExecuteCommand, so the failure has to be reported on this path
    // as well.
    view.action->InsertAtCaret(bytes, 2);

    view.m_SearchPattern = ToBytes("CD");
    view.m_Replacement = ToBytes("Q");
    view.m_Direction = 1;
    // The document is now "ACDAB", so 1 to 3 is exactly "CD". The selection has to match the
    // search pattern for the call to attempt a replacement and reach the failing insertion.
    view.Select(1, 3);
    EXPECT_EQ(1, view.action->ReplaceAndFindNext());

    ASSERT_EQ(3u, boxes.Boxes().size());
    for (const RecordedMessageBox& box : boxes.Boxes())
    {
        EXPECT_EQ(kOutOfMemory, box.text);
        EXPECT_EQ(L"お知らせ", box.caption);
        // Only the icon bits are compared; the button bits are left unchecked.
        EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), box.type & MB_ICONMASK);
    }
}

// A command that ran out of memory part-way leaves the view showing the document as it is.
TEST(Executor, OutOfMemoryPartWayRefreshesTheView)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDEF");
    view.Select(1, 3);
    view.m_TypedText = L"xy";
    view.action->failInsertsAfter = 0;
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);

    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_TYPE_TEXT));

    ASSERT_EQ("ADEF", view.Bytes()) << "the selection was deleted, the text never came";
    EXPECT_EQ(4, view.m_DocumentSize);
    // The low byte of a cell holds the document byte. A view left as it was before the command
    // would still show B in cell 1 and D in cell 3, instead of D and F.
    EXPECT_EQ('D', view.m_ScreenCells[1] & 0xFF);
    EXPECT_EQ('F', view.m_ScreenCells[3] & 0xFF);
    EXPECT_LE(view.m_Caret, 4);
}

// The view's selection may reach past the document (it is only a pair of numbers); no
// command passes such a range on.
TEST(Executor, KeepsRangesInsideTheDocument)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCD");
    // The range 2 to 100 is cut to 2 to 4, so only C and D go.
    view.Select(2, 100);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_DELETE));
    EXPECT_EQ("AB", view.Bytes());

    // Position 50 is brought back to the size, 2, where overwriting has no byte to replace and
    // therefore appends.
    view.Select(50, 50);
    view.m_TypedByte = 'x';
    view.m_Overwrite = 1;
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE));
    EXPECT_EQ("ABx", view.Bytes());

    // Position 40 becomes 3, the new size, so Backspace removes the x just typed.
    view.Select(40, 40);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_BACKSPACE));
    EXPECT_EQ("AB", view.Bytes());

    // A negative start is cut to 0, which leaves the one-byte range 0 to 1 for the watch point.
    view.Select(-3, 1);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_WATCH_ADD));
    ASSERT_EQ(1u, view.action->GetMarks().GetEntries().size());
    EXPECT_EQ(0, view.action->GetMarks().GetEntries()[0].address);
    EXPECT_EQ(1, view.action->GetMarks().GetEntries()[0].size);

    // The document is "AB" here, so 2 is the first position past the end; reads on either side of
    // the document give 0.
    EXPECT_EQ(0, view.action->ReadByte(2));
    EXPECT_EQ(0, view.action->ReadByte(-1));
    // Filled with a non-zero value so that the zeros checked below must have been written by
    // ReadCells: one cell holds B and the remaining three are cleared, not skipped.
    uint16_t cells[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    view.action->ReadCells(cells, 1, 4);
    EXPECT_EQ('B', cells[0] & 0xFF);
    EXPECT_EQ(0, cells[1]);
    EXPECT_EQ(0, cells[3]);
}

TEST(Executor, WatchAddRemovesOrAddsAndJumps)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, std::string(64, 'a'));
    // Starts at 15 to cover the wrap: the first watch point gets 15, the second gets 0, and the
    // next one would get 1.
    view.m_NextWatchColour = 15;
    // With nothing selected, the watch point covers the single byte at the caret; the selection 30
    // to 34 below gives a size of 4.
    view.Select(10, 10);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_WATCH_ADD));
    view.Select(30, 34);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_WATCH_ADD));
    // Kept as a reference because the checks after the later commands read the current list
    // through it.
    const std::vector<WatchEntry_ST>& entries = view.action->GetMarks().GetEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(10, entries[0].address);
    EXPECT_EQ(1, entries[0].size);
    EXPECT_EQ(15, entries[0].colour);
    EXPECT_EQ(WATCH_FOLLOW_EDITS, entries[0].flags);
    EXPECT_EQ(30, entries[1].address);
    EXPECT_EQ(4, entries[1].size);
    EXPECT_EQ(0, entries[1].colour);
    EXPECT_EQ(1, view.m_NextWatchColour);
    EXPECT_EQ(34, view.m_Caret);
    EXPECT_EQ(view.m_SelectionAnchor, view.m_SelectionActive) << "the selection collapses at the caret";

    // Starts between the two watch points, so next goes to 30 and previous to 10. A further
    // previous finds nothing earlier and stays at 10 instead of wrapping round to 30.
    view.Select(20, 20);
    view.action->ExecuteCommand(CMD_WATCH_NEXT);
    EXPECT_EQ(30, view.m_Caret);
    view.action->ExecuteCommand(CMD_WATCH_PREV);
    EXPECT_EQ(10, view.m_Caret);
    view.action->ExecuteCommand(CMD_WATCH_PREV);
    EXPECT_EQ(10, view.m_Caret);

    // Adding over an existing watch point removes it instead.
    view.Select(32, 40);
    // The selection 32 to 40 only partly covers the watch point at 30 to 33; a partial overlap is
    // enough to remove the whole entry, and no new one takes its place.
    view.action->ExecuteCommand(CMD_WATCH_ADD);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(10, entries[0].address);
    // Nothing at the append position.
    view.Select(64, 64);
    // Position 64 equals the size, so there is no byte to watch and the list keeps its one entry.
    view.action->ExecuteCommand(CMD_WATCH_ADD);
    EXPECT_EQ(1u, entries.size());
}

// One caret jump, with the end position worked out for the document and the layout that the test
// sets up.
struct MoveCase
{
    const char* name;
    int command;
    // At least 3 in each row, because the test puts the anchor three bytes before it.
    int64_t caret;
    bool shift;
    int64_t expected;
};

class MoveTable : public testing::TestWithParam<MoveCase>
{
};

// 1000 bytes, 16 bytes per row, 10 visible rows.
TEST_P(MoveTable, MovesTheCaret)
{
    const MoveCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, std::string(1000, 'm'));
    // A selection that is not empty makes the difference visible: without Shift both ends must
    // collapse onto the new caret, with Shift the anchor must stay.
    view.Select(c.caret - 3, c.caret);
    view.shift = c.shift;
    EXPECT_EQ(1, view.action->ExecuteCommand(c.command));
    EXPECT_EQ(c.expected, view.m_Caret);
    if (c.shift)
    {
        EXPECT_EQ(c.caret - 3, view.m_SelectionAnchor) << "Shift keeps the selection for the view to extend";
    }
    else
    {
        EXPECT_EQ(c.expected, view.m_SelectionAnchor);
        EXPECT_EQ(c.expected, view.m_SelectionActive);
    }
}

// A page is 10 rows of 16 bytes, so 500 moves to 340 or 660, and half a page is 80 bytes. Row
// starts are multiples of 16: 500 lies in the row 496 to 511. Results are kept within 0 and the
// size, so 900 + 160 gives 1000, and the line end for 995, which would be 1007, also gives 1000,
// the append position and not the last byte.
INSTANTIATE_TEST_SUITE_P(Executor, MoveTable,
                         testing::Values(MoveCase{"FileTop", CMD_MOVE_FILE_TOP, 500, false, 0},
                                         MoveCase{"FileTopWithShift", CMD_MOVE_FILE_TOP, 500, true, 0},
                                         MoveCase{"FileEnd", CMD_MOVE_FILE_END, 500, false, 1000},
                                         MoveCase{"PageUp", CMD_MOVE_PAGE_UP, 500, false, 340},
                                         MoveCase{"PageUpStopsAtZero", CMD_MOVE_PAGE_UP, 100, false, 0},
                                         MoveCase{"PageDown", CMD_MOVE_PAGE_DOWN, 500, false, 660},
                                         MoveCase{"PageDownStopsAtSize", CMD_MOVE_PAGE_DOWN, 900, false, 1000},
                                         MoveCase{"HalfPageUp", CMD_MOVE_HALF_PAGE_UP, 500, false, 420},
                                         MoveCase{"HalfPageDownWithShift", CMD_MOVE_HALF_PAGE_DOWN, 500, true, 580},
                                         MoveCase{"LineStart", CMD_MOVE_LINE_START, 500, false, 496},
                                         MoveCase{"LineEnd", CMD_MOVE_LINE_END, 500, false, 511},
                                         MoveCase{"LineEndStopsAtSize", CMD_MOVE_LINE_END, 995, false, 1000}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(Executor, SelectAllAndModeToggles)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDEF");
    view.Select(2, 3);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_SELECT_ALL));
    EXPECT_EQ(0, view.SelectionStart());
    EXPECT_EQ(6, view.SelectionEnd());

    // Taken after select-all, so that only redraws caused by the toggle count.
    const int redraws = view.redraws;
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_TOGGLE_OVERWRITE));
    EXPECT_EQ(1, view.m_Overwrite);
    EXPECT_GT(view.redraws, redraws);
    view.action->ExecuteCommand(CMD_EDIT_TOGGLE_OVERWRITE);
    EXPECT_EQ(0, view.m_Overwrite);
}

TEST(Executor, InsertAtCaretIsOneStepAndMovesTheCaret)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, "ABCDEF");
    const uint8_t bytes[] = {'x', 'y'};
    view.Select(1, 3);  // caret after the selection start moves down with the deletion
    // The return value is the caret after the insertion: the selection's removal leaves it at 1,
    // and two bytes take it to 3.
    EXPECT_EQ(3, view.action->InsertAtCaret(bytes, 2));
    EXPECT_EQ("AxyDEF", view.Bytes());
    // Inserting nothing returns the caret unchanged and adds no undo step, unlike a Backspace at
    // 0. The two undos at the end rely on this: an extra step would leave the document at
    // "AxyDEF".
    EXPECT_EQ(3, view.action->InsertAtCaret(bytes, 0));
    view.m_Overwrite = 1;
    // The document is "AxyDEF" here, so x replaces F at 5 and y is appended, which ends with the
    // caret at 7.
    view.Select(5, 5);
    EXPECT_EQ(7, view.action->InsertAtCaret(bytes, 2));
    EXPECT_EQ("AxyDExy", view.Bytes());
    view.action->ExecuteCommand(CMD_EDIT_UNDO);
    view.action->ExecuteCommand(CMD_EDIT_UNDO);
    EXPECT_EQ("ABCDEF", view.Bytes());
}

// A document that grows past 4 GiB through an edit makes the view lay itself out again.
TEST(Executor, GrowingPastFourGibLaysTheViewOutAgain)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    const std::wstring path = folder.File(L"big.bin");
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER end;
        // Two bytes short of 4 GiB, so that the first typed byte stays below the limit and the
        // second reaches it. The size is set by moving the file end, without writing that much
        // data.
        end.QuadPart = (int64_t(1) << 32) - 2;
        ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file));
        // The handle was opened with no sharing, so it has to be closed before the document can
        // open the file.
        CloseHandle(file);
    }
    ASSERT_HRESULT_SUCCEEDED(view.action->Open(path, std::wstring(), true));
    // The layout is applied while the size is still below the limit, which the next check
    // confirms; otherwise the later growth would have nothing to change.
    view.ApplyLayout({{0, 0, 400, 110}, 8, 10, 10, 20, 14, 64});
    ASSERT_EQ(0, view.m_WideAddress);
    view.Select(0, 0);
    view.m_TypedByte = 1;
    view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE);
    EXPECT_EQ(0, view.relayouts);
    // The limit is the size reaching 2^32 exactly. At 2^32 - 1, after the first byte, no new
    // layout is expected, and crossing the limit asks for just one.
    view.action->ExecuteCommand(CMD_EDIT_TYPE_BYTE);
    EXPECT_EQ((int64_t(1) << 32), view.action->GetSize());
    EXPECT_EQ(1, view.relayouts);
}
}

namespace
{
// Opens the same source first with a work copy and then directly, because clearing the history
// without force has opposite results in the two modes.
TEST(Executor, OpenCloseAndClearingTheHistory)
{
    ScratchFolder folder;
    ExecutorTestModel view;
    const std::wstring source = folder.File(L"source.bin");
    const std::wstring copy = folder.File(L"copy.bin");
    ASSERT_TRUE(WriteFileBytes(source, "ABCDEFGH"));
    ASSERT_TRUE(WriteFileBytes(copy, "ABCDEFGH"));
    EXPECT_FALSE(view.action->IsOpen());

    // Over a work copy the history survives a save's request to clear it; forcing clears it.
    ASSERT_HRESULT_SUCCEEDED(view.action->Open(source, copy, false));
    EXPECT_TRUE(view.action->IsOpen());
    // The name reported is the source's, not the work copy's.
    EXPECT_EQ(source, view.action->GetFileName());
    EXPECT_EQ(8, view.m_DocumentSize) << "the view was refreshed";
    view.Select(0, 1);
    view.action->ExecuteCommand(CMD_EDIT_DELETE);
    view.action->ClearHistory(false);
    EXPECT_GT(view.action->GetUndoCount(), 0);
    view.action->ClearHistory(true);
    EXPECT_EQ(0, view.action->GetUndoCount());
    view.action->Close();
    EXPECT_FALSE(view.action->IsOpen());
    EXPECT_EQ(L"", view.action->GetFileName());

    // In the direct mode a save rewrites the source, so the history goes.
    ASSERT_HRESULT_SUCCEEDED(view.action->Open(source, std::wstring(), true));
    view.Select(0, 1);
    view.action->ExecuteCommand(CMD_EDIT_DELETE);
    // The deletion before Close was never saved, so the source still began with A, and removing
    // one byte now leaves B in front. Had the earlier edit reached the source, this would read C.
    EXPECT_EQ('B', view.action->ReadByte(0));
    view.action->ClearHistory(false);
    EXPECT_EQ(0, view.action->GetUndoCount());
}
}
