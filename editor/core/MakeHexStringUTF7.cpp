#include "editor/core/MakeHexStringUTF7.h"

#include <windows.h>

namespace
{
// Both bounds keep a refresh from reading far outside the shown bytes in data with few "-":
// the look-back examines the range start and at most 1023 bytes before it, and a run takes
// at most 1024 characters after its "+" before it is treated as ended.
constexpr int kLookBackLimit = 1024;
constexpr int kRunLimit = 1024;

constexpr int8_t Base64Value(unsigned c)
{
    return (c >= 'A' && c <= 'Z')   ? int8_t(c - 'A')
           : (c >= 'a' && c <= 'z') ? int8_t(c - 'a' + 26)
           : (c >= '0' && c <= '9') ? int8_t(c - '0' + 52)
           : c == '+'               ? int8_t(62)
           : c == '/'               ? int8_t(63)
                                    : int8_t(-1);
}

// The UTF-16 units of one run ("+", its characters and, when closed, its "-"). Runs of base64
// characters are decoded here; anything else goes to the system's UTF-7 conversion.
int RunToUnits(const char* run, int length, int characters, wchar_t* units, int room)
{
    bool plainBase64 = true;
    for (int i = 1; i <= characters && plainBase64; ++i)
        plainBase64 = Base64Value(static_cast<uint8_t>(run[i])) >= 0;
    if (!plainBase64)
    {
        const int n = MultiByteToWideChar(CP_UTF7, 0, run, length, units, room);
        return n > 0 ? n : 0;
    }
    int produced = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    for (int i = 1; i <= characters && produced < room; ++i)
    {
        bits = bits << 6 | static_cast<uint32_t>(Base64Value(static_cast<uint8_t>(run[i])));
        bitCount += 6;
        if (bitCount >= 16)
        {
            bitCount -= 16;
            units[produced++] = static_cast<wchar_t>((bits >> bitCount) & 0xFFFF);
        }
    }
    return produced;
}
} // namespace

void MakeHexStringUTF7_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);

    // Begin after the nearest "-" at or before the start; offset 0 itself is never examined.
    int64_t at = start;
    if (start > 0)
    {
        static constexpr std::array<bool, 256> kNotDash = ByteClass('-', '-', false);
        const int64_t dash = FindOutsideClass(start, kLookBackLimit, 1, kNotDash.data());
        if (dash >= 0)
            at = dash + 1;
        else if (start - kLookBackLimit < 1)
            at = 0;
    }

    char run[kRunLimit + 2];
    wchar_t units[kRunLimit + 2];
    while (at < cells.End())
    {
        const int b = ReadByte(at);
        if (b < 0)
            break;
        if (b != '+')
        {
            cells.Put(at, 1, ByteDisplayChar(b));
            ++at;
            continue;
        }
        if (ReadByte(at + 1) == '-')
        {
            cells.Put(at, 2, L'+');
            at += 2;
            continue;
        }

        // The run goes to the next "-", the end of the data or the run limit, whichever is first.
        run[0] = '+';
        int characters = 0;
        bool closed = false;
        int64_t next = at + 1;
        while (characters < kRunLimit)
        {
            const int c = ReadByte(next);
            if (c < 0)
                break;
            ++next;
            if (c == '-')
            {
                closed = true;
                break;
            }
            run[1 + characters++] = static_cast<char>(c);
        }
        int length = 1 + characters;
        if (closed)
            run[length++] = '-';
        const int unitCount = RunToUnits(run, length, characters, units, kRunLimit + 2);

        // Every 16 bits of base64 give one unit, shown in the cell where its bits began; a
        // cell takes no unit the conversion did not produce.
        int bitCount = 0;
        int32_t byteCount = 1;
        int64_t cell = at;
        int used = 0;
        for (int i = 0; i < characters && used < unitCount && cell < cells.End(); ++i)
        {
            bitCount += 6;
            ++byteCount;
            if (closed && i == characters - 1)
                ++byteCount;
            if (bitCount >= 16)
            {
                bitCount -= 16;
                cells.Put(cell, byteCount, units[used++]);
                cell += byteCount;
                byteCount = 0;
            }
        }
        at = next;
    }
}

std::string MakeHexStringUTF7_CL::EncodeText(std::wstring text)
{
    // Typed text is stored as UTF-8; only the display reads UTF-7.
    return WideToUtf8(text);
}
