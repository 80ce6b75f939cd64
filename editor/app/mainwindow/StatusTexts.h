#pragma once
// Texts of the main window's status bar, from the document's state.
#include <cstdint>
#include <string>

// The caret offset ("0x%08X", 16 digits when it needs more than 32 bits) or the selection
// "first - last (length : 0xlength)".
std::wstring FormatSelectionText(int64_t start, int64_t length);
// "%I64d(Byte)".
std::wstring FormatSizeText(int64_t size);
