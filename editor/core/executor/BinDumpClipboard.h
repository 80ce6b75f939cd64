#pragma once
// The editor's two clipboard forms: its own registered format (a 32-bit 0 followed by the
// raw bytes, the count being the block's size less 4) for pasting into any editor of the
// suite, and Unicode text of the bytes as " XX" pairs for other programs.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BinDumpAction_IF;

// The largest range that can be copied.
constexpr int64_t CLIPBOARD_MAX_COPY = 0x3FFFFFFB;

// Puts [offset, offset + length) of the document on the clipboard in both forms. Returns
// false when the private form could not be put there; when memory was short for it the user
// is told (owner: window). Memory running short for the text form afterwards arrives as
// std::bad_alloc.
bool PutRangeOnClipboard(BinDumpAction_IF& document, HWND window, UINT format, int64_t offset, int64_t length);

// The bytes a paste inserts: the private form's when present; else the Unicode text's,
// as the bytes its hexadecimal pairs denote when the user agrees to that, or else encoded
// by encode. Empty when the clipboard offers nothing usable.
std::vector<uint8_t> TakeClipboardBytes(HWND window, UINT format,
                                        const std::function<std::string(const std::wstring&)>& encode);

// The bytes of text made only of hexadecimal pairs with spaces, tabs, CR and LF between
// them; empty for any other text.
std::vector<uint8_t> ParseHexPairs(const std::wstring& text);

// Bytes of the private form on the clipboard, or -1 when it holds none (or only its header).
int64_t GetPrivateClipboardSize(HWND window, UINT format);
