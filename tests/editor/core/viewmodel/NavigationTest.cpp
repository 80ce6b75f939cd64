// Caret, selection, scrolling into view, paging, jumps and autoscroll over a document of
// 16 bytes per row and 10 visible rows, including offsets far beyond 4 GiB.
#include <gtest/gtest.h>

#include "tests/editor/core/support/DumpModelTestModel.h"

// The result obeys two rules: the offset's row is visible, and the top row never passes 101 - 10 =
// 91. Row 50 from above becomes the last visible row, 50 - 9 = 41. Row 97 is already visible from
// top row 95, yet the top still moves to 91 because the band would run past the append row.
TEST(DumpNavigation, ScrollIntoView)
{
    // 1600 bytes: rows 0-99 and the append row 100, 101 rows in all.
    struct Case { const char* name; int64_t size; int64_t top; int64_t offset; int64_t expectedTop; } cases[] = {
        {"visible stays", 1600, 0, 5 * 16, 0},
        {"last visible row stays", 1600, 0, 9 * 16 + 15, 0},
        {"one below becomes the last row", 1600, 0, 10 * 16, 1},
        {"far below", 1600, 0, 50 * 16 + 3, 41},
        {"above becomes the top row", 1600, 20, 3 * 16, 3},
        {"the append position", 1600, 0, 1600, 91},
        {"near the end no empty rows below", 1600, 95, 1600, 91},
        {"near the end, visible row", 1600, 95, 97 * 16, 91},
        {"top row at the end", 1600, 95, 95 * 16, 91},
        {"negative clamps to 0", 1600, 20, -5, 0},
        {"past the end clamps to the size", 1600, 0, 99999, 91},
        {"fewer rows than the band", 32, 0, 32, 0},
        {"beyond 4 GiB", int64_t(6) << 30, 0, (int64_t(5) << 30) + 17, ((int64_t(5) << 30) + 17) / 16 - 9},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.Open(c.size);
        // Set directly, without clamping, so that a case can start from a top row such as 95,
        // which scrolling itself would not leave behind.
        model.m_TopRow = c.top;
        model.ScrollIntoView(c.offset);
        EXPECT_EQ(model.m_TopRow, c.expectedTop) << c.name;
    }
}

TEST(DumpNavigation, HitTestAtRowAndColumnEdges)
{
    // Address column 0-69, cell k at 70 + 20k, rows of 10 pixels from y = 10, text column
    // from x = 398.
    struct Case
    {
        // The column is (x - 70) / 20 held to 0-15, so x = 397 computes 16 and becomes 15. The row
        // is held to the top row from above, and the final offset to the document size: with 40
        // bytes, a point on row 8 gives 40.
        const char* name;
        int64_t size, top;
        int x, y;
        int64_t expected;
    } cases[] = {
        {"first cell", 1600, 0, 70, 10, 0},
        {"last pixel of cell 0", 1600, 0, 89, 19, 0},
        {"first pixel of cell 1", 1600, 0, 90, 10, 1},
        {"first pixel of row 1", 1600, 0, 70, 20, 16},
        {"address column selects column 0", 1600, 0, 10, 25, 16},
        {"last cell", 1600, 0, 389, 10, 15},
        {"gap before the text column", 1600, 0, 397, 10, 15},
        {"header line lands on the top row", 1600, 5, 100, 5, 81},
        {"above the data clamps to the top row", 1600, 5, 70, -30, 80},
        {"below the last row clamps to the size", 40, 0, 170, 90, 40},
        {"last row, column before the end", 40, 0, 90, 30, 33},
        {"scrolled far beyond 4 GiB", int64_t(6) << 30, int64_t(5) << 26, 90, 20, ((int64_t(5) << 26) + 1) * 16 + 1},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.Open(c.size);
        model.m_TopRow = c.top;
        EXPECT_EQ(model.HitTest(c.x, c.y), c.expected) << c.name;
        // A hit outside the text column clears the flag, also in the gap just before it.
        EXPECT_EQ(model.m_TextColumn, 0) << c.name;
    }
}

