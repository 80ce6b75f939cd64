#pragma once
// Conversions between the user interface's wide strings and the byte strings of
// files and encoders, number parsing for typed and stored text, and text replacement.
// Each conversion stops at the input's first zero; a failed conversion gives an empty result.
#include <cstdint>
#include <string>
#include <utility>

std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& text);
// OEM code page, not ANSI; characters it lacks become the system's default character.
std::string WideToOem(const std::wstring& text);
std::wstring AnsiToWide(const std::string& ansi);
// UTF-16BE in memory: every unit byte-swapped, followed by one extra zero unit
// (the converted terminator), so the length is one more than AnsiToWide's.
std::wstring AnsiToWideByteSwapped(const std::string& ansi);
// Shift_JIS bytes to ISO-2022-JP: ESC $ B before and ESC ( B after each double-byte
// run, CR LF written as LF.
std::string ShiftJisToJis(const std::string& shiftJis);
std::wstring IntToWide(int value);

// Value of one hexadecimal digit of either case, or -1 for any other character.
int HexDigitValue(wchar_t c);
// Whether text is one optional leading sign (a character of signs) followed by at least one
// digit of the radix, and nothing else: what the parsers below would read whole.
bool IsSignedDigits(const std::wstring& text, bool hex, const wchar_t* signs);
// The low digits * 4 bits of value as that many upper-case hexadecimal digits and a
// terminator, written to out (digits + 1 characters): "%0*X" without the printf family.
void FormatHexDigits(uint64_t value, int digits, wchar_t* out);

// Decimal text with an optional leading '-'. Every other character counts as a digit
// by its distance from '0' (no validation, no stop); 64-bit arithmetic wraps.
int64_t ParseDecimal(const std::wstring& text);
// Hexadecimal text with an optional leading '-'; stops at the first non-digit
// ("0x10" gives 0); more than 16 digits wrap.
int64_t ParseHex(const std::wstring& text);
// ParseHex for values that must not wrap (positions given on a command line): a value
// beyond INT64_MAX gives INT64_MAX, or its negation after a '-'.
int64_t ParseHexSaturated(const std::wstring& text);

// The text before the first occurrence of character and the text after it; the whole text
// and an empty one when it does not occur.
std::pair<std::wstring, std::wstring> SplitAtChar(const std::wstring& text, wchar_t character);

// Every occurrence of search (non-empty) replaced; replacements are not searched again.
std::wstring ReplaceAll(const std::wstring& source, const std::wstring& search, const std::wstring& replacement);

// Equality of two texts without regard to case (the system's ordinal case folding).
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);
// Equality of two byte strings where only the ASCII letters A-Z and a-z match regardless
// of case; every other byte must be equal.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);
