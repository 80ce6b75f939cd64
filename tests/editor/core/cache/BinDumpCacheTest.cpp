// Read cache: every byte read through it equals the document's, across the 4096-byte
// blocks and the 512-byte overlap, with one document read per block.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/core/support/DumpActionFake.h"

namespace
{
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + i / 251) & 0xFF);
    return bytes;
}

// A document of the pattern's first size bytes, read through the fake executor.
class CacheOverDocument : public testing::Test
{
protected:
    void Open(size_t size) { ASSERT_EQ(action.OpenBytes(folder, Pattern(size)), S_OK); }
    ScratchFolder folder;
    DumpActionFake action;
};
}

TEST(BinDumpCache, EveryByteMatchesTheDocumentAtBlockSizesAndAfterEdits)
{
    const int64_t sizes[] = {1, 4095, 4096, 4097, 4608, 4609, 5000, 8192, 8704, 12289};
    for (int64_t size : sizes)
    {
        ScratchFolder folder;
        DumpActionFake action;
        ASSERT_EQ(action.OpenBytes(folder, Pattern(static_cast<size_t>(size))), S_OK);
        // Pieces that end and begin near block boundaries, so a block spans several.
        action.document.InsertBytes(std::min<int64_t>(4090, size), "insert!", 7);
        action.document.DeleteRange(std::min<int64_t>(3, size - 1), 1);
        int64_t documentSize = action.GetSize();
        std::vector<uint8_t> direct = action.Direct(0, documentSize);
        for (int64_t i = 0; i < documentSize; ++i)
            ASSERT_EQ(action.cache.GetByte(i), direct[static_cast<size_t>(i)]) << "size " << size << " at " << i;
        EXPECT_EQ(action.readRangeCalls, (documentSize + 4095) / 4096) << "one read per block, size " << size;
    }
}

TEST_F(CacheOverDocument, OffsetsEitherSideOfABlockEdgeLoadDifferentBlocks)
{
    Open(10000);
    action.cache.GetByte(4095);
    EXPECT_EQ(action.lastReadOffset, 0);
    action.cache.GetByte(4096);
    EXPECT_EQ(action.lastReadOffset, 4096);
    EXPECT_EQ(action.readRangeCalls, 2);
    action.cache.GetByte(4096 + 4095);
    EXPECT_EQ(action.readRangeCalls, 2);
}

TEST_F(CacheOverDocument, PointerNearBlockEndReachesTheOverlapWithoutAReload)
{
    Open(10000);
    const uint8_t* p = action.cache.GetPointer(4095);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(action.cache.InPlaceBytes(4095), 513);
    std::vector<uint8_t> direct = action.Direct(4095, 513);
    for (int i = 0; i < 513; ++i)
        ASSERT_EQ(p[i], direct[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(action.readRangeCalls, 1);
}

TEST_F(CacheOverDocument, ReadLengthIsCutAtTheDocumentEnd)
{
    Open(5000);
    action.cache.GetByte(10);
    EXPECT_EQ(action.lastReadLength, 4608);
    action.cache.GetByte(4999);
    EXPECT_EQ(action.lastReadLength, 904);
    EXPECT_EQ(action.cache.InPlaceBytes(4096), 904);
}

TEST_F(CacheOverDocument, InvalidateMakesTheNextReadSeeAnEdit)
{
    Open(6000);
    EXPECT_EQ(action.cache.GetByte(100), static_cast<uint8_t>(Pattern(6000)[100]));
    action.document.DeleteRange(100, 1);
    action.document.InsertBytes(100, "\x5A", 1);
    action.cache.Invalidate();
    EXPECT_EQ(action.cache.GetByte(100), 0x5A);
}

TEST(BinDumpCache, OffsetsBeyondFourGibAddressTheirOwnBlock)
{
    DumpActionFake action;
    const int64_t size = (int64_t(6) << 30) + 123;
    action.UseGenerated(size);
    const int64_t offsets[] = {(int64_t(4) << 30) - 1, int64_t(4) << 30, (int64_t(5) << 30) + 4095, size - 1};
    for (int64_t offset : offsets)
        EXPECT_EQ(action.cache.GetByte(offset), DumpActionFake::GeneratedByte(offset)) << offset;
    EXPECT_EQ(action.lastReadOffset, (size - 1) / 4096 * 4096);
}

// A block the document delivered only in part is not served: the bytes it lacks read as 0,
// never as what the previous block left in the buffer, and the next access reads again.
TEST(BinDumpCache, AShortReadServesNoStaleBytesAndIsReadAgain)
{
    DumpActionFake action;
    action.UseGenerated(20000);
    const int64_t missing = 4096 + 200;
    ASSERT_NE(0, DumpActionFake::GeneratedByte(200));
    EXPECT_EQ(action.cache.GetByte(200), DumpActionFake::GeneratedByte(200));
    action.deliverEnd = 4096 + 100;
    EXPECT_EQ(action.cache.GetByte(4096 + 50), DumpActionFake::GeneratedByte(4096 + 50));
    EXPECT_EQ(action.cache.GetByte(missing), 0);
    EXPECT_EQ(action.cache.InPlaceBytes(4096 + 50), 0);
    const int reads = action.readRangeCalls;
    action.deliverEnd = -1;
    EXPECT_EQ(action.cache.GetByte(missing), DumpActionFake::GeneratedByte(missing));
    EXPECT_EQ(action.readRangeCalls, reads + 1);
}
