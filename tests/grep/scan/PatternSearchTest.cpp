// The inner search loop against the one-position-at-a-time reference.
#include <gtest/gtest.h>

#include "grep/PatternSearch.h"
#include "tests/grep/GrepTestFiles.h"

using greptest::ReferenceHits;
using greptest::SmallAlphabetBytes;

TEST(PatternSearch, FindsEveryOverlappingPositionLikeTheReference)
{
    // Lengths around the 16-position vector step; data sizes put candidates in the tail too.
    for (size_t length : {1, 2, 3, 4, 15, 16, 17, 33})
    {
        for (size_t size : {size_t(0), length - 1, length, length + 1, size_t(31), size_t(32), size_t(33), size_t(500)})
        {
            // The sizes are unsigned, so size - length + 1 would wrap to a huge count for size 31
            // and length 33.
            if (size < length)
                continue;
            SCOPED_TRACE("length " + std::to_string(length) + " size " + std::to_string(size));
            std::vector<uint8_t> data = SmallAlphabetBytes(size, static_cast<unsigned>(size * 31 + length), 2);
            // Take the pattern from the data so that it occurs at least once.
            std::vector<uint8_t> pattern(data.begin() + static_cast<long>(size / 3),
                                         data.begin() + static_cast<long>(size / 3 + length));
            std::vector<int64_t> hits;
            // The third argument is the end of the start positions, not of the data: 500 bytes and
            // length 16 give 485 positions, 0 to 484. The 1000 is added to each reported offset,
            // and SIZE_MAX means no limit on hits.
            size_t next = FindPatternPositions(data.data(), 0, size - length + 1, pattern.data(), length, 1000, &hits,
                                               SIZE_MAX);
            // A search that meets no limit returns the end position it was given.
            EXPECT_EQ(size - length + 1, next);
            std::vector<int64_t> expected = ReferenceHits(data, pattern);
            for (auto& e : expected)
                e += 1000;
            EXPECT_EQ(expected, hits);
        }
    }
}

TEST(PatternSearch, StopsAtTheLimitAndGoesOnFromWhereItStopped)
{
    // A hundred equal bytes and a pattern of two give 99 start positions, 0 to 98, and each is a
    // hit.
    std::vector<uint8_t> data(100, 0x41);
    const uint8_t pattern[] = {0x41, 0x41};
    std::vector<int64_t> hits;
    size_t from = 0;
    int rounds = 0;
    while (from < 99)
    {
        size_t before = hits.size();
        // The limit counts the whole list, not the hits of one call, so it is raised by 7 from the
        // current size each time. The returned position is where the next call begins.
        from = FindPatternPositions(data.data(), from, 99, pattern, 2, 0, &hits, before + 7);
        EXPECT_LE(hits.size() - before, 7u);
        ++rounds;
    }
    // Fourteen rounds of 7 find 98 hits and the fifteenth finds the last one.
    EXPECT_EQ(15, rounds);
    ASSERT_EQ(99u, hits.size());
    // A resume position one too low would repeat an offset here, and one too high would leave a
    // gap.
    for (size_t i = 0; i < hits.size(); ++i)
        EXPECT_EQ(static_cast<int64_t>(i), hits[i]);
}

// The cases with 0x00 inside show that lengths, not a closing zero, bound both the data and the
// pattern.
TEST(PatternSearch, SpecimenPatterns)
{
    struct Case
    {
        std::vector<uint8_t> data, pattern;
        std::vector<int64_t> hits;
    } cases[] = {
        {{0x41, 0x42, 0x41, 0x42}, {0x41, 0x42}, {0, 2}},
        {{0x41, 0x41, 0x41, 0x41}, {0x41, 0x41}, {0, 1, 2}},
        {{0x41, 0x41, 0x41, 0x42}, {0x41, 0x42}, {2}},
        {{0x00, 0x01, 0x00, 0x01, 0x00}, {0x00, 0x01, 0x00}, {0, 2}},
        {{0xFF, 0x00, 0xFF}, {0xFF}, {0, 2}},
    };
    for (const Case& c : cases)
    {
        std::vector<int64_t> hits;
        FindPatternPositions(c.data.data(), 0, c.data.size() - c.pattern.size() + 1, c.pattern.data(),
                             c.pattern.size(), 0, &hits, SIZE_MAX);
        EXPECT_EQ(c.hits, hits);
    }
}
