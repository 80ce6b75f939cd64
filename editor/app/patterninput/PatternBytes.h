#pragma once
// How the pattern input turns the text of each of its tabs into bytes.
#include <cstdint>
#include <string>
#include <vector>

class HexToString_CL;

// The pattern input's tabs.
enum PatternTab : int
{
    PATTERN_TAB_DECIMAL = 0,
    PATTERN_TAB_HEX = 1,
    PATTERN_TAB_TEXT = 2,
};

// The text read as a signed 64-bit decimal number as the runtime's _wtoi64 reads it, cut to
// its lowest 2^bitIndex bytes in little-endian order (bitIndex 0-3: 1, 2, 4 or 8 bytes).
std::vector<uint8_t> DecimalTextToBytes(const std::wstring& text, int bitIndex);

// Whether the text is a pattern of the tab at all, which the conversion below does not ask:
// it reads garbage quietly (as 0 on the decimal tab, up to the first other character on the
// hexadecimal one). Decimal: an optional sign and digits, spaces around them; hexadecimal:
// digits and spaces; any text on the text tab. An empty text is no garbage on any tab.
bool IsPatternTextValid(int tab, const std::wstring& text);

// The bytes of a tab's text: decimal with the bit-length index, hexadecimal text (an invalid
// character silently ends the bytes), or text through the encoder at encodingIndex, which
// becomes the set's current encoder. normalised receives the text to show again: the
// parser's form for hexadecimal text, the text as entered otherwise. An empty text gives
// no bytes on every tab.
std::vector<uint8_t> PatternTextToBytes(int tab, const std::wstring& text, int bitIndex, HexToString_CL& encoders,
                                        int encodingIndex, std::wstring* normalised);
