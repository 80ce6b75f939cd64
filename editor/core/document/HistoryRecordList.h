#pragma once
// One list of the edit history (the undo list or the redo list), oldest record first, packed
// so that a step costs a few bytes: a replace-all of millions of hits keeps every replacement
// as its own undo step.
#include <cstdint>
#include <memory>
#include <vector>

// One record as the list hands it out.
struct HistoryRecord_ST
{
    uint8_t kind = 0;
    int64_t offset = 0;
    int64_t length = 0;
    int64_t fileOffset = 0;
    // length bytes when the record carries bytes; points into the list, valid until the
    // record is popped.
    const uint8_t* data = nullptr;
};

class HistoryRecordList_CL
{
public:
    HistoryRecordList_CL();
    ~HistoryRecordList_CL();
    HistoryRecordList_CL(const HistoryRecordList_CL&) = delete;
    HistoryRecordList_CL& operator=(const HistoryRecordList_CL&) = delete;

    // Appends a record, with a copy of its length bytes when data is not null and its file
    // offset when withFileOffset is set. Out of memory arrives as std::bad_alloc; the list
    // is then as it was.
    void PushBack(const HistoryRecord_ST& record, bool withFileOffset);
    // The newest record; false when the list is empty.
    bool Back(HistoryRecord_ST* record) const;
    // Forgets the newest record; nothing when the list is empty.
    void PopBack();
    void Clear();

    bool Empty() const;
    int64_t Count() const;
    // The number of records after the newest record of kind marker (all of them when there
    // is none) and that marker's offset (0 when there is none).
    int64_t CountAfterNewest(uint8_t marker, int64_t* markerOffset) const;
    // Bytes the list holds from the heap: its chunks, their index, and the copies of bytes
    // too long to be kept in a chunk.
    int64_t HeldBytes() const;

private:
    // A record as it lies in a chunk: where it starts and what it says.
    struct Packed_ST;
    // Reads the record that ends at end, given its offset (the records store the step from
    // the offset before them, so they are read from the newest back).
    static Packed_ST Unpack(const uint8_t* end, int64_t offset);

    std::vector<std::unique_ptr<uint8_t[]>> m_Chunks;
    // Bytes used in the last chunk; every other chunk is full as far as its records went.
    std::vector<uint32_t> m_Used;
    // Copies of bytes longer than a chunk keeps, oldest first, one per record that has one.
    std::vector<std::unique_ptr<uint8_t[]>> m_Long;
    int64_t m_LongBytes = 0;
    int64_t m_Count = 0;
    // The newest record's offset: where the steps stored in the records are counted from.
    int64_t m_LastOffset = 0;
};
