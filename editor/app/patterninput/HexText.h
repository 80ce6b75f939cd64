#pragma once
// The hexadecimal text form of byte strings shared by the editing dialogs, the pattern
// input and the clipboard: every byte as a space and two upper-case digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// " AB 0C" for the bytes AB 0C; no bytes give an empty text.
std::wstring BytesToHexText(const uint8_t* bytes, size_t count);
std::wstring BytesToHexText(const std::vector<uint8_t>& bytes);

// Reads hexadecimal text: spaces are skipped, a single last digit becomes the high half of
// a last byte. Any other character stops the reading: the bytes so far are kept, a pending
// half byte is dropped, and the result is -1; otherwise 0. The normalised text is
// BytesToHexText of the bytes.
int HexTextToBytes(const std::wstring& text, std::wstring* normalised, std::vector<uint8_t>* bytes);
