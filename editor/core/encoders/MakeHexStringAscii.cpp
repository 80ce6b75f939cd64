/*
 * Treats each byte and each UTF-16 unit on its own, so decoding needs no look-back and encoded
 * text has one byte per unit.
 */
#include "editor/core/encoders/MakeHexStringAscii.h"

void MakeHexStringAscii_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);
    for (int64_t at = start; at < cells.End(); ++at)
    {
        const int b = ReadByte(at);
        if (b < 0)
            break;
        // Bytes 0xA1-0xDF are not katakana here: only printable ASCII shows.
        cells.Put(at, 1, (b >= 0x20 && b <= 0x7E) ? static_cast<wchar_t>(b) : L'.');
    }
}

std::string MakeHexStringAscii_CL::EncodeText(std::wstring text)
{
    std::string bytes(text.size(), '\0');
    // The high byte is lost: U+3042 becomes 0x42, the letter B.
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i] & 0xFF);
    return bytes;
}
