#include "editor/core/encoders/MakeHexStringUTF7.h"

#include <windows.h>

namespace
{
// Both bounds keep a refresh from reading far outside the shown bytes in data with few "-":
// the look-back examines the range start and at most 1023 bytes before it, and a run takes
// at most 1024 characters after its "+" before it is treated as ended.
constexpr int kLookBackLimit = 1024;
constexpr int kRunLimit = 1024;

// The value of each base64 character; -1 for every other byte.
constexpr std::array<int8_t, 256> MakeBase64Values()
{
    std::array<int8_t, 256> values{};
    for (unsigned c = 0; c < 256; ++c)
        values[c] = -1;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        values[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return values;
}
constexpr std::array<int8_t, 256> kBase64 = MakeBase64Values();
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
        bool plainBase64 = true;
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
            plainBase64 = plainBase64 && kBase64[static_cast<uint8_t>(c)] >= 0;
        }
        // A run of base64 characters only is decoded from its bits as the cells are filled;
        // anything else goes to the system's UTF-7 conversion.
        int unitCount = -1;
        if (!plainBase64)
        {
            int length = 1 + characters;
            if (closed)
                run[length++] = '-';
            // 0 when the conversion fails: the cells of the run then stay empty.
            unitCount = MultiByteToWideChar(CP_UTF7, 0, run, length, units, kRunLimit + 2);
        }

        // Every 16 bits of base64 give one unit, shown in the cell where its bits began; a
        // cell takes no unit the conversion did not produce.
        uint32_t bits = 0;
        int bitCount = 0;
        int32_t byteCount = 1;
        int64_t cell = at;
        int used = 0;
        for (int i = 0; i < characters && cell < cells.End(); ++i)
        {
            bits = bits << 6 | static_cast<uint32_t>(kBase64[static_cast<uint8_t>(run[1 + i])] & 63);
            bitCount += 6;
            ++byteCount;
            if (closed && i == characters - 1)
                ++byteCount;
            if (bitCount < 16)
                continue;
            bitCount -= 16;
            if (unitCount >= 0 && used >= unitCount)
                break;
            const wchar_t unit = unitCount < 0 ? static_cast<wchar_t>(bits >> bitCount) : units[used];
            ++used;
            cells.Put(cell, byteCount, unit);
            cell += byteCount;
            byteCount = 0;
        }
        at = next;
    }
}

std::string MakeHexStringUTF7_CL::EncodeText(std::wstring text)
{
    // Typed text is stored as UTF-8; only the display reads UTF-7.
    return WideToUtf8(text);
}
