#include "editor/core/encoders/MakeHexStringUCS4.h"

void MakeHexStringUCS4_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);
    for (int64_t at = start; at < cells.End(); at += 4)
    {
        int b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = ReadByte(at + i);
        if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0)
            break;
        const uint32_t v = bigEndian_
            ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]))
            : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | uint32_t(b[0]));
        if (v >= 0x10000)
        {
            // Values past U+10FFFF are not refused: their high unit simply wraps.
            const wchar_t high = static_cast<wchar_t>((0xD800 + ((v - 0x10000) >> 10)) & 0xFFFF);
            const wchar_t low = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
            cells.Put(at, 4, high, low);
        }
        else
        {
            // Control values go into the text as they are; 0 leaves it empty.
            cells.Put(at, 4, static_cast<wchar_t>(v));
        }
    }
}

std::string MakeHexStringUCS4_CL::EncodeText(std::wstring text)
{
    // Typed text is narrowed to what code page 932 holds; surrogates are written unit by unit.
    std::string bytes;
    bytes.reserve(text.size() * 4);
    NarrowedByCp932Pieces(text, [this, &bytes](const wchar_t* units, int count) {
        for (int i = 0; i < count; ++i)
        {
            const char low = static_cast<char>(units[i] & 0xFF);
            const char high = static_cast<char>(units[i] >> 8);
            if (bigEndian_)
            {
                const char unit[4] = {0, 0, high, low};
                bytes.append(unit, 4);
            }
            else
            {
                const char unit[4] = {low, high, 0, 0};
                bytes.append(unit, 4);
            }
        }
    });
    return bytes;
}
