// The result store: one path entry per run of hits in a file, and the hit bound.
#include <gtest/gtest.h>

#include <atomic>

#include "grep/scan/FileScanner.h"
#include "grep/scan/SearchResults.h"
#include "tests/grep/GrepTestFiles.h"

// A path gets a new entry only when it differs from the path of the call before. The two calls for
// c:\b share index 1, while c:\a gets a second entry when it comes back after c:\b.
TEST(SearchResults, PathEntryPerRunOfHitsInAFile)
{
    SearchResults_CL store;
    const int64_t first[] = {1, 5};
    const int64_t second[] = {7};
    const int64_t third[] = {9};
    EXPECT_TRUE(store.AddHits(L"c:\\a", first, 2));
    EXPECT_TRUE(store.AddHits(L"c:\\b", second, 1));
    EXPECT_TRUE(store.AddHits(L"c:\\b", third, 1));
    EXPECT_TRUE(store.AddHits(L"c:\\a", third, 1));
    EXPECT_EQ((std::vector<std::wstring>{L"c:\\a", L"c:\\b", L"c:\\a"}), store.Paths());
    std::vector<SearchHit_ST> hits = store.Hits();
    ASSERT_EQ(5u, hits.size());
    const int32_t indexes[] = {0, 0, 1, 1, 2};
    const int64_t offsets[] = {1, 5, 7, 9, 9};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(indexes[i], hits[i].pathIndex);
        EXPECT_EQ(offsets[i], hits[i].offset);
    }
    std::wstring path;
    int64_t offset = 0;
    // Hits are numbered from 0 across all files, so hit 3 is the second one in c:\b. With five
    // hits stored, 5 is the first number out of range.
    EXPECT_TRUE(store.GetHit(3, &path, &offset));
    EXPECT_EQ(L"c:\\b", path);
    EXPECT_EQ(9, offset);
    EXPECT_FALSE(store.GetHit(5, &path, &offset));

    store.Clear();
    EXPECT_EQ(0u, store.HitCount());
    EXPECT_TRUE(store.Paths().empty());
    // The last path added before Clear was also c:\a. If the store still remembered it, this hit
    // would get no path entry.
    EXPECT_TRUE(store.AddHits(L"c:\\a", second, 1));
    EXPECT_EQ(1u, store.Paths().size());
}

TEST(SearchResults, StopsRecordingAtTheBound)
{
    SearchResults_CL store(5);
    const int64_t offsets[] = {0, 1, 2, 3};
    EXPECT_TRUE(store.AddHits(L"c:\\a", offsets, 3));
    EXPECT_FALSE(store.LimitReached());
    // Three hits are stored, so only two of these four fit under the bound of 5. The call keeps
    // those two and returns false.
    EXPECT_FALSE(store.AddHits(L"c:\\b", offsets, 4));
    EXPECT_EQ(5u, store.HitCount());
    EXPECT_TRUE(store.LimitReached());
    EXPECT_FALSE(store.AddHits(L"c:\\c", offsets, 1));
    EXPECT_EQ(5u, store.HitCount());
    // The refused call for c:\c must not leave a path entry without hits.
    EXPECT_EQ(2u, store.Paths().size());
    store.Clear();
    EXPECT_FALSE(store.LimitReached());
}

namespace
{
// Passes hits straight to a store. The store's false at its bound goes back to the scanner, which
// is what stops the scan. The sink holds only a reference, so the store must outlive it.
struct StoreSink : ScanSink_IF
{
    SearchResults_CL& store;
    explicit StoreSink(SearchResults_CL& s) : store(s) {}
    void OnFileStart(const std::wstring&) override {}
    bool OnHits(const std::wstring& path, const int64_t* offsets, size_t count) override
    {
        return store.AddHits(path, offsets, count);
    }
};
}

TEST(SearchResults, OneBytePatternOverALargeZeroFileStopsAtTheBound)
{
    ScratchFolder folder;
    ASSERT_TRUE(greptest::WriteBytes(folder.File(L"zero.bin"), std::vector<uint8_t>(32 * 1024 * 1024, 0)));
    ASSERT_TRUE(greptest::WriteBytes(folder.File(L"zero2.bin"), std::vector<uint8_t>(1024, 0)));
    // Each zero byte is a hit, so the large file alone would give 33554432 of them. The bound of a
    // million is reached in its first part.
    SearchResults_CL store(1000000);
    StoreSink sink(store);
    std::atomic<int> cancel{0};
    FileScanner_CL scanner(std::vector<uint8_t>{0}, cancel, sink);
    scanner.ScanFolder(folder.Path(), L"*.bin", false);
    EXPECT_TRUE(scanner.IsStopped());
    EXPECT_TRUE(store.LimitReached());
    EXPECT_EQ(1000000u, store.HitCount());
    // Stopping means the rest of the file and the other file were not scanned.
    EXPECT_EQ(1u, store.Paths().size());
}