TEST(DumpNavigation, HitTestInTheTextColumnUsesTheGlyphBoxes)
{
    TestModel model;
    model.Open(1600);
    // One list for each visible row, with entries of x, y, width, height and byte offset. With top
    // row 2, screen row 1 is document row 3, which starts at offset 48.
    model.m_TopRow = 2;
    // Row 1 on screen (y 20-29): two glyphs, the second two bytes wide.
    model.m_GlyphBoxes.resize(10);
    model.m_GlyphBoxes[1] = {{398, 20, 8, 10, 48}, {406, 20, 16, 10, 49}};
    // The whole width of the two-byte glyph answers with its first byte, so x = 421 gives 49 and
    // not 50. Where no box is hit the row's last column is used: y = 45 is screen row 3, document
    // row 5, so 5 * 16 + 15 = 95.
    struct Case { const char* name; int x, y, scroll; int64_t expected; } cases[] = {
        {"first glyph", 398, 20, 0, 48},
        {"last pixel of the first glyph", 405, 29, 0, 48},
        {"second glyph", 421, 25, 0, 49},
        {"right of the last glyph: last column of the row", 600, 25, 0, 48 + 15},
        {"row without glyphs", 400, 45, 0, 80 + 15},
        {"scrolled: client x plus the scroll", 368, 20, 30, 48},
    };
    for (const Case& c : cases)
    {
        model.m_HorizontalScroll = c.scroll;
        EXPECT_EQ(model.HitTest(c.x, c.y), c.expected) << c.name;
        EXPECT_EQ(model.m_TextColumn, 1) << c.name;
    }
    // The flag is still 1 from the last case, so this hit in the hex cells shows that it is reset
    // and not only set.
    model.m_HorizontalScroll = 0;
    model.HitTest(100, 25);
    EXPECT_EQ(model.m_TextColumn, 0);
}

// The top row moves by as many rows as the caret does: from row 3 to 13 takes it from 0 to 10. At
// the ends the clamps win over the kept screen row: 105 * 16 + 5 = 1685 becomes 1600, and the top
// row stays at 91 while the caret drops to the last visible line.
TEST(DumpNavigation, PagingKeepsTheCaretsScreenRow)
{
    struct Case
    {
        const char* name;
        int64_t top, oldOffset, newOffset;
        int64_t expectedTop, expectedCaret;
    } cases[] = {
        {"page down", 0, 3 * 16 + 5, 13 * 16 + 5, 10, 13 * 16 + 5},
        {"page up", 20, 23 * 16 + 5, 13 * 16 + 5, 10, 13 * 16 + 5},
        {"page down at the end", 91, 95 * 16 + 5, 105 * 16 + 5, 91, 1600},
        {"page up at the start", 0, 3 * 16 + 5, 5, 0, 5},
        {"page up close to the start", 4, 6 * 16, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.Open(1600);
        model.m_TopRow = c.top;
        model.m_SelectionAnchor = c.oldOffset - 3;  // a selection to collapse
        model.m_SelectionActive = model.m_Caret = c.oldOffset;
        model.m_RedrawAll = 0;
        // Opening the document may have redrawn already, so only the difference is compared: a
        // page step must cost exactly one redraw.
        int redraws = model.redraws;
        model.MoveCaretKeepRow(c.oldOffset, c.newOffset, true);
        EXPECT_EQ(model.m_TopRow, c.expectedTop) << c.name;
        EXPECT_EQ(model.m_Caret, c.expectedCaret) << c.name;
        EXPECT_EQ(model.m_SelectionAnchor, model.m_Caret) << c.name;
        EXPECT_EQ(model.m_RedrawAll, 1) << c.name;
        EXPECT_EQ(model.redraws, redraws + 1) << c.name;
    }
}

TEST(DumpNavigation, SetCaretExtendsOrCollapses)
{
    TestModel model;
    model.Open(100);
    model.SetCaret(10, false);
    // Set by hand to tell the two kinds of move apart: extending the selection leaves it at 1,
    // while the collapsing move at the end clears it.
    model.m_SearchContinue = 1;
    model.SetCaret(40, true);
    int64_t start = 0, length = 0;
    model.GetSelection(&start, &length);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(length, 30);
    EXPECT_EQ(model.m_SearchContinue, 1);
    // The anchor stays at 10 while the active end goes to 2, so the start is the smaller of the
    // two and the length remains positive.
    model.SetCaret(2, true);  // the active end passes the anchor
    model.GetSelection(&start, &length);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 8);
    model.m_RedrawAll = 0;
    model.SetCaret(500, false);
    EXPECT_EQ(model.m_Caret, 100);
    model.GetSelection(&start, &length);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(model.m_RedrawAll, 1);
    EXPECT_EQ(model.m_SearchContinue, 0);
}

