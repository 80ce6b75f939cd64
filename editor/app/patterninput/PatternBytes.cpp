/*
 * Checks and converts the pattern text of each tab. PatternTextFault and PatternTextToBytes are
 * separate steps: the first only explains what is wrong, the second converts without reporting
 * anything. Both read decimal text through ReadDecimal, so they agree on which numbers fit.
 */
#include "editor/app/patterninput/PatternBytes.h"

#include "editor/app/patterninput/HexText.h"
#include "editor/core/encoders/HexToString.h"
#include "library/text/IntegerRange.h"

namespace
{
const wchar_t NOT_DECIMAL[] = L"検索データに10進数以外の文字が含まれています。";
const wchar_t NOT_HEX[] = L"検索データに16進数以外の文字が含まれています。";

// A combo box without a selection gives -1, which becomes 0 here, one byte. The clamp also keeps
// the shifts by bitIndex in range.
int ClampBitIndex(int bitIndex)
{
    return bitIndex < 0 ? 0 : (bitIndex > 3 ? 3 : bitIndex);
}

// The decimal tab's number without the spaces around it.
std::wstring WithoutOuterSpaces(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

NumberReading ReadDecimal(const std::wstring& text, int bitIndex, uint64_t* value)
{
    // The range follows the width: bitIndex 1 means 8 << 1 = 16 bits, so -32768 to 65535 is
    // accepted.
    return ReadNumberInRange(WithoutOuterSpaces(text), false, L"+-", SignedOrUnsignedRange(8 << bitIndex), value);
}
}

std::vector<uint8_t> DecimalTextToBytes(const std::wstring& text, int bitIndex)
{
    bitIndex = ClampBitIndex(bitIndex);
    uint64_t value = 0;
    if (ReadDecimal(text, bitIndex, &value) != NUMBER_READ)
        return std::vector<uint8_t>();
    std::vector<uint8_t> bytes(size_t(1) << bitIndex);
    // Writes the lowest byte first: 258 (0x0102) in two bytes becomes 02 01.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

std::wstring PatternTextFault(int tab, const std::wstring& text, int bitIndex)
{
    if (tab == PATTERN_TAB_HEX)
    {
        std::wstring normalised;
        std::vector<uint8_t> bytes;
        return HexTextToBytes(text, &normalised, &bytes) == 0 ? std::wstring() : NOT_HEX;
    }
    // Spaces alone count as nothing entered, so they are no fault either.
    if (tab != PATTERN_TAB_DECIMAL || WithoutOuterSpaces(text).empty())
        return std::wstring();
    bitIndex = ClampBitIndex(bitIndex);
    uint64_t value = 0;
    switch (ReadDecimal(text, bitIndex, &value))
    {
    case NUMBER_NOT_DIGITS:
        return NOT_DECIMAL;
    case NUMBER_OUT_OF_RANGE:
        return OutOfRangeText(L"検索データ", SignedOrUnsignedRange(8 << bitIndex), false);
    default:
        return std::wstring();
    }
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
        // Selecting the encoding changes the caller's encoder set, not just this conversion.
        encoders.SelectEncoding(encodingIndex);
        std::string encoded = encoders.CurrentEncoder()->EncodeText(text);
        return std::vector<uint8_t>(encoded.begin(), encoded.end());
    }
    }
}
