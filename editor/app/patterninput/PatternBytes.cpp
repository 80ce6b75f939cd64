#include "editor/app/patterninput/PatternBytes.h"

#include <cstdlib>

#include "editor/app/patterninput/HexText.h"
#include "editor/core/encoders/HexToString.h"
#include "library/text/StringHelpers.h"

std::vector<uint8_t> DecimalTextToBytes(const std::wstring& text, int bitIndex)
{
    if (bitIndex < 0)
        bitIndex = 0;
    if (bitIndex > 3)
        bitIndex = 3;
    uint64_t value = static_cast<uint64_t>(_wtoi64(text.c_str()));
    std::vector<uint8_t> bytes(size_t(1) << bitIndex);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

bool IsPatternTextValid(int tab, const std::wstring& text)
{
    if (tab == PATTERN_TAB_HEX)
    {
        std::wstring normalised;
        std::vector<uint8_t> bytes;
        return HexTextToBytes(text, &normalised, &bytes) == 0;
    }
    if (tab != PATTERN_TAB_DECIMAL)
        return true;
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return true;
    const size_t last = text.find_last_not_of(L' ');
    return IsSignedDigits(text.substr(first, last - first + 1), false, L"+-");
}

std::vector<uint8_t> PatternTextToBytes(int tab, const std::wstring& text, int bitIndex, HexToString_CL& encoders,
                                        int encodingIndex, std::wstring* normalised)
{
    std::vector<uint8_t> bytes;
    if (text.empty())
    {
        // Nothing entered is no pattern on every tab (not the number 0).
        normalised->clear();
        return bytes;
    }
    switch (tab)
    {
    case PATTERN_TAB_DECIMAL:
        *normalised = text;
        return DecimalTextToBytes(text, bitIndex);
    case PATTERN_TAB_HEX:
        HexTextToBytes(text, normalised, &bytes);
        return bytes;
    default:
    {
        *normalised = text;
        encoders.SelectEncoding(encodingIndex);
        std::string encoded = encoders.CurrentEncoder()->EncodeText(text);
        return std::vector<uint8_t>(encoded.begin(), encoded.end());
    }
    }
}
