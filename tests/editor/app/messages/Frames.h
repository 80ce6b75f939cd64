#pragma once
// Frames of the messages between programs written byte by byte, as another process could
// send them: those a program of the suite sends, and every kind it never sends.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "editor/app/messages/MessageNumbers.h"
#include "library/messaging/WmCopyDataHelper.h"

namespace frametest
{
constexpr int64_t INT64_TOP = std::numeric_limits<int64_t>::max();

// A frame as raw bytes: the header, then the fields in order.
class Frame
{
public:
    explicit Frame(uint32_t number) { Put<uint32_t>(0), Put(number); }
    template <typename T> Frame& Put(T value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof(value));
        return *this;
    }
    // The length field as a program of the suite writes it.
    Frame& Sealed()
    {
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        std::memcpy(bytes.data(), &length, sizeof(length));
        return *this;
    }
    Frame& LengthField(uint32_t length)
    {
        std::memcpy(bytes.data(), &length, sizeof(length));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

inline Frame Grep(int64_t address, int64_t length)
{
    return Frame(MSGID_NOTIFY_GREP_ADRS).Put(address).Put(length).Sealed();
}
inline Frame Exchange(int32_t block, int64_t start, int64_t length)
{
    return Frame(MSGID_REP_SHARED_MEMORY_MAPPING).Put(block).Put(start).Put(length).Sealed();
}
inline Frame CompareMode(int32_t mode, int16_t slot)
{
    return Frame(MSGID_NOTIFY_SET_COMPARE_MODE).Put(mode).Put(slot).Sealed();
}
inline Frame Scroll(int64_t first, int64_t caret)
{
    return Frame(MSGID_NOTIFY_SYNC_SCROLL).Put(first).Put(caret).Sealed();
}
inline Frame Mapping(int64_t offset, int64_t length)
{
    return Frame(MSGID_NOTIFY_COMPARE_MEMORY_MAPPING).Put(offset).Put(length).Sealed();
}


struct BadFrame
{
    const char* name;
    Frame frame;
    DWORD cbData;
    ULONG_PTR tag;
};

// Frames a program of the suite never sends, and compare frames from an editor that is
// not comparing. otherEditor is a record in use by another editor, freeSlot one not in use,
// ownSlot the receiver's.
inline std::vector<BadFrame> BadFrames(int16_t otherEditor, int16_t freeSlot, int16_t ownSlot)
{
    const ULONG_PTR tag = WMCOPYDATA_SIGNATURE;
    std::vector<BadFrame> frames = {
        {"another tag", Grep(1, 2), 24, 0x12345678},
        {"cbData below the header", Grep(1, 2), 7, tag},
        {"cbData shorter than the length field says", Grep(1, 2), 20, tag},
        {"length field larger than cbData", Grep(1, 2).LengthField(4096), 24, tag},
        {"length field smaller than cbData", Grep(1, 2).LengthField(8), 24, tag},
        {"number 0", Frame(0).Put<int64_t>(1).Put<int64_t>(2).Sealed(), 24, tag},
        {"number 6", Frame(6).Put<int64_t>(1).Put<int64_t>(2).Sealed(), 24, tag},
        {"number 0xFFFFFFFF", Frame(0xFFFFFFFFu).Sealed(), 8, tag},
        {"short payload", Frame(MSGID_NOTIFY_GREP_ADRS).Put<int64_t>(16).Sealed(), 16, tag},
        {"payload longer than the message",
         Frame(MSGID_NOTIFY_GREP_ADRS).Put<int64_t>(1).Put<int64_t>(2).Put<int64_t>(3).Sealed(), 32, tag},
        {"header only", Frame(MSGID_NOTIFY_GREP_ADRS).Sealed(), 8, tag},
        {"grep range at a negative address", Grep(-1, 4), 24, tag},
        {"grep range of negative length", Grep(16, -4), 24, tag},
        {"grep range past the 64-bit end", Grep(INT64_TOP, 1), 24, tag},
        {"exchange block 2", Exchange(2, 0, 16), 28, tag},
        {"exchange block -1", Exchange(-1, 0, 16), 28, tag},
        {"exchange at a negative start", Exchange(0, -16, 16), 28, tag},
        {"exchange of negative length", Exchange(1, 0, -1), 28, tag},
        {"exchange beyond the data area", Exchange(0, 0, 12801), 28, tag},
        {"exchange when not comparing", Exchange(0, 0, 16), 28, tag},
        {"compare mode 2", CompareMode(2, otherEditor), 14, tag},
        {"compare on with slot 100", CompareMode(1, 100), 14, tag},
        {"compare on with slot -1", CompareMode(1, -1), 14, tag},
        {"compare on with a slot not in use", CompareMode(1, freeSlot), 14, tag},
        {"compare on with the own slot", CompareMode(1, ownSlot), 14, tag},
        {"compare off when not comparing", CompareMode(0, 0), 14, tag},
        {"scroll when not comparing", Scroll(0, 0), 24, tag},
        {"scroll to a negative offset", Scroll(-32, 0), 24, tag},
        {"mapping when not comparing", Mapping(0, 16), 24, tag},
        {"mapping past the 64-bit end", Mapping(INT64_TOP, 16), 24, tag},
    };
    return frames;
}
}
