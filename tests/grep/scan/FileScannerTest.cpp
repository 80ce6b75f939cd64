// The file scan and the folder walk: hits against the reference search, block edges,
// failing and short reads, filters, cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

#include "grep/scan/FileScanner.h"
#include "library/text/StringHelpers.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/grep/scan/ScanFakes.h"
#include "tests/support/FolderLinks.h"

using namespace greptest;

namespace
{
// Runs one scan over the fake source with the given block size and returns the hit offsets in the
// order the sink got them. The cancel flag stays 0 and the sink has no limit, so the scan ends
// only where the data does.
std::vector<int64_t> ScanBytes(FakeSource& source, const std::vector<uint8_t>& pattern, uint32_t block)
{
    std::atomic<int> cancel{0};
    RecordingSink sink;
    FileScanner_CL scanner(pattern, cancel, sink, block);
    scanner.ScanSource(source, L"x");
    return sink.Offsets();
}

// Takes the characters up to, not including, the closing zero, so an empty text gives an empty
// pattern and a zero byte can't be part of one.
std::vector<uint8_t> Bytes(const char* text)
{
    return std::vector<uint8_t>(text, text + strlen(text));
}
}

TEST(FileScan, BlockSizesAndPatternLengthsGiveTheReferenceHits)
{
    for (uint32_t block : {1u, 2u, 3u, 15u, 16u, 17u, 64u})
    {
        for (size_t length : {1, 2, 3, 5, 16, 17})
        {
            // A size of length - 1 is one byte too short for a hit, and for length 1 it is an
            // empty file. A size equal to the length leaves offset 0 as the only possible hit.
            for (size_t size : {length - 1, length, size_t(40), size_t(100), size_t(257)})
            {
                SCOPED_TRACE("block " + std::to_string(block) + " length " + std::to_string(length) + " size " +
                             std::to_string(size));
                FakeSource source;
                source.data = SmallAlphabetBytes(size, static_cast<unsigned>(block * 7 + length * 3 + size), 2);
                std::vector<uint8_t> pattern = SmallAlphabetBytes(length, static_cast<unsigned>(length), 2);
                // Copying the start of the data over the pattern guarantees a hit at offset 0, so
                // two empty lists can't pass as agreement. When the data is too short there is
                // nothing to copy, and no hit is expected.
                if (size >= length)
                    std::copy(source.data.begin(), source.data.begin() + static_cast<long>(length), pattern.begin());
                EXPECT_EQ(ReferenceHits(source.data, pattern), ScanBytes(source, pattern, block));
            }
        }
    }
}

// After a hit the search may move on by one position only. Skipping the pattern's length would
// lose offset 1 of AA in AAAA and offset 2 of ABA in ABABABA.
TEST(FileScan, OverlappingHitsAreAllReported)
{
    struct Case
    {
        const char* data;
        const char* pattern;
        std::vector<int64_t> hits;
    } cases[] = {
        {"ABAB", "AB", {0, 2}},
        {"AAAA", "AA", {0, 1, 2}},
        {"ABABABA", "ABA", {0, 2, 4}},
        {"AAAB", "AB", {2}},
        {"A", "A", {0}},
    };
    for (const Case& c : cases)
    {
        FakeSource source;
        source.data = Bytes(c.data);
        EXPECT_EQ(c.hits, ScanBytes(source, Bytes(c.pattern), 16)) << c.data;
    }
}

TEST(FileScan, PatternAtTheEdgesOfDefaultBlocks)
{
    // Held as 64 bits so that the offsets below are computed in the type the sink reports.
    const int64_t B = FileScanner_CL::DEFAULT_BLOCK_SIZE;
    std::vector<uint8_t> pattern = Bytes("PQRS");
    FakeSource source;
    source.data.assign(static_cast<size_t>(2 * B + 100), 0);
    // Ends at the first edge, starts at it, straddles the second, ends the file.
    std::vector<int64_t> planted = {0, B - 4, B, 2 * B - 2, 2 * B + 96};
    // The list must stay ascending, because it is compared with the hits in the order they are
    // reported. The filler is zero and the letters of PQRS differ, so no hit can arise outside the
    // planted places.
    for (int64_t at : planted)
        std::copy(pattern.begin(), pattern.end(), source.data.begin() + at);
    EXPECT_EQ(planted, ScanBytes(source, pattern, FileScanner_CL::DEFAULT_BLOCK_SIZE));
}

// The claimed size of 3 is below the pattern length of 4, so the scanner must give up on the size
// alone, before the first read.
TEST(FileScan, PatternLongerThanTheFileReadsNothing)
{
    FakeSource source;
    source.data = Bytes("ABC");
    EXPECT_TRUE(ScanBytes(source, Bytes("ABCD"), 16).empty());
    EXPECT_TRUE(source.reads.empty());
}

