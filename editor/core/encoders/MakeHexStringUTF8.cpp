#include "editor/core/encoders/MakeHexStringUTF8.h"

#include <windows.h>

namespace
{
// A sequence is at most six bytes long, so a lead byte lies at most five bytes back.
constexpr int kMaxLookBack = 5;

bool IsContinuation(int b)
{
    return b >= 0x80 && b <= 0xBF;
}

// The text of one sequence: at most two UTF-16 units, or -1 when the conversion fails
// (more than two units would result). Well-formed characters are decoded here; malformed
// sequences go to the system's conversion, which decides how many U+FFFD they give.
int SequenceToUnits(const uint8_t* bytes, int length, wchar_t* units)
{
    const uint8_t lead = bytes[0];
    if (length == 1)
    {
        // A lone byte from 0x80 is one malformed byte, whatever the platform.
        units[0] = lead < 0x80 ? lead : 0xFFFD;
        return 1;
    }
    int expected = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    uint32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        expected = 2;
        cp = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        expected = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;  // no encoded surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        expected = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    }
    bool wellFormed = expected == length;
    for (int i = 1; wellFormed && i < length; ++i)
    {
        wellFormed = bytes[i] >= (i == 1 ? low : 0x80) && bytes[i] <= (i == 1 ? high : 0xBF);
        cp = cp << 6 | (bytes[i] & 0x3F);
    }
    if (wellFormed)
    {
        if (cp < 0x10000)
        {
            units[0] = static_cast<wchar_t>(cp);
            return 1;
        }
        units[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        return 2;
    }
    // Room for every unit the bytes could give, so that "too many" is seen as a count.
    wchar_t converted[8];
    const int n = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes), length, converted, 8);
    if (n <= 0 || n > 2)
        return -1;
    units[0] = converted[0];
    units[1] = n > 1 ? converted[1] : 0;
    return n;
}
// Two-byte sequences are common in binary data and most are malformed, which only the system
// can answer: the answers for all of them are asked once and kept.
struct PairUnits
{
    struct Entry
    {
        int8_t count;
        wchar_t units[2];
    };
    Entry entries[64 * 256];

    PairUnits()
    {
        for (int lead = 0xC0; lead <= 0xFF; ++lead)
        {
            for (int second = 0; second < 256; ++second)
            {
                const uint8_t bytes[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(second)};
                Entry& entry = entries[(lead - 0xC0) * 256 + second];
                wchar_t units[2] = {0, 0};
                entry.count = static_cast<int8_t>(SequenceToUnits(bytes, 2, units));
                entry.units[0] = units[0];
                entry.units[1] = units[1];
            }
        }
    }
};

// SequenceToUnits, from the kept answers for two bytes led by 0xC0 or above.
int SequenceToUnitsKept(const uint8_t* bytes, int length, wchar_t* units)
{
    if (length != 2 || bytes[0] < 0xC0)
        return SequenceToUnits(bytes, length, units);
    static const PairUnits pairs;
    const PairUnits::Entry& entry = pairs.entries[(bytes[0] - 0xC0) * 256 + bytes[1]];
    units[0] = entry.units[0];
    units[1] = entry.units[1];
    return entry.count;
}
} // namespace

void MakeHexStringUTF8_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);

    // A range that starts inside a character begins at its lead byte, so that the character's
    // further bytes stay empty instead of each showing as U+FFFD.
    int64_t at = start;
    if (IsContinuation(ReadByte(start)))
    {
        for (int back = 1; back <= kMaxLookBack; ++back)
        {
            const int b = ReadByte(start - back);
            if (IsContinuation(b))
                continue;
            if (b >= 0xC0)
                at = start - back;
            break;
        }
    }

    while (at < cells.End())
    {
        const int lead = ReadByte(at);
        if (lead < 0)
            break;
        if (lead < 0x80)
        {
            cells.Put(at, 1, ByteDisplayChar(lead));
            ++at;
            continue;
        }
        // The lead byte's high bits say how many bytes follow; they are taken as they come,
        // except that 0xFF or the end of the data cuts the sequence short.
        uint8_t bytes[6] = {static_cast<uint8_t>(lead)};
        int length = 1;
        int64_t next = at + 1;
        for (int bit = 0x40; bit >= 0x04 && (lead & bit); bit >>= 1)
        {
            const int b = ReadByte(next++);
            if (b < 0 || b == 0xFF)
                break;
            bytes[length++] = static_cast<uint8_t>(b);
        }
        wchar_t units[7];
        int unitCount = SequenceToUnitsKept(bytes, length, units);
        if (unitCount < 0)
        {
            for (int i = 0; i < length; ++i)
                units[i] = ByteDisplayChar(bytes[i]);
            unitCount = length;
        }
        cells.PutText(at, length, units, unitCount);
        at = next;
    }
}

std::string MakeHexStringUTF8_CL::EncodeText(std::wstring text)
{
    return WideToUtf8(text);
}
