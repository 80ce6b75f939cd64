/*
 * Converts text between UTF-16 and code-page bytes, and parses, formats, compares, splits and
 * replaces strings. The UTF-8, OEM and ANSI conversions go through two helpers that differ in
 * direction, while the Shift_JIS conversion works on the bytes directly and tracks which character
 * set is switched on. The number parsers skip a sign, sum the digits unsigned and apply the sign
 * last. No state is kept between calls.
 */
#include "library/text/StringHelpers.h"

#include <windows.h>

#include <cwchar>

namespace
{
// Converts up to the first zero; the system reports the needed size first.
std::wstring MultiByteToWideText(UINT codePage, const std::string& bytes)
{
    // Length -1 makes the count include the terminator, so 1 means empty text and 0 a failure.
    int units = MultiByteToWideChar(codePage, 0, bytes.c_str(), -1, nullptr, 0);
    if (units <= 1)
        return std::wstring();
    std::wstring result(units, L'\0');
    // This pass writes the terminator into the string too; the resize below cuts it off again.
    if (MultiByteToWideChar(codePage, 0, bytes.c_str(), -1, &result[0], units) != units)
        return std::wstring();
    result.resize(units - 1);
    return result;
}

// The same two passes in the other direction. The last two arguments must stay null, because the
// system rejects them for CP_UTF8.
std::string WideToMultiByteText(UINT codePage, const std::wstring& text)
{
    int bytes = WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string result(bytes, '\0');
    if (WideCharToMultiByte(codePage, 0, text.c_str(), -1, &result[0], bytes, nullptr, nullptr) != bytes)
        return std::string();
    result.resize(bytes - 1);
    return result;
}

// Index of the first digit: a leading '-' is skipped and makes the number negative.
size_t SkipMinusSign(const std::wstring& text, bool& negative)
{
    negative = !text.empty() && text[0] == L'-';
    return negative ? 1 : 0;
}

// The digits are summed unsigned so that overflow wraps instead of being undefined.
int64_t WithSign(uint64_t value, bool negative)
{
    // For 5 and a minus sign, 0 - 5 wraps to 2^64 - 5, which converts to -5.
    return static_cast<int64_t>(negative ? 0 - value : value);
}

// The hexadecimal digits from start up to the first other character. Without saturate
// more than 16 digits wrap; with it the value stops at INT64_MAX.
uint64_t HexDigitsValue(const std::wstring& text, size_t start, bool saturate)
{
    uint64_t value = 0;
    for (size_t i = start; i < text.size(); ++i)
    {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            break;
        // Tested before multiplying, since afterwards the overflow would no longer show.
        // 0x7FFFFFFFFFFFFFFF still passes; for 0x8000000000000000 the sixteenth digit finds value
        // one above the limit and saturates.
        if (saturate && value > (static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(digit)) / 16)
            return static_cast<uint64_t>(INT64_MAX);
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return value;
}

// Shift_JIS is the input's encoding whatever the system's ANSI code page is.
constexpr UINT CODE_PAGE_SHIFT_JIS = 932;
const char JIS_TO_DOUBLE_BYTE[] = "\x1b$B";
const char JIS_TO_ASCII[] = "\x1b(B";
}

std::wstring Utf8ToWide(const std::string& utf8)
{
    return MultiByteToWideText(CP_UTF8, utf8);
}

std::string WideToUtf8(const std::wstring& text)
{
    return WideToMultiByteText(CP_UTF8, text);
}

std::string WideToOem(const std::wstring& text)
{
    return WideToMultiByteText(CP_OEMCP, text);
}

std::wstring AnsiToWide(const std::string& ansi)
{
    return MultiByteToWideText(CP_ACP, ansi);
}

std::wstring AnsiToWideByteSwapped(const std::string& ansi)
{
    std::wstring result = AnsiToWide(ansi);
    // U+3042 becomes 0x4230, which little-endian memory holds as the bytes 30 42.
    for (wchar_t& unit : result)
        unit = static_cast<wchar_t>(((unit & 0xFF) << 8) | ((unit >> 8) & 0xFF));
    // Callers write the units out as a UTF-16BE string with its terminator.
    result.push_back(L'\0');
    return result;
}

std::string ShiftJisToJis(const std::string& shiftJis)
{
    std::string out;
    bool doubleByte = false;
    // Everything from the first zero byte on is ignored, as in the other conversions.
    const size_t length = shiftJis.find('\0') == std::string::npos ? shiftJis.size() : shiftJis.find('\0');
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char s1 = static_cast<unsigned char>(shiftJis[i]);
        if (IsDBCSLeadByteEx(CODE_PAGE_SHIFT_JIS, s1))
        {
            // A lead byte without its trail byte is half a character: it is dropped.
            if (i + 1 >= length)
                break;
            const unsigned char s2 = static_cast<unsigned char>(shiftJis[++i]);
            if (!doubleByte)
            {
                out += JIS_TO_DOUBLE_BYTE;
                doubleByte = true;
            }
            // One lead byte covers two JIS rows; this computes the upper one. For 82 A0: 2 * 130 -
            // 96 = 164, less 128 gives 0x24, and the trail byte gives 160 - 126 = 0x22. From 0xE0
            // on, the cast drops the excess 256 instead.
            unsigned char j1 = static_cast<unsigned char>(2 * s1 - 96);
            if (s1 < 0xA0)
                j1 = static_cast<unsigned char>(j1 - 128);
            // Trail bytes below 0x9F belong to the lower row of the pair.
            if (s2 < 0x9F)
                j1 = static_cast<unsigned char>(j1 - 1);
            unsigned char j2;
            // Trail byte 0x7F is not used, so the offset grows by one past it: 0x7E gives 0x5F and
            // 0x80 gives 0x60. From 0x9F the count restarts at 0x21.
            if (s2 <= 0x7E)
                j2 = static_cast<unsigned char>(s2 - 31);
            else if (s2 < 0x9F)
                j2 = static_cast<unsigned char>(s2 - 32);
            else
                j2 = static_cast<unsigned char>(s2 - 126);
            out += static_cast<char>(j1);
            out += static_cast<char>(j2);
            continue;
        }
        // Runs before the line-break test, so a double-byte run is closed ahead of the LF.
        if (doubleByte)
        {
            out += JIS_TO_ASCII;
            doubleByte = false;
        }
        // Only the CR is skipped; the next pass copies the LF. A lone CR is kept.
        if (s1 == '\r' && i + 1 < length && shiftJis[i + 1] == '\n')
            continue;
        out += static_cast<char>(s1);
    }
    // Text ending inside a double-byte run must still return to ASCII.
    if (doubleByte)
        out += JIS_TO_ASCII;
    return out;
}

