/*
 * Converts between bytes and spaced hexadecimal text. Both directions write their text through
 * AppendHexByte, so what the parser gives back as normalised text has the same form as freshly
 * formatted bytes.
 */
#include "editor/app/patterninput/HexText.h"

#include "library/text/StringHelpers.h"

namespace
{
const wchar_t kHexDigits[] = L"0123456789ABCDEF";

void AppendHexByte(uint8_t value, std::wstring* text)
{
    text->push_back(L' ');
    text->push_back(kHexDigits[value >> 4]);
    text->push_back(kHexDigits[value & 0x0F]);
}

void AppendByte(uint8_t value, std::wstring* text, std::vector<uint8_t>* bytes)
{
    bytes->push_back(value);
    AppendHexByte(value, text);
}

}

std::wstring BytesToHexText(const uint8_t* bytes, size_t count)
{
    std::wstring text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i)
        AppendHexByte(bytes[i], &text);
    return text;
}

std::wstring BytesToHexText(const std::vector<uint8_t>& bytes)
{
    return BytesToHexText(bytes.data(), bytes.size());
}

// Pairs digits without regard to the spaces between them: "1 23" gives the bytes 12 30 and the
// text " 12 30". Both outputs are cleared first, so old contents never survive a failure.
int HexTextToBytes(const std::wstring& text, std::wstring* normalised, std::vector<uint8_t>* bytes)
{
    normalised->clear();
    bytes->clear();
    unsigned pending = 0;
    int nibbles = 0;
    for (wchar_t c : text)
    {
        if (c == L' ')
            continue;
        int nibble = HexDigitValue(c);
        if (nibble < 0)
            return -1;
        pending = (pending << 4) | static_cast<unsigned>(nibble);
        if (++nibbles == 2)
        {
            AppendByte(static_cast<uint8_t>(pending), normalised, bytes);
            pending = 0;
            nibbles = 0;
        }
    }
    // A lone digit is shifted up, so "ABC" ends in C0, not 0C.
    if (nibbles == 1)
        AppendByte(static_cast<uint8_t>(pending << 4), normalised, bytes);
    return 0;
}