TEST(FileScan, ReadsAreLargeAndSequential)
{
    FakeSource source;
    source.data.assign(1000, 0x41);
    // The source notes the length asked for, not the length returned. Three full blocks cover 768
    // of the 1000 bytes, so the last request must be cut to 232. No offset is asked for twice, so
    // the bytes needed for a hit across an edge have to be kept from the block before.
    ScanBytes(source, Bytes("AB"), 256);
    std::vector<std::pair<int64_t, uint32_t>> expected = {{0, 256}, {256, 256}, {512, 256}, {768, 232}};
    EXPECT_EQ(expected, source.reads);
}

TEST(FileScan, ShortReadsChangeNoHit)
{
    FakeSource source;
    source.data = SmallAlphabetBytes(300, 5, 2);
    // The pattern is the three bytes at offset 10, so at least that hit must be found.
    std::vector<uint8_t> pattern(source.data.begin() + 10, source.data.begin() + 13);
    for (uint32_t chunk : {1u, 2u, 7u})
    {
        // Each read now returns at most this many bytes, though up to 16 are asked for. The scan
        // has to go on from the bytes received: with a chunk of 7, the read after offset 0 must
        // start at 7, or bytes would be skipped.
        source.maxChunk = chunk;
        EXPECT_EQ(ReferenceHits(source.data, pattern), ScanBytes(source, pattern, 16));
    }
}

TEST(FileScan, FailedReadTestsOnlyBytesActuallyRead)
{
    // Block of 16 at offset 32 fails: XY at 10 and 60 lie in bytes that were read; XY at 40
    // lies in the lost block and XY at 47 straddles its end, so neither may be reported,
    // and the hit at 60 must keep its offset.
    FakeSource source;
    source.data.assign(80, 0);
    for (int64_t at : {10, 40, 47, 60})
    {
        source.data[static_cast<size_t>(at)] = 'X';
        source.data[static_cast<size_t>(at) + 1] = 'Y';
    }
    // The fake fails a read only if it starts exactly at this offset. With blocks of 16 the reads
    // start at 0, 16, 32, 48 and 64, so the third one fails and bytes 32 to 47 are lost.
    source.failingOffsets = {32};
    EXPECT_EQ((std::vector<int64_t>{10, 60}), ScanBytes(source, Bytes("XY"), 16));
}

TEST(FileScan, FailedReadDoesNotJoinTheBytesAroundIt)
{
    // "AB" before the lost block and "CD" after it must not be taken as "ABCD" at any offset.
    FakeSource source;
    source.data.assign(48, 0);
    source.data[14] = 'A';
    source.data[15] = 'B';
    source.data[32] = 'C';
    source.data[33] = 'D';
    // Bytes 16 to 31 are lost. If the tail kept from the first block were put directly in front of
    // the third, A and B from 14 and 15 would meet C and D from 32 and 33 and give a false hit.
    source.failingOffsets = {16};
    EXPECT_TRUE(ScanBytes(source, Bytes("ABCD"), 16).empty());
}

TEST(FileScan, FileThatShrankEndsAtItsRealEnd)
{
    FakeSource source;
    source.data = Bytes("..AB..AB");
    // The source claims 100 bytes but holds 8. Blocks of 4 are read at 0 and 4, and the read at 8
    // returns 0, which must end the scan. A failed read returns -1 instead, and there the scan
    // goes on behind the lost block.
    source.claimedSize = 100;
    EXPECT_EQ((std::vector<int64_t>{2, 6}), ScanBytes(source, Bytes("AB"), 4));
    EXPECT_EQ(3u, source.reads.size());
}

TEST(FileScan, CancelStopsWithinABlockAndKeepsTheHitsFound)
{
    FakeSource source;
    // With AA in a file of nothing but A, a hit starts at each offset except the last, so an
    // uncancelled scan would report tens of millions.
    source.data.assign(64 * 1024 * 1024, 0x41);
    std::atomic<int> cancel{0};
    RecordingSink sink;
    // The flag is set inside the first hit report, while the scan is running. The sink still
    // records the batch it was handed, so hits already found are not lost.
    sink.cancelOnHit = &cancel;
    FileScanner_CL scanner(Bytes("AA"), cancel, sink);
    scanner.ScanSource(source, L"x");
    EXPECT_FALSE(sink.hits.empty());
    EXPECT_LE(sink.hits.size(), size_t(FileScanner_CL::DEFAULT_BLOCK_SIZE));
    EXPECT_EQ(1u, source.reads.size());
    // The offsets must run 0, 1, 2 and so on without a gap: cancelling may cut the list short but
    // not drop hits from its middle.
    for (size_t i = 0; i < sink.hits.size(); ++i)
        ASSERT_EQ(static_cast<int64_t>(i), sink.hits[i].second);
}