std::wstring IntToWide(int value)
{
    // The longest value, -2147483648, takes 11 characters and a terminator.
    wchar_t buffer[16];
    swprintf(buffer, 16, L"%d", value);
    return buffer;
}

int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

bool IsSignedDigits(const std::wstring& text, bool hex, const wchar_t* signs)
{
    const size_t first = !text.empty() && wcschr(signs, text[0]) ? 1 : 0;
    // True for empty text and for a lone sign, neither of which has a digit.
    if (first == text.size())
        return false;
    for (size_t i = first; i < text.size(); ++i)
    {
        const bool digit = hex ? HexDigitValue(text[i]) >= 0 : (text[i] >= L'0' && text[i] <= L'9');
        if (!digit)
            return false;
    }
    return true;
}

void FormatHexDigits(uint64_t value, int digits, wchar_t* out)
{
    static const wchar_t DIGITS[] = L"0123456789ABCDEF";
    // Filled from the last digit backwards: 0x2F with 4 digits gives "002F".
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = DIGITS[value & 0xF];
    out[digits] = L'\0';
}

int64_t ParseDecimal(const std::wstring& text)
{
    bool negative = false;
    uint64_t value = 0;
    // "-12" starts at index 1 and sums 1, then 12, before the sign is applied.
    for (size_t i = SkipMinusSign(text, negative); i < text.size(); ++i)
        value = value * 10 + static_cast<uint64_t>(static_cast<int64_t>(text[i]) - L'0');
    return WithSign(value, negative);
}

int64_t ParseHex(const std::wstring& text)
{
    bool negative = false;
    size_t start = SkipMinusSign(text, negative);
    return WithSign(HexDigitsValue(text, start, false), negative);
}

int64_t ParseHexSaturated(const std::wstring& text)
{
    bool negative = false;
    size_t start = SkipMinusSign(text, negative);
    return WithSign(HexDigitsValue(text, start, true), negative);
}

std::pair<std::wstring, std::wstring> SplitAtChar(const std::wstring& text, wchar_t character)
{
    size_t at = text.find(character);
    // "a" and "a=" split at '=' give the same pair, so the result does not tell whether the
    // character occurred.
    if (at == std::wstring::npos)
        return {text, std::wstring()};
    return {text.substr(0, at), text.substr(at + 1)};
}

std::wstring ReplaceAll(const std::wstring& source, const std::wstring& search, const std::wstring& replacement)
{
    std::wstring result = source;
    // An empty search matches at every position, so the loop would never end.
    if (search.empty())
        return result;
    size_t at = result.find(search);
    while (at != std::wstring::npos)
    {
        result.replace(at, search.size(), replacement);
        // Continues behind the inserted text; otherwise replacing "a" with "aa" would go on
        // forever.
        at = result.find(search, at + replacement.size());
    }
    return result;
}

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // Explicit lengths let the comparison run past embedded zeros.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        // Explicit ranges keep the result independent of the C locale.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
