/*
 * Cuts version and address out of the downloaded bytes by fixed position, and orders version
 * numbers. ParseVersionFile does not test whether the version is a number; CompareVersions does,
 * through ParseVersion, so malformed text is first refused there.
 */
#include "editor/options/update/VersionFile.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr size_t VERSION_BYTES = 7;
constexpr size_t ADDRESS_START = 9;
constexpr size_t LINE_BREAK_BYTES = 2;
// Eleven bytes keep length - 2 from falling below ADDRESS_START; a body of just that length yields
// an empty address.
constexpr size_t SHORTEST_BODY = ADDRESS_START + LINE_BREAK_BYTES;
// More digits than this in one part are not a version (and would not fit the number).
constexpr size_t PART_DIGITS_MAX = 9;

// Bytes from start to end, stopping at a zero byte, one character each.
std::wstring TextOfBytes(const char* bytes, size_t start, size_t end)
{
    std::wstring text;
    // Without the cast to unsigned char, a byte above 0x7F could be sign-extended into a wrong
    // character.
    for (size_t i = start; i < end && bytes[i] != '\0'; ++i)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    return text;
}

bool ParseVersion(const std::wstring& text, std::vector<uint32_t>* parts)
{
    parts->clear();
    size_t digits = 0;
    uint32_t value = 0;
    for (size_t i = 0; i <= text.size(); ++i)
    {
        // The end of the text counts as a closing dot, so the last part is stored like the others:
        // "1.10.0" gives 1, 10, 0. A dot needs digits before it, so "", "1." and "1..2" fail.
        const wchar_t c = i < text.size() ? text[i] : L'.';
        if (c >= L'0' && c <= L'9')
        {
            if (++digits > PART_DIGITS_MAX)
                return false;
            value = value * 10 + static_cast<uint32_t>(c - L'0');
        }
        else if (c == L'.' && digits > 0)
        {
            parts->push_back(value);
            digits = 0;
            value = 0;
        }
        else
        {
            return false;
        }
    }
    return true;
}
}

bool ParseVersionFile(const char* body, size_t length, VersionFile_ST* file)
{
    if (!body || length < SHORTEST_BODY)
        return false;
    if (body[0] == '<')
        file->version = L"0.0.0.0";
    else
        file->version = TextOfBytes(body, 0, VERSION_BYTES);
    file->address = TextOfBytes(body, ADDRESS_START, length - LINE_BREAK_BYTES);
    return true;
}

bool CompareVersions(const std::wstring& a, const std::wstring& b, int* order)
{
    std::vector<uint32_t> left;
    std::vector<uint32_t> right;
    if (!ParseVersion(a, &left) || !ParseVersion(b, &right))
        return false;
    // "1.10" against "1.9.5" is decided at the second part, 10 over 9; "1.2" equals "1.2.0".
    const size_t count = left.size() > right.size() ? left.size() : right.size();
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t l = i < left.size() ? left[i] : 0;
        const uint32_t r = i < right.size() ? right[i] : 0;
        if (l != r)
        {
            *order = l < r ? -1 : 1;
            return true;
        }
    }
    *order = 0;
    return true;
}
