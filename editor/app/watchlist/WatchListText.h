#pragma once
// The watch list's texts: the address, attribute and value columns of a watch point, the
// text an in-place value edit starts from, and the bytes a typed value stands for.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/watch/WatchEntry.h"

class BinDumpAction_IF;

// 16 upper-case hexadecimal digits, the high 32 bits first.
std::wstring WatchAddressText(int64_t address);
// "(B)" or "(L)", then "(Float)" or "(Double)" for a float of 4 or 8 bytes, else "(Hex)",
// or "(Dec)" with "(U)" or "(S)".
std::wstring WatchAttributesText(const WatchEntry_ST& entry);
// The value as a float (4 or 8 bytes with WATCH_FLOAT) or an integer; empty when it
// cannot be read.
std::wstring WatchValueText(const WatchEntry_ST& entry, BinDumpAction_IF& action);
// The text a value edit starts with: decimal with WATCH_DECIMAL_FIRST, else "0x" and the
// bytes, most significant first; selectFrom: where the selected part begins (after "0x").
// False when the value cannot be read.
bool WatchEditText(const WatchEntry_ST& entry, BinDumpAction_IF& action, std::wstring* text, int* selectFrom);
// The size bytes that a typed value stands for, in document order: "0x..." is hexadecimal,
// anything else decimal, always an integer. Empty for a watch point of no or more than 8 bytes.
std::vector<uint8_t> WatchValueBytes(const WatchEntry_ST& entry, const std::wstring& text);
