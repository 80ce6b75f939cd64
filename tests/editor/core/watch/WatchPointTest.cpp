// Watch points: address order, moving with inserts, deletes, undo and redo, neighbours,
// overlap removal and the bits they set in the screen cells.
#include <gtest/gtest.h>

#include "editor/core/viewmodel/ScreenCell.h"
#include "tests/editor/core/support/DumpActionFake.h"
#include "tests/editor/core/support/WatchTestHelpers.h"

using Offsets = std::vector<int64_t>;

TEST(WatchPoints, AddKeepsAddressOrder)
{
    BinDumpMark_CL marks;
    // Added out of order, with offset 0 as an ordinary address.
    for (int64_t a : {30, 10, 20, 0})
        marks.Add(Watch(a));
    EXPECT_EQ(Addresses(marks), (Offsets{0, 10, 20, 30}));
}

TEST(WatchPoints, EditsMoveOnlyFollowingWatchPoints)
{
    // A deletion of 2 at 5 covers [5, 7): the points at 5 and 6 go, 7 moves to 5 and 4 stays. An
    // insertion moves a point that starts exactly at its offset, so inserting 3 at 10 sends 10 to
    // 13 and leaves 9.
    struct Case
    {
        const char* name;
        Offsets following;  // with WATCH_FOLLOW_EDITS
        int64_t fixed;      // without it (-1: none)
        bool insert;
        int64_t offset, n;
        Offsets expected;   // all addresses, in order
    } cases[] = {
        {"delete 2 at 5", {4, 5, 6, 7}, -1, false, 5, 2, {4, 5}},
        {"insert 3 at 10", {9, 10}, -1, true, 10, 3, {9, 13}},
        {"insert before everything", {0, 4}, -1, true, 0, 1, {1, 5}},
        {"fixed point stays through a delete", {20}, 12, false, 0, 5, {12, 15}},
        {"moved point passes a fixed one and order holds", {10}, 12, true, 0, 5, {12, 15}},
        {"delete of the last bytes erases the point there", {98, 99}, -1, false, 99, 1, {98}},
    };
    for (const Case& c : cases)
    {
        BinDumpMark_CL marks;
        for (int64_t a : c.following)
            marks.Add(Watch(a));
        // Flags 0 leave out WATCH_FOLLOW_EDITS, which Watch sets by default.
        if (c.fixed >= 0)
            marks.Add(Watch(c.fixed, 1, 0));
        if (c.insert)
            marks.ShiftAfterInsert(c.offset, c.n);
        else
            marks.AdjustAfterDelete(c.offset, c.n);
        // A moving point can pass a fixed one: 10 becomes 15 beyond the fixed 12, so the list has
        // to be brought back into address order after the shift.
        EXPECT_EQ(Addresses(marks), c.expected) << c.name;
    }
}

// The watch points follow the change lists of the real document's undo and redo.
TEST(WatchPoints, UndoAndRedoChangeListsMoveThemBackAndForth)
{
    ScratchFolder folder;
    DumpActionFake action;
    ASSERT_EQ(action.OpenBytes(folder, std::string(40, 'x')), S_OK);
    BinDumpMark_CL& marks = action.marks;
    marks.Add(Watch(4));
    marks.Add(Watch(20));
    marks.Add(Watch(30, 1, 0));

    // Delete 2 at 10, as the executor does: marks first, then the document.
    action.document.BeginGroup(10);
    marks.AdjustAfterDelete(10, 2);
    action.document.DeleteRange(10, 2);
    // Insert 5 at 0.
    action.document.BeginGroup(0);
    action.document.InsertBytes(0, "12345", 5);
    marks.ShiftAfterInsert(0, 5);
    // The first point goes 4, 4, 9 and the second 20, 18, 23, while the one without
    // WATCH_FOLLOW_EDITS stays at 30 throughout.
    EXPECT_EQ(Addresses(marks), (Offsets{9, 23, 30}));

    std::vector<ChangeRange_ST> changes;
    ASSERT_NE(action.document.Undo(0, changes), -1);
    // The change list says what was removed and what was put back, so the same call serves undo
    // and redo.
    marks.ShiftAfterUndo(changes);
    EXPECT_EQ(Addresses(marks), (Offsets{4, 18, 30}));
    // Emptied so that the list describes just the next step; ranges from the step before would
    // move the points twice.
    changes.clear();
    ASSERT_NE(action.document.Undo(0, changes), -1);
    marks.ShiftAfterUndo(changes);
    // Taking back the deletion puts 2 bytes in at 10, which moves 18 to 20 and leaves 4.
    EXPECT_EQ(Addresses(marks), (Offsets{4, 20, 30}));

    changes.clear();
    // Redo starts with the older step, the deletion, so the points return to where they were
    // between the two edits.
    ASSERT_NE(action.document.Redo(0, changes), -1);
    marks.ShiftAfterUndo(changes);
    EXPECT_EQ(Addresses(marks), (Offsets{4, 18, 30}));
}

