#pragma once
// Texts of the main window's status bar, from the document's state.
#include <cstdint>
#include <string>

// The caret offset ("0x%08X") or the selection "first - last (length : 0xlength)", with
// the addresses as wide as the document's addresses: 16 digits for a document of 4 GiB or
// more, wherever the caret is.
std::wstring FormatSelectionText(int64_t start, int64_t length, int64_t documentSize);
// "%I64d(Byte)".
std::wstring FormatSizeText(int64_t size);
