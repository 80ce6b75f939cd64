#pragma once
// One watch point: a named, coloured range of the document whose value the watch
// list shows as an integer or a floating-point number.
#include <cstdint>
#include <string>

class BinDumpAction_IF;

constexpr uint8_t WATCH_FOLLOW_EDITS = 0x01;   // the address follows insertions and deletions
constexpr uint8_t WATCH_DECIMAL_FIRST = 0x02;  // decimal first, hexadecimal in parentheses
constexpr uint8_t WATCH_UNSIGNED = 0x04;
constexpr uint8_t WATCH_BIG_ENDIAN = 0x08;     // the lowest address holds the most significant byte
constexpr uint8_t WATCH_FLOAT = 0x10;          // sizes 4 and 8 show as IEEE numbers

struct WatchEntry_ST
{
    uint8_t flags = 0;
    uint8_t colour = 0;  // 0 to 15, into the view's watch colours
    int64_t size = 1;
    int64_t address = 0;
    std::wstring name;

    // The value of up to 8 bytes read through the executor's cache; false when the
    // watch point is larger or does not lie inside the document.
    bool ReadValue(BinDumpAction_IF& view, int64_t* value) const;
    // "0x00ff(255)", or "255(0x00ff)" with WATCH_DECIMAL_FIRST.
    bool FormatInteger(BinDumpAction_IF& view, std::wstring* text) const;
    // "1.00000 (1.00000e+00) (0x3f800000)" for sizes 4 and 8.
    bool FormatFloat(BinDumpAction_IF& view, std::wstring* text) const;

    // One past the last byte, kept from overflowing.
    int64_t End() const;
};