TEST(DumpNavigation, GoToOffsetExtendsWhileShiftIsHeld)
{
    TestModel model;
    model.Open(1600);
    // Shift is still up, so this collapses the selection at 20 and makes that the anchor for the
    // next move, which selects 900 - 20 = 880 bytes.
    model.GoToOffset(20);
    model.shift = true;
    model.GoToOffset(900);
    int64_t start = 0, length = 0;
    model.GetSelection(&start, &length);
    EXPECT_EQ(start, 20);
    EXPECT_EQ(length, 880);
    EXPECT_EQ(model.m_TopRow, 900 / 16 - 9);
}

TEST(DumpNavigation, JumpToAddressClampsToTheDocument)
{
    // The size itself is a valid target, since the caret may stand behind the last byte to append
    // there; 1601 is the first offset cut back.
    struct Case { int64_t offset, used; } cases[] = {{-7, 0}, {0, 0}, {55, 55}, {1600, 1600}, {1601, 1600}};
    for (const Case& c : cases)
    {
        TestModel model;
        model.Open(1600);
        EXPECT_EQ(model.JumpToAddress(c.offset), c.used) << c.offset;
        EXPECT_EQ(model.m_Caret, c.used) << c.offset;
        int64_t row = 0;
        // A result of 1 means the row is in the visible band, so the jump must have scrolled as
        // well as moved the caret.
        EXPECT_EQ(model.GetOffsetRow(c.used, &row), 1) << c.offset;
    }
}

TEST(DumpNavigation, EmptyDocumentHasOnlyTheAppendPosition)
{
    TestModel model;
    model.Open(0);
    EXPECT_EQ(model.m_RowCount, 1);
    model.SetCaret(5, false);
    EXPECT_EQ(model.m_Caret, 0);
    // The point lies well below the single row, and the clamp to the size brings it back to 0.
    EXPECT_EQ(model.HitTest(200, 60), 0);
    // With no bytes to show, neither opening nor moving the caret may ask the action for cells.
    EXPECT_EQ(model.action->readCellsCalls, 0);
}

TEST(DumpNavigation, RefreshAfterEditScrollsToThePassedOffset)
{
    TestModel model;
    model.Open(1600);
    // The document shrinks behind the model, which learns the new size only in the refresh. The
    // passed 1500 is then cut to 800, on row 50, and the top row follows from 51 - 10 = 41.
    model.action->UseGenerated(800);
    model.RefreshAfterEdit(1500, true);
    EXPECT_EQ(model.m_DocumentSize, 800);
    EXPECT_EQ(model.m_Caret, 800);
    EXPECT_EQ(model.m_RowCount, 51);
    EXPECT_EQ(model.m_TopRow, 41);
}

TEST(DumpNavigation, OffsetRowBeyondThirtyTwoBitRows)
{
    TestModel model;
    model.Open(int64_t(1) << 40);
    // This is row 2^35 + 2, which a 32-bit row number would cut down to 2.
    const int64_t offset = (int64_t(1) << 39) + 33;
    model.JumpToAddress(offset);
    int64_t row = 0;
    EXPECT_EQ(model.GetOffsetRow(offset, &row), 1);
    EXPECT_EQ(row, offset / 16);
    // The jump left the target as the last of 10 visible rows, so the row ten above it is just
    // outside the band.
    EXPECT_EQ(model.GetOffsetRow(offset - 16 * 10, &row), 0);
}

// Rows lie at y 10-109, but the margins reach into them: 15 is still on the first row and scrolls
// up, 95 is on the ninth and scrolls down. A step down is taken whole or not at all: from 90 two
// rows would pass the limit of 91, so the top row stays and nothing is redrawn.
TEST(DumpNavigation, AutoScrollStepsOneRowUpAndTwoRowsDown)
{
    struct Case { const char* name; int64_t top; int cursorY; bool redraw; int64_t expectedTop; int redraws; } cases[] = {
        {"above the margin", 5, 15, true, 4, 1},
        {"at the top already", 0, 2, true, 0, 0},
        {"inside the band", 5, 50, true, 5, 0},
        {"below the margin", 5, 95, false, 7, 0},
        {"below at the end", 90, 100, true, 90, 0},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        model.Open(1600);
        model.m_TopRow = c.top;
        model.cursor = {100, c.cursorY};
        int before = model.redraws;
        // The argument governs only the redraw; with false the top row still moves from 5 to 7.
        model.AutoScroll(c.redraw);
        EXPECT_EQ(model.m_TopRow, c.expectedTop) << c.name;
        EXPECT_EQ(model.redraws - before, c.redraws) << c.name;
    }
}
