/*
 * Converts between EUC and UTF-16 by way of code page 932: decoding recomputes each pair as a
 * Shift_JIS pair and looks up its unit, while encoding takes Shift_JIS from the system and applies
 * the inverse arithmetic.
 */
#include "editor/core/encoders/MakeHexStringEUC.h"


void MakeHexStringEUC_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);
    static constexpr std::array<bool, 256> kEucBytes = ByteClass(0xA1, 0xFE);
    // These bytes can be either half of a pair, so decoding begins at an earlier byte outside the
    // class to find the pairing; the sink drops cells before the range.
    int64_t at = JapaneseDecodeStart(start, kEucBytes.data());
    while (at < cells.End())
    {
        const int b = ReadByte(at);
        if (b < 0)
            break;
        if (b < 0x80)
        {
            cells.Put(at, 1, ByteDisplayChar(b));
            ++at;
            continue;
        }
        // Every byte from 0x80 leads a pair, 0x8E and 0x8F included.
        int t = ReadByte(at + 1);
        if (t < 0)
            t = 0xFF;
        const uint8_t h = static_cast<uint8_t>(b >> 1);
        uint8_t s1, s2;
        // Two EUC lead bytes share one Shift_JIS lead, the odd one taking the lower trails: A5 A2
        // gives 83 41. Trails from 0xE0 shift one less to skip 0x7F.
        if (b & 1)
        {
            s1 = static_cast<uint8_t>(h < 0x6F ? h + 0x31 : h + 0x71);
            s2 = static_cast<uint8_t>(t <= 0xDF ? t - 0x61 : t - 0x60);
        }
        else
        {
            // The even lead takes the upper trails: A4 A2 gives 82 A0.
            s1 = static_cast<uint8_t>(h <= 0x6F ? h + 0x30 : h + 0x70);
            s2 = static_cast<uint8_t>(t - 2);
        }
        const wchar_t unit = Cp932PairToUnit(s1, s2);
        // 8E B1 lands here without a unit, since 0x77 is no lead byte, and shows as a dot and a
        // half-width katakana.
        if (unit)
            cells.Put(at, 2, unit);
        else
            cells.Put(at, 2, ByteDisplayChar(b), ByteDisplayChar(t));
        at += 2;
    }
}

std::string MakeHexStringEUC_CL::EncodeText(std::wstring text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);  // no character gives more than two EUC bytes
    WideToCp932Pieces(text, [&bytes](const char* sjis, int length) {
        for (int i = 0; i < length; ++i)
        {
            const uint8_t s = static_cast<uint8_t>(sjis[i]);
            if (s < 0x80)
            {
                bytes += static_cast<char>(s);
                continue;
            }
            if (s >= 0xA1 && s <= 0xDF)
            {
                bytes += '\x8E';
                bytes += static_cast<char>(s);
                continue;
            }
            if (i + 1 >= length)
                break;  // a lead byte without its trail byte is dropped
            const uint8_t s2 = static_cast<uint8_t>(sjis[++i]);
            // The doubling wraps at 256, so leads 0x81-0x9F fall below 0x40 and those from 0xE0
            // above it: 82 A0 gives 0x04, then A4 A2.
            const uint8_t d = static_cast<uint8_t>(2 * s);
            if (s2 < 0x9F)
            {
                bytes += static_cast<char>(d >= 0x40 ? d + 0x1F : d - 0x61);
                bytes += static_cast<char>(s2 > 0x7E ? s2 + 0x60 : s2 + 0x61);
            }
            else
            {
                bytes += static_cast<char>(d >= 0x40 ? d + 0x20 : d - 0x60);
                bytes += static_cast<char>(s2 + 2);
            }
        }
    });
    return bytes;
}
