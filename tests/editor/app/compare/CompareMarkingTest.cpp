// Marking the visible bytes that differ from the partner's block: bytes past the shorter
// document's end differ, and nothing is read beyond the block's data however many cells
// or however large a size the partner claims.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "editor/app/compare/MyUpdateHexDumpListener.h"
#include "editor/core/viewmodel/ScreenCell.h"

namespace
{
std::vector<int> Marked(const std::vector<uint16_t>& cells)
{
    std::vector<int> at;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] & CELL_DIFFERS)
            at.push_back(static_cast<int>(i));
    return at;
}

struct MarkCase
{
    const char* name;
    int64_t first;
    int64_t ownSize;
    int64_t partnerSize;
    std::vector<int> changed;  // partner bytes that differ from the own ones
    std::vector<int> expected;
};
}

TEST(CompareMarking, CellsThatDifferOrLieBeyondTheShorterEndAreMarked)
{
    const MarkCase cases[] = {
        {"same bytes", 0, 100, 100, {}, {}},
        {"two bytes differ", 0, 100, 100, {3, 7}, {3, 7}},
        {"the partner is shorter", 90, 100, 95, {}, {5, 6, 7, 8, 9}},
        {"a window past the partner's end", 200, 300, 150, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a negative size counts as empty", 0, 100, -1, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const MarkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto block = std::make_unique<CompareExchange_ST>();
        block->documentSize = c.partnerSize;
        block->windowStart = c.first;
        std::vector<uint16_t> cells(10);
        for (size_t i = 0; i < cells.size(); ++i)
        {
            cells[i] = static_cast<uint16_t>(0x40 + i);
            block->data[i] = static_cast<uint8_t>(0x40 + i);
        }
        for (int i : c.changed)
            block->data[i] ^= 0xFF;
        // A watch mark on a cell stays.
        cells[3] |= CELL_IN_MARK;
        MyUpdateHexDumpListener_CL::MarkDifferences(cells.data(), c.first, 10, c.ownSize, *block);
        EXPECT_EQ(c.expected, Marked(cells));
        EXPECT_TRUE(cells[3] & CELL_IN_MARK);
        EXPECT_EQ(0x43, cells[3] & CELL_BYTE_MASK);
    }
}

TEST(CompareMarking, NothingPastTheBlocksDataIsCompared)
{
    auto block = std::make_unique<CompareExchange_ST>();
    std::memset(block.get(), 0, sizeof(*block));
    block->documentSize = INT64_MAX;
    // More cells than a block holds, all differing from the block's zeros: only those the
    // block has data for are compared; the caller asks for the rest in further pieces.
    std::vector<uint16_t> cells(COMPARE_EXCHANGE_DATA_SIZE + 100, 0x11);
    MyUpdateHexDumpListener_CL::MarkDifferences(cells.data(), 0, static_cast<int32_t>(cells.size()), 1 << 20, *block);
    EXPECT_EQ(static_cast<size_t>(COMPARE_EXCHANGE_DATA_SIZE), Marked(cells).size());
    EXPECT_FALSE(cells.back() & CELL_DIFFERS);
}
