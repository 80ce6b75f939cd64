// Refilling the screen cells: the visible range, the watch-point bits, the update
// listener and the decoded text column.
#include <gtest/gtest.h>

#include "editor/core/viewmodel/ScreenCell.h"
#include "tests/editor/core/support/DumpModelTestModel.h"
#include "tests/editor/core/support/WatchTestHelpers.h"

namespace
{
class RecordingListener : public BinDumpModel_CL::UpdateHexDumpListener_IF
{
public:
    void OnUpdate(uint16_t* cells, int64_t firstOffset, int32_t count) override
    {
        // Besides recording the call, the listener sets a bit in the first cell, so a test can see
        // whether its change reaches the model's own cells. The check on cells and count matters
        // because an empty document yields a count of 0.
        ++calls;
        offset = firstOffset;
        // The parameter hides the field of the same name, hence this->.
        this->count = count;
        if (cells && count > 0)
            cells[0] |= CELL_DIFFERS;
    }
    int calls = 0;
    // Offset and count start at -1, which no expected result uses, so a refill that skips the
    // listener fails even for the empty document.
    int64_t offset = -1;
    int32_t count = -1;
};
}

TEST(DumpRefill, VisibleCountAtTheStartMiddleAndEnd)
{
    // The window shows 10 rows of 16 bytes, so the count is the smaller of 160 and what is left
    // after the top row. For size 1600 and top 91 that is 1600 - 1456 = 144; for size 161 and top
    // 2 it is 161 - 32 = 129.
    struct Case { int64_t size, top; int64_t count; } cases[] = {
        {1600, 0, 160}, {1600, 50, 160}, {1600, 91, 1600 - 91 * 16}, {40, 0, 40}, {0, 0, 0},
        {160, 0, 160}, {161, 2, 161 - 32},
    };
    for (const Case& c : cases)
    {
        TestModel model;
        RecordingListener listener;
        model.m_pUpdateListener = &listener;
        model.Open(c.size);
        model.m_TopRow = c.top;
        model.RefillScreen();
        EXPECT_EQ(listener.offset, c.top * 16) << c.size << "/" << c.top;
        EXPECT_EQ(listener.count, c.count) << c.size << "/" << c.top;
        // The text column has to cover the same range as the cells, or the two columns would show
        // different bytes.
        EXPECT_EQ(model.m_TextDecoder.RangeStart(), c.top * 16);
        EXPECT_EQ(model.m_TextDecoder.CellCount(), static_cast<uint32_t>(c.count));
    }
}

TEST(DumpRefill, CellsHoldTheBytesMarksAndTheListenersBits)
{
    TestModel model;
    RecordingListener listener;
    model.m_pUpdateListener = &listener;
    // The added 32 keeps the offset a multiple of 16, which the row arithmetic below relies on.
    const int64_t base = (int64_t(5) << 30) + 32;  // beyond 4 GiB
    model.action->UseGenerated(base + 1000);
    model.action->marks.Add(Watch(base - 14, 3, WATCH_FOLLOW_EDITS, 6));
    model.m_DocumentSize = base + 1000;
    model.LayOut(400, 110);
    model.RefreshAfterEdit(base, true);
    // The band ends with the offset's row: base is a row start, so it is the last visible row.
    const int64_t first = model.m_TopRow * 16;
    // An assertion that stops the test, because the cell indexes below are computed from this
    // first offset.
    ASSERT_EQ(first, base - 9 * 16);
    for (int64_t i = 0; i < 160; ++i)
        ASSERT_EQ(model.m_ScreenCells[static_cast<size_t>(i)] & CELL_BYTE_MASK,
                  DumpActionFake::GeneratedByte(first + i)) << i;
    // The mark starts at (base - 14) - (base - 144) = 130, which is row 8, column 2 of the window.
    const size_t markStart = static_cast<size_t>(base - 14 - first);
    // Masking with 0xFF00 drops the byte value. The exact comparison also shows that the first
    // cell has no end bit and, below, that the last cell has no start bit.
    EXPECT_EQ(model.m_ScreenCells[markStart] & 0xFF00, CELL_MARK_START | CELL_IN_MARK | (6 << 12));
    EXPECT_EQ(model.m_ScreenCells[markStart + 2] & 0xFF00, CELL_MARK_END | CELL_IN_MARK | (6 << 12));
    EXPECT_TRUE(model.m_ScreenCells[0] & CELL_DIFFERS);
    EXPECT_EQ(listener.offset, first);
}

TEST(DumpRefill, TextColumnDecodesTheVisibleBytes)
{
    ScratchFolder folder;
    TestModel model;
    ASSERT_EQ(model.action->OpenBytes(folder, "ABC\x01"), S_OK);
    model.m_DocumentSize = 4;
    model.LayOut(400, 110);
    ASSERT_NE(model.SetTextEncoding(TEXT_ENCODING_ASCII), nullptr);
    EXPECT_EQ(model.m_TextDecoder.CurrentIndex(), TEXT_ENCODING_ASCII);
    ASSERT_EQ(model.m_TextDecoder.CellCount(), 4u);
    EXPECT_EQ(std::wstring(model.m_TextDecoder.Cells()[1].text), L"B");
    // Byte 0x01 has no printable character and appears as a dot.
    EXPECT_EQ(std::wstring(model.m_TextDecoder.Cells()[3].text), L".");
    // The decoder's byte source answers -1 outside the document.
    EXPECT_EQ(model.m_ByteSource.ReadByte(-1), -1);
    // With four bytes, offset 4 is the first one outside.
    EXPECT_EQ(model.m_ByteSource.ReadByte(4), -1);
    EXPECT_EQ(model.m_ByteSource.ReadByte(2), 'C');
    // An index outside the list keeps the encoder.
    model.SetTextEncoding(12);
    EXPECT_EQ(model.m_TextDecoder.CurrentIndex(), TEXT_ENCODING_ASCII);
}
