/*
 * Shows pairs of bytes as UTF-16 units in the byte order held by bigEndian_, and writes typed text
 * as little-endian units. Decoding moves two bytes per unit, or four when a surrogate comes up,
 * and stops at the first unit the data cannot complete.
 */
#include "editor/core/encoders/MakeHexStringUCS2.h"

void MakeHexStringUCS2_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);
    // No look-back: units are paired from the range start whatever its parity.
    auto readUnit = [this](int64_t at) -> int {
        const int b0 = ReadByte(at);
        const int b1 = ReadByte(at + 1);
        if (b0 < 0 || b1 < 0)
            return -1;
        // Bytes 41 30 give 0x3041 in little-endian order and 0x4130 in big-endian order.
        return bigEndian_ ? (b0 << 8 | b1) : (b1 << 8 | b0);
    };
    for (int64_t at = start; at < cells.End();)
    {
        const int unit = readUnit(at);
        if (unit < 0)
            break;
        if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            // The partner unit is shown as it comes, paired or not.
            const int second = readUnit(at + 2);
            if (second < 0)
                break;
            cells.Put(at, 4, static_cast<wchar_t>(unit), static_cast<wchar_t>(second));
            at += 4;
            continue;
        }
        cells.Put(at, 2, unit >= 0x100 ? static_cast<wchar_t>(unit) : ByteDisplayChar(unit));
        at += 2;
    }
}

std::string MakeHexStringUCS2_CL::EncodeText(std::wstring text)
{
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Low byte first whatever bigEndian_ says; the big-endian class overrides this method.
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}