TEST(FileScan, RefusingSinkStopsTheScan)
{
    FakeSource source;
    source.data.assign(4 * 1024 * 1024, 0);
    std::atomic<int> cancel{0};
    RecordingSink sink;
    // The sink keeps 10000 hits and returns false when offered one more. Cancel stays 0 here, so
    // IsStopped can only come from that refusal. The single read expected below shows that the
    // refusal came while the first block was being searched.
    sink.acceptLimit = 10000;
    FileScanner_CL scanner(std::vector<uint8_t>{0}, cancel, sink);
    scanner.ScanSource(source, L"x");
    EXPECT_TRUE(scanner.IsStopped());
    EXPECT_EQ(10000u, sink.hits.size());
    EXPECT_EQ(1u, source.reads.size());
}

// Builds a tree of seven files for each test, two at the top and five in sub-folders. Each file
// holds the pattern at offsets 2 and 10, so a full walk gives 14 hits. A failed ASSERT in SetUp
// keeps the test body from running.
class FolderScan : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root.Path().empty());
        ASSERT_TRUE(MakeFolder(root.File(L"sub")));
        ASSERT_TRUE(MakeFolder(root.File(L"docs")));
        // A folder named like a text file, there to show whether the filter is applied to folder
        // names.
        ASSERT_TRUE(MakeFolder(root.File(L"old.txt")));
        ASSERT_TRUE(MakeFolder(root.File(L"sub\\deeper")));
        for (const wchar_t* name : {L"a.bin", L"e.txt", L"sub\\b.bin", L"sub\\deeper\\f.txt", L"docs\\c.txt",
                                    L"old.txt\\d.txt", L"old.txt\\g.bin"})
            ASSERT_TRUE(WriteBytes(root.File(name), Bytes("..NEEDLE..NEEDLE")));
    }

    // Each reported hit as a path relative to the root, sorted (the walk's order is the system's).
    std::vector<std::wstring> Scan(const std::wstring& filter, bool subfolders, const char* pattern = "NEEDLE",
                                   RecordingSink* out = nullptr)
    {
        std::atomic<int> cancel{0};
        RecordingSink local;
        // A caller that needs the raw report order or the file names passes its own sink. Only the
        // returned copy is sorted.
        RecordingSink& sink = out ? *out : local;
        FileScanner_CL scanner(Bytes(pattern), cancel, sink);
        scanner.ScanFolder(root.Path(), filter, subfolders);
        std::vector<std::wstring> found;
        for (const auto& hit : sink.hits)
        {
            // The reported path must begin with the root and one separator, since the next line
            // cuts off exactly that many characters.
            EXPECT_EQ(0u, hit.first.find(root.Path() + L"\\"));
            found.push_back(hit.first.substr(root.Path().size() + 1) + L"@" + std::to_wstring(hit.second));
        }
        // This is a text sort, so e.txt@10 comes before e.txt@2. Expected lists have to be written
        // in that order.
        std::sort(found.begin(), found.end());
        return found;
    }

    ScratchFolder root;
};

// The file sub\deeper\f.txt matches the filter but is out of reach, because sub is not entered. In
// old.txt the filter still applies to the files, so g.bin is left out.
TEST_F(FolderScan, FilterAppliesToFolderNamesToo)
{
    // docs and sub do not match *.txt and are not entered; old.txt does and is.
    EXPECT_EQ((std::vector<std::wstring>{L"e.txt@10", L"e.txt@2", L"old.txt\\d.txt@10", L"old.txt\\d.txt@2"}),
              Scan(L"*.txt", true));
}

TEST_F(FolderScan, AllFilesAllFolders)
{
    // The filter *.* must also match names without a dot, or sub, docs and deeper would not be
    // entered and the count would fall below 14.
    std::vector<std::wstring> found = Scan(L"*.*", true);
    EXPECT_EQ(14u, found.size());
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), L"sub\\deeper\\f.txt@10"));
}

TEST_F(FolderScan, WithoutSubfoldersOnlyTheTopFiles)
{
    EXPECT_EQ((std::vector<std::wstring>{L"a.bin@10", L"a.bin@2", L"e.txt@10", L"e.txt@2"}), Scan(L"*.*", false));
}

