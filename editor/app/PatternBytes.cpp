/*
 * Turns decimal text into little-endian bytes, clamping the index to 0-3: 258 with index 1 gives
 * 02 01, -1 gives FF FF.
 */
#include "editor/app/PatternBytes.h"

#include <cstdlib>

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
