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

// The number of decimal text that PatternTextFault accepts, in 2^bitIndex bytes in
// little-endian order (bitIndex 0-3: 1, 2, 4 or 8 bytes). Text that is no such number gives
// no bytes: a number is never cut to the width.
std::vector<uint8_t> DecimalTextToBytes(const std::wstring& text, int bitIndex);

// Why the text is no pattern of its tab, in the words the hosts show, or an empty text when
// it is one; the conversion below does not ask, and would read garbage quietly on the
// hexadecimal tab. Decimal: an optional sign and digits, spaces around them, and a number
// that 2^bitIndex bytes hold, as signed when it is negative and as unsigned otherwise;
// hexadecimal: digits and spaces; any text on the text tab. An empty text is no fault on any
// tab.
std::wstring PatternTextFault(int tab, const std::wstring& text, int bitIndex);

// The bytes of a tab's text: decimal with the bit-length index, hexadecimal text (an invalid
// character ends the bytes), or text through the encoder at encodingIndex, which
// becomes the set's current encoder. normalised receives the text to show again: the
// parser's form for hexadecimal text, the text as entered otherwise. An empty text gives
// no bytes on every tab.
std::vector<uint8_t> PatternTextToBytes(int tab, const std::wstring& text, int bitIndex, HexToString_CL& encoders,
                                        int encodingIndex, std::wstring* normalised);
