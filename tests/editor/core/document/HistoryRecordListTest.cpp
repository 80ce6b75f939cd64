// The packed list of the edit history: records come back as they went in, newest first,
// across the chunks, with their bytes kept in the record or in a copy of their own; the
// count, the walk back to a group's marker and the bytes held follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "editor/core/document/HistoryRecordList.h"

namespace
{
struct Pushed
{
    uint8_t kind;
    int64_t offset;
    int64_t length;
    bool withFileOffset;
    int64_t fileOffset;
    bool withBytes;
    std::vector<uint8_t> bytes;
};

void Push(HistoryRecordList_CL& list, const Pushed& p)
{
    HistoryRecord_ST record;
    record.kind = p.kind;
    record.offset = p.offset;
    record.length = p.withBytes ? static_cast<int64_t>(p.bytes.size()) : p.length;
    record.fileOffset = p.fileOffset;
    // The document hands over a pointer into its piece even for no bytes.
    static const uint8_t none = 0;
    record.data = p.withBytes ? (p.bytes.empty() ? &none : p.bytes.data()) : nullptr;
    list.PushBack(record, p.withFileOffset);
}

void ExpectBack(const HistoryRecordList_CL& list, const Pushed& p)
{
    HistoryRecord_ST record;
    ASSERT_TRUE(list.Back(&record));
    EXPECT_EQ(p.kind, record.kind);
    EXPECT_EQ(p.offset, record.offset);
    if (p.withFileOffset)
    {
        EXPECT_EQ(p.fileOffset, record.fileOffset);
    }
    if (p.withBytes)
    {
        ASSERT_EQ(static_cast<int64_t>(p.bytes.size()), record.length);
        ASSERT_NE(nullptr, record.data);
        EXPECT_TRUE(std::equal(p.bytes.begin(), p.bytes.end(), record.data));
    }
    else
    {
        EXPECT_EQ(p.length, record.length);
        EXPECT_EQ(nullptr, record.data);
    }
}
}

TEST(HistoryRecordList, RecordsComeBackNewestFirstAcrossChunks)
{
    const int64_t distant = (int64_t(1) << 62) + 12345;
    std::mt19937_64 random(50);
    std::vector<Pushed> pushed = {
        // Offsets that step far up and down, the ends of the number forms, and bytes on both
        // sides of what a record keeps itself.
        {0, 0, 0, false, 0, false, {}},
        {3, distant, distant, false, 0, false, {}},
        {1, 0, 7, true, distant, false, {}},
        {1, distant, 1, true, 0, false, {}},
        {3, 63, 64, false, 0, false, {}},
        {3, 64, 8191, false, 0, false, {}},
        {2, 5, 0, false, 0, true, {}},
        {2, 6, 0, false, 0, true, std::vector<uint8_t>(64, 0xA5)},
        {2, 7, 0, false, 0, true, std::vector<uint8_t>(65, 0x5A)},
        {2, 8, 0, false, 0, true, std::vector<uint8_t>(300000, 0x11)},
    };
    for (int i = 0; i < 50000; ++i)
    {
        Pushed p{static_cast<uint8_t>(random() % 4), static_cast<int64_t>(random() % 4096 + (i % 7 == 0 ? distant : 0)),
                 static_cast<int64_t>(random() % 100000), false, 0, false, {}};
        p.withFileOffset = p.kind == 1;
        p.fileOffset = static_cast<int64_t>(random() >> 2);
        if (p.kind == 2)
        {
            p.withBytes = true;
            p.bytes.resize(static_cast<size_t>(random() % 80));
            for (uint8_t& b : p.bytes)
                b = static_cast<uint8_t>(random());
        }
        pushed.push_back(p);
    }
    HistoryRecordList_CL list;
    for (const Pushed& p : pushed)
        Push(list, p);
    EXPECT_EQ(static_cast<int64_t>(pushed.size()), list.Count());
    EXPECT_GE(list.HeldBytes(), 300000 + 50000);

    for (size_t i = pushed.size(); i-- > 0;)
    {
        ExpectBack(list, pushed[i]);
        if (HasFatalFailure())
            return;
        list.PopBack();
    }
    EXPECT_TRUE(list.Empty());
    HistoryRecord_ST record;
    EXPECT_FALSE(list.Back(&record));
    list.PopBack();
    EXPECT_EQ(0, list.Count());

    // Emptied, the list numbers offsets afresh.
    Push(list, pushed[1]);
    ExpectBack(list, pushed[1]);
    list.Clear();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(0, list.HeldBytes());
}

TEST(HistoryRecordList, CountsTheRecordsAfterTheNewestMarker)
{
    HistoryRecordList_CL list;
    int64_t markerOffset = -1;
    EXPECT_EQ(0, list.CountAfterNewest(0, &markerOffset));
    EXPECT_EQ(0, markerOffset);

    const Pushed change{3, 40, 2, false, 0, false, {}};
    Push(list, change);
    Push(list, change);
    EXPECT_EQ(2, list.CountAfterNewest(0, &markerOffset)) << "no marker: every record";
    EXPECT_EQ(0, markerOffset);

    Push(list, {0, 17, 0, false, 0, false, {}});
    EXPECT_EQ(0, list.CountAfterNewest(0, &markerOffset)) << "an empty group";
    EXPECT_EQ(17, markerOffset);

    // A group long enough to span chunks.
    Push(list, {0, 99, 0, false, 0, false, {}});
    for (int i = 0; i < 20000; ++i)
        Push(list, {1, 1000 + i, 3, true, 5000 - i, false, {}});
    EXPECT_EQ(20000, list.CountAfterNewest(0, &markerOffset));
    EXPECT_EQ(99, markerOffset);
    EXPECT_EQ(20004, list.Count());
}
