#pragma once
// Conversions of the pattern input's decimal tab.
#include <cstdint>
#include <string>
#include <vector>

// The text read as a signed 64-bit decimal number as the runtime's _wtoi64 reads it, cut to
// its lowest 2^bitIndex bytes in little-endian order (bitIndex 0-3: 1, 2, 4 or 8 bytes).
std::vector<uint8_t> DecimalTextToBytes(const std::wstring& text, int bitIndex);
