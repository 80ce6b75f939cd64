#include "editor/core/document/HistoryRecordList.h"

#include <algorithm>
#include <cstring>
#include <new>

// A record lies in a chunk as
//   [head] [offset step] [length] [file offset - offset]? [bytes]? [size]
// head: the kind in bits 0-3, FILE_OFFSET and the place of the bytes in bits 4-6. The numbers
// are signed and variable-length (zigzag, seven bits a byte). The offset step is the record's
// offset less the offset of the record before it, which the edits of one command mostly share
// or have close by; size is the record's size in bytes, so that the list is read from its end.
// Bytes up to INLINE_BYTES are kept in the record, longer ones in a copy of their own.
namespace
{
constexpr uint8_t KIND_MASK = 0x0F;
constexpr uint8_t HAS_FILE_OFFSET = 0x10;
constexpr uint8_t BYTES_INLINE = 0x20;
constexpr uint8_t BYTES_LONG = 0x40;
constexpr int64_t INLINE_BYTES = 64;
// The largest record: head, three numbers of at most ten bytes, the bytes and the size.
constexpr size_t MAX_RECORD = 1 + 3 * 10 + INLINE_BYTES + 1;
static_assert(MAX_RECORD <= 255, "a record's size must fit its last byte");
// Chunks grow from 4 KiB to 64 KiB, so that a short history stays small.
constexpr uint32_t FIRST_CHUNK = 4096;
constexpr uint32_t LARGEST_CHUNK = 65536;

uint32_t ChunkCapacity(size_t index)
{
    return std::min<uint32_t>(LARGEST_CHUNK, FIRST_CHUNK << std::min<size_t>(index, 4));
}

// Room for one more element, growing by half its size at a time so that many pushes stay
// linear.
template <typename Vector>
void ReserveOneMore(Vector& vector)
{
    if (vector.size() == vector.capacity())
        vector.reserve(vector.size() + std::max<size_t>(8, vector.size() / 2));
}

uint8_t* PutNumber(uint8_t* out, int64_t value)
{
    uint64_t zigzag = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    while (zigzag >= 0x80)
    {
        *out++ = static_cast<uint8_t>(zigzag | 0x80);
        zigzag >>= 7;
    }
    *out++ = static_cast<uint8_t>(zigzag);
    return out;
}

const uint8_t* GetNumber(const uint8_t* in, int64_t* value)
{
    uint64_t zigzag = 0;
    for (int shift = 0;; shift += 7)
    {
        const uint8_t byte = *in++;
        zigzag |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    *value = static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
    return in;
}
}

struct HistoryRecordList_CL::Packed_ST
{
    HistoryRecord_ST record;
    int64_t previousOffset;
    uint32_t size;
    bool longBytes;
};

HistoryRecordList_CL::HistoryRecordList_CL() = default;

HistoryRecordList_CL::~HistoryRecordList_CL() = default;

void HistoryRecordList_CL::PushBack(const HistoryRecord_ST& record, bool withFileOffset)
{
    uint8_t packed[MAX_RECORD];
    uint8_t* out = packed + 1;
    uint8_t head = static_cast<uint8_t>(record.kind & KIND_MASK);
    // Differences of two offsets inside the document cannot overflow; unsigned arithmetic
    // keeps any other value from being undefined.
    out = PutNumber(out, static_cast<int64_t>(static_cast<uint64_t>(record.offset) - static_cast<uint64_t>(m_LastOffset)));
    out = PutNumber(out, record.length);
    if (withFileOffset)
    {
        head |= HAS_FILE_OFFSET;
        out = PutNumber(out,
                        static_cast<int64_t>(static_cast<uint64_t>(record.fileOffset) - static_cast<uint64_t>(record.offset)));
    }
    std::unique_ptr<uint8_t[]> longCopy;
    if (record.data && record.length <= INLINE_BYTES)
    {
        head |= BYTES_INLINE;
        std::memcpy(out, record.data, static_cast<size_t>(std::max<int64_t>(0, record.length)));
        out += std::max<int64_t>(0, record.length);
    }
    else if (record.data)
    {
        // On a 32-bit build a 64-bit length must not wrap into a small allocation.
        if (static_cast<uint64_t>(record.length) > static_cast<uint64_t>(PTRDIFF_MAX))
            throw std::bad_alloc();
        head |= BYTES_LONG;
        ReserveOneMore(m_Long);
        longCopy.reset(new uint8_t[static_cast<size_t>(record.length)]);
        std::memcpy(longCopy.get(), record.data, static_cast<size_t>(record.length));
    }
    packed[0] = head;
    const uint32_t size = static_cast<uint32_t>(out - packed + 1);
    *out = static_cast<uint8_t>(size);

    // Everything that may fail comes first, so that a failure leaves the list as it was.
    std::unique_ptr<uint8_t[]> chunk;
    if (m_Chunks.empty() || ChunkCapacity(m_Chunks.size() - 1) - m_Used.back() < size)
    {
        ReserveOneMore(m_Chunks);
        ReserveOneMore(m_Used);
        chunk.reset(new uint8_t[ChunkCapacity(m_Chunks.size())]);
    }
    if (chunk)
    {
        m_Chunks.push_back(std::move(chunk));
        m_Used.push_back(0);
    }
    std::memcpy(m_Chunks.back().get() + m_Used.back(), packed, size);
    m_Used.back() += size;
    if (longCopy)
    {
        m_LongBytes += record.length;
        m_Long.push_back(std::move(longCopy));
    }
    m_LastOffset = record.offset;
    ++m_Count;
}

HistoryRecordList_CL::Packed_ST HistoryRecordList_CL::Unpack(const uint8_t* end, int64_t offset)
{
    Packed_ST packed;
    packed.size = end[-1];
    const uint8_t* in = end - packed.size;
    const uint8_t head = *in++;
    int64_t step = 0;
    in = GetNumber(in, &step);
    packed.record.kind = head & KIND_MASK;
    packed.record.offset = offset;
    packed.previousOffset = static_cast<int64_t>(static_cast<uint64_t>(offset) - static_cast<uint64_t>(step));
    in = GetNumber(in, &packed.record.length);
    if (head & HAS_FILE_OFFSET)
    {
        int64_t distance = 0;
        in = GetNumber(in, &distance);
        packed.record.fileOffset = static_cast<int64_t>(static_cast<uint64_t>(offset) + static_cast<uint64_t>(distance));
    }
    packed.record.data = (head & BYTES_INLINE) ? in : nullptr;
    packed.longBytes = (head & BYTES_LONG) != 0;
    return packed;
}

bool HistoryRecordList_CL::Back(HistoryRecord_ST* record) const
{
    if (m_Count == 0)
        return false;
    const Packed_ST packed = Unpack(m_Chunks.back().get() + m_Used.back(), m_LastOffset);
    *record = packed.record;
    if (packed.longBytes)
        record->data = m_Long.back().get();
    return true;
}

void HistoryRecordList_CL::PopBack()
{
    if (m_Count == 0)
        return;
    const Packed_ST packed = Unpack(m_Chunks.back().get() + m_Used.back(), m_LastOffset);
    if (packed.longBytes)
    {
        m_LongBytes -= packed.record.length;
        m_Long.pop_back();
    }
    m_LastOffset = packed.previousOffset;
    --m_Count;
    m_Used.back() -= packed.size;
    if (m_Used.back() == 0)
    {
        m_Chunks.pop_back();
        m_Used.pop_back();
    }
}

void HistoryRecordList_CL::Clear()
{
    // Swapped out, so that the index's own memory goes too.
    std::vector<std::unique_ptr<uint8_t[]>>().swap(m_Chunks);
    std::vector<uint32_t>().swap(m_Used);
    std::vector<std::unique_ptr<uint8_t[]>>().swap(m_Long);
    m_LongBytes = 0;
    m_Count = 0;
    m_LastOffset = 0;
}

bool HistoryRecordList_CL::Empty() const
{
    return m_Count == 0;
}

int64_t HistoryRecordList_CL::Count() const
{
    return m_Count;
}

int64_t HistoryRecordList_CL::CountAfterNewest(uint8_t marker, int64_t* markerOffset) const
{
    int64_t offset = m_LastOffset;
    int64_t records = 0;
    for (size_t chunk = m_Chunks.size(); chunk-- > 0;)
    {
        const uint8_t* begin = m_Chunks[chunk].get();
        for (const uint8_t* end = begin + m_Used[chunk]; end > begin;)
        {
            const Packed_ST packed = Unpack(end, offset);
            if (packed.record.kind == marker)
            {
                *markerOffset = offset;
                return records;
            }
            ++records;
            offset = packed.previousOffset;
            end -= packed.size;
        }
    }
    *markerOffset = 0;
    return records;
}

int64_t HistoryRecordList_CL::HeldBytes() const
{
    int64_t bytes = m_LongBytes;
    for (size_t i = 0; i < m_Chunks.size(); ++i)
        bytes += ChunkCapacity(i);
    bytes += static_cast<int64_t>(m_Chunks.capacity() * sizeof(m_Chunks[0]) + m_Used.capacity() * sizeof(m_Used[0]) +
                                  m_Long.capacity() * sizeof(m_Long[0]));
    return bytes;
}