TEST_F(FolderScan, HitsOfAFileComeTogetherAndInOrder)
{
    RecordingSink sink;
    Scan(L"*", true, "NEEDLE", &sink);
    ASSERT_EQ(14u, sink.hits.size());
    // Two hits per file make each even index the first hit of a file. If the hits of two files
    // were mixed, the paths of a pair would differ.
    for (size_t i = 0; i < sink.hits.size(); i += 2)
    {
        EXPECT_EQ(sink.hits[i].first, sink.hits[i + 1].first);
        EXPECT_EQ(2, sink.hits[i].second);
        EXPECT_EQ(10, sink.hits[i + 1].second);
    }
    // The current-file name is the name part of every file scanned, once each.
    EXPECT_EQ(7u, sink.files.size());
    EXPECT_NE(sink.files.end(), std::find(sink.files.begin(), sink.files.end(), L"f.txt"));
}

// With an empty pattern the seven files are still announced through OnFileStart, but no position
// may count as a hit.
TEST_F(FolderScan, EmptyPatternWalksButFindsNothing)
{
    RecordingSink sink;
    EXPECT_TRUE(Scan(L"*.*", true, "", &sink).empty());
    EXPECT_EQ(7u, sink.files.size());
}

TEST_F(FolderScan, MissingFolderAndEmptyFilterGiveNothing)
{
    std::atomic<int> cancel{0};
    RecordingSink sink;
    FileScanner_CL scanner(Bytes("NEEDLE"), cancel, sink);
    // Both calls share one scanner and one sink, so the checks below cover the two together: not
    // even a file start may be reported.
    scanner.ScanFolder(root.File(L"nowhere"), L"*.*", true);
    scanner.ScanFolder(root.Path(), L"", true);
    EXPECT_TRUE(sink.files.empty());
    EXPECT_TRUE(sink.hits.empty());
}

TEST_F(FolderScan, FileThatCannotBeOpenedIsSkipped)
{
    // Share mode 0 makes other attempts to open the file fail until the handle is closed, so the
    // handle must stay open during the scan. The walk has to pass over e.txt and still reach
    // old.txt.
    HANDLE locked = CreateFileW(root.File(L"e.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    std::vector<std::wstring> found = Scan(L"*.txt", true);
    CloseHandle(locked);
    EXPECT_EQ((std::vector<std::wstring>{L"old.txt\\d.txt@10", L"old.txt\\d.txt@2"}), found);
}

TEST_F(FolderScan, CancelledWalkStopsAfterTheCurrentEntry)
{
    std::atomic<int> cancel{0};
    RecordingSink sink;
    sink.cancelOnHit = &cancel;
    FileScanner_CL scanner(Bytes("NEEDLE"), cancel, sink);
    scanner.ScanFolder(root.Path(), L"*.*", true);
    // Which file comes first depends on the system's order, so only counts are checked. Whichever
    // it is, both its hits are kept and no second file is started.
    EXPECT_EQ(1u, sink.files.size());
    EXPECT_EQ(2u, sink.hits.size());
}

TEST_F(FolderScan, LinkedFoldersAreNotEntered)
{
    std::vector<std::wstring> unlinked = Scan(L"*.*", true);
    ASSERT_EQ(14u, unlinked.size());
    // Two links back to the root in one folder and one to itself: followed, the walk would go
    // round them to the path limit, twice as often at every level. alias leads to old.txt,
    // whose files are found once, in old.txt itself.
    FolderLinks links;
    ASSERT_TRUE(links.Make(root.File(L"sub\\up"), L"..")) << "no folder link can be made here";
    ASSERT_TRUE(links.Make(root.File(L"sub\\up2"), L".."));
    ASSERT_TRUE(links.Make(root.File(L"sub\\deeper\\self"), L"."));
    ASSERT_TRUE(links.Make(root.File(L"alias"), L"old.txt"));

    RecordingSink sink;
    EXPECT_EQ(unlinked, Scan(L"*.*", true, "NEEDLE", &sink));
    // Entering alias as well would announce d.txt and g.bin a second time and make this nine.
    EXPECT_EQ(7u, sink.files.size());
}

// The result is meant as the front part of a longer path, to be followed by a separator and a
// name. For a drive root that leaves C:, which on its own means the drive's current folder.
// Forward slashes, doubled separators and dot parts are resolved too, and an empty folder stays
// empty.
TEST(SearchRoot, IsTheFullPathWithoutASeparatorAtItsEnd)
{
    const struct
    {
        const wchar_t* folder;
        const wchar_t* root;
    } cases[] = {
        {L"C:\\", L"C:"},
        {L"C:\\data\\", L"C:\\data"},
        {L"C:\\data", L"C:\\data"},
        {L"C:\\data\\\\sub\\.\\", L"C:\\data\\sub"},
        {L"C:/data/sub/../", L"C:\\data"},
        {L"\\\\server\\share\\", L"\\\\server\\share"},
        {L"", L""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.root, FileScanner_CL::SearchRoot(c.folder)) << WideToUtf8(c.folder);
    }
}