// The undo removes [5, 9). The point at 6 lies in that range and is erased, while 12 moves back by
// 4 to 8.
TEST(WatchPoints, UndoOfAnInsertErasesPointsInsideIt)
{
    ScratchFolder folder;
    DumpActionFake action;
    ASSERT_EQ(action.OpenBytes(folder, std::string(20, 'x')), S_OK);
    action.document.BeginGroup(5);
    action.document.InsertBytes(5, "abcd", 4);
    action.marks.ShiftAfterInsert(5, 4);
    action.marks.Add(Watch(6));   // made inside the inserted bytes
    action.marks.Add(Watch(12));  // was at 8
    std::vector<ChangeRange_ST> changes;
    ASSERT_NE(action.document.Undo(0, changes), -1);
    action.marks.ShiftAfterUndo(changes);
    EXPECT_EQ(Addresses(action.marks), (Offsets{8}));
}

TEST(WatchPoints, FindNeighbour)
{
    BinDumpMark_CL marks;
    for (int64_t a : {10, 20, 30})
        marks.Add(Watch(a));
    // The result is an index into the ordered list, or -1 when there is no neighbour. The
    // comparison is strict in both directions: from 10 the next point is index 1, not the point at
    // 10 itself, so repeated jumps do not get stuck.
    struct Case { int64_t offset; bool backward; int expected; } cases[] = {
        {0, false, 0}, {10, false, 1}, {29, false, 2}, {30, false, -1}, {99, false, -1},
        {31, true, 2}, {30, true, 1}, {11, true, 0}, {10, true, -1}, {0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marks.FindNeighbour(c.offset, c.backward), c.expected) << c.offset << " " << c.backward;
    BinDumpMark_CL none;
    EXPECT_EQ(none.FindNeighbour(5, false), -1);
}

TEST(WatchPoints, RemoveOverlappingErasesEveryTouchingPoint)
{
    // Ranges are half-open: [5, 10) touches neither [2, 5) nor [10, 11), but one byte more reaches
    // the point at 10. The result tells whether something was erased, not how much: removing three
    // points still gives 1.
    struct Case { int64_t offset, length; int result; Offsets remaining; } cases[] = {
        {0, 1, 0, {2, 10, 20}},    // [2,5) [10,11) [20,28)
        {4, 1, 1, {10, 20}},       // last byte of the first
        {5, 5, 0, {2, 10, 20}},    // the gap between them
        {5, 6, 1, {2, 20}},
        {0, 100, 1, {}},
        {27, 1, 1, {2, 10}},
        {28, 3, 0, {2, 10, 20}},
    };
    for (const Case& c : cases)
    {
        BinDumpMark_CL marks;
        marks.Add(Watch(2, 3));
        marks.Add(Watch(10, 1));
        marks.Add(Watch(20, 8));
        EXPECT_EQ(marks.RemoveOverlapping(c.offset, c.length), c.result) << c.offset << "+" << c.length;
        EXPECT_EQ(Addresses(marks), c.remaining) << c.offset << "+" << c.length;
    }
}

namespace
{
const int InMark = CELL_IN_MARK, Start = CELL_MARK_START, End = CELL_MARK_END;
// Moves a colour number into the cell's colour bits, so expected cells can be written as flags
// joined with it.
int Colour(int c) { return c << CELL_MARK_COLOUR_SHIFT; }
}

TEST(WatchPoints, MarkCellsSetsStartEndAndColourWithinTheWindow)
{
    // The window covers offsets 10 to 17. Start and end bits appear only if that byte of the watch
    // point is visible: Watch(5, 7) covers 5 to 11, so cells 0 and 1 are marked and there is no
    // start. Where [10, 14) and [12, 16) overlap, the later colour replaces the earlier one, yet
    // cell 3 keeps the end bit of the first.
    struct Case
    {
        const char* name;
        std::vector<WatchEntry_ST> watches;
        int64_t offset;
        std::vector<int> expected;  // flag bits of an 8-cell window
    } cases[] = {
        {"inside", {Watch(12, 3, 1, 5)}, 10, {0, 0, Start | InMark | Colour(5), InMark | Colour(5), End | InMark | Colour(5), 0, 0, 0}},
        {"one byte", {Watch(10, 1, 1, 2)}, 10, {Start | End | InMark | Colour(2), 0, 0, 0, 0, 0, 0, 0}},
        {"starts before the window", {Watch(5, 7, 1, 1)}, 10, {InMark | Colour(1), End | InMark | Colour(1), 0, 0, 0, 0, 0, 0}},
        {"ends after the window", {Watch(16, 9, 1, 3)}, 10, {0, 0, 0, 0, 0, 0, Start | InMark | Colour(3), InMark | Colour(3)}},
        {"covers the window", {Watch(0, 100, 1, 15)}, 10, std::vector<int>(8, InMark | Colour(15))},
        {"ends just before the window", {Watch(6, 4, 1, 1)}, 10, std::vector<int>(8, 0)},
        {"size 0 marks nothing", {Watch(12, 0, 1, 1)}, 10, std::vector<int>(8, 0)},
        {"later point paints over, ends stay",
         {Watch(10, 4, 1, 1), Watch(12, 4, 1, 2)},
         10,
         {Start | InMark | Colour(1), InMark | Colour(1), Start | InMark | Colour(2), End | InMark | Colour(2), InMark | Colour(2),
          End | InMark | Colour(2), 0, 0}},
    };
    for (const Case& c : cases)
    {
        BinDumpMark_CL marks;
        for (const WatchEntry_ST& w : c.watches)
            marks.Add(w);
        std::vector<uint16_t> cells(8);
        // Different byte values in the cells reveal a mark that writes over the byte or lands in a
        // neighbouring cell.
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = static_cast<uint16_t>(0x40 + i);
        marks.MarkCells(cells.data(), c.offset, 8);
        for (size_t i = 0; i < cells.size(); ++i)
        {
            EXPECT_EQ(cells[i] & CELL_BYTE_MASK, 0x40 + i) << c.name << " cell " << i;
            EXPECT_EQ(cells[i] & ~CELL_BYTE_MASK, c.expected[i]) << c.name << " cell " << i;
        }
    }
}

TEST(WatchPoints, MarkCellsLeavesTheCompareBit)
{
    BinDumpMark_CL marks;
    marks.Add(Watch(0, 2, 1, 4));
    // The first cell checks that marking adds to a compare bit already set; the third lies outside
    // the watch point and must come back unchanged.
    uint16_t cells[3] = {CELL_DIFFERS | 1, 2, CELL_DIFFERS | 3};
    marks.MarkCells(cells, 0, 3);
    EXPECT_EQ(cells[0], CELL_DIFFERS | Start | InMark | Colour(4) | 1);
    EXPECT_EQ(cells[1], End | InMark | Colour(4) | 2);
    EXPECT_EQ(cells[2], CELL_DIFFERS | 3);
}

TEST(WatchPoints, CellsReadThroughTheExecutorCarryBytesAndMarksBeyondFourGib)
{
    DumpActionFake action;
    // Above 32 bits and not a multiple of 16, so a truncated offset or an assumed row start would
    // give other bytes.
    const int64_t base = (int64_t(5) << 30) + 7;
    action.UseGenerated(base + 64);
    action.marks.Add(Watch(base + 3, 2, WATCH_FOLLOW_EDITS, 9));
    uint16_t cells[8];
    action.ReadCells(cells, base, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cells[i] & CELL_BYTE_MASK, DumpActionFake::GeneratedByte(base + i)) << i;
    EXPECT_EQ(cells[3] & ~CELL_BYTE_MASK, Start | InMark | Colour(9));
    EXPECT_EQ(cells[4] & ~CELL_BYTE_MASK, End | InMark | Colour(9));
    // The watch point covers base + 3 and base + 4, so the cell after it has no flags.
    EXPECT_EQ(cells[5] & ~CELL_BYTE_MASK, 0);
}

TEST(WatchPoints, TakingBackBytesReplacedInPlaceKeepsThePointsOverThem)
{
    ScratchFolder folder;
    DumpActionFake action;
    ASSERT_EQ(action.OpenBytes(folder, std::string(20, 'x')), S_OK);
    action.marks.Add(Watch(6));
    action.marks.Add(Watch(9));
    // Two bytes at 6 overwritten as one step, as the watch list's value edit does.
    action.document.BeginGroup(6);
    // The marks are not told about this edit, because replacing 2 bytes by 2 moves nothing. The
    // undo and redo lists still report a removal and an insertion, and treating the removal on its
    // own would erase the point at 6.
    action.document.DeleteRange(6, 2);
    action.document.InsertBytes(6, "ab", 2);
    // Undo has to come first, since it creates the step that redo repeats.
    for (bool redo : {false, true})
    {
        std::vector<ChangeRange_ST> changes;
        ASSERT_NE(redo ? action.document.Redo(0, changes) : action.document.Undo(0, changes), -1);
        action.marks.ShiftAfterUndo(changes);
        EXPECT_EQ(Addresses(action.marks), (Offsets{6, 9})) << (redo ? "redo" : "undo");
    }
    // The bytes put back in several pieces count the same.
    std::vector<ChangeRange_ST> pieces = {{1, 6, 4}, {0, 6, 2}, {0, 6, 1}, {0, 7, 1}};
    // Four bytes are removed at 6, and 2 + 1 + 1 are put back within the gap, so the removal
    // counts as refilled and the points at 6 and 9 stay.
    action.marks.ShiftAfterUndo(pieces);
    EXPECT_EQ(Addresses(action.marks), (Offsets{6, 9}));
    // A removal that is not refilled whole erases the points inside it as before.
    std::vector<ChangeRange_ST> shorter = {{1, 6, 4}, {0, 6, 3}};
    // Three bytes come back for four removed, so this is no replacement in place and both points
    // inside [6, 10) are erased.
    action.marks.ShiftAfterUndo(shorter);
    EXPECT_EQ(Addresses(action.marks), Offsets{});
}
