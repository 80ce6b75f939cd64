/*
 * Turns the bytes under a watch point into display text. ReadValue assembles up to 8 bytes into
 * one 64-bit integer, honouring the entry's byte order and signedness. FormatInteger and
 * FormatFloat both start from that integer and return false, with the output text untouched, when
 * it cannot be had. FormatFloat reinterprets the same bits rather than reading the document again.
 */
#include "editor/core/watch/WatchEntry.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/core/executor/BinDumpActionIF.h"

namespace
{
// printf into a wide string. The texts are ASCII; the narrow C99 formatter gives
// the two-digit exponent whatever runtime the wide functions would use.
template <typename... Args> std::wstring Format(const char* format, Args... args)
{
    // The first pass only measures: %.16f of a double near 1e308 needs over 300 characters, so a
    // small fixed buffer would not do.
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0)
        return std::wstring();
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::wstring(buffer.begin(), buffer.begin() + n);
}

// "0x" and the value's low size bytes, most significant first.
std::wstring HexBytes(uint64_t value, int64_t size)
{
    std::wstring text = L"0x";
    // Masking byte by byte drops any sign extension above size: a one-byte -1 prints as 0xff.
    for (int64_t i = size - 1; i >= 0; --i)
        text += Format("%02x", static_cast<unsigned>((value >> (8 * i)) & 0xFF));
    return text;
}
}

int64_t WatchEntry_ST::End() const
{
    if (size <= 0)
        return address;
    // Tested by subtraction because address + size could itself overflow.
    if (size > INT64_MAX - address)
        return INT64_MAX;
    return address + size;
}

bool WatchEntry_ST::ReadValue(BinDumpAction_IF& view, int64_t* value) const
{
    if (size > 8 || size < 0 || address < 0 || address + size - 1 >= view.GetSize())
        return false;
    bool bigEndian = (flags & WATCH_BIG_ENDIAN) != 0;
    uint64_t result = 0;
    for (int64_t i = 0; i < size; ++i)
    {
        int64_t at = bigEndian ? address + i : address + size - 1 - i;
        uint8_t byte = view.ReadByte(at);
        // The first byte read is the most significant in either byte order, so its top bit is the
        // sign. Little-endian fe ff with size 2 reads ff, then fe, and ends as 0xfffffffffffffffe,
        // which is -2.
        if (i == 0 && !(flags & WATCH_UNSIGNED) && (byte & 0x80))
            result = ~uint64_t(0);  // sign extension
        result = (result << 8) | byte;
    }
    *value = static_cast<int64_t>(result);
    return true;
}

bool WatchEntry_ST::FormatInteger(BinDumpAction_IF& view, std::wstring* text) const
{
    int64_t value = 0;
    if (!ReadValue(view, &value))
        return false;
    std::wstring hex = HexBytes(static_cast<uint64_t>(value), size);
    std::wstring dec = (flags & WATCH_UNSIGNED) ? Format("%" PRIu64, static_cast<uint64_t>(value))
                                                : Format("%" PRId64, value);
    if (flags & WATCH_DECIMAL_FIRST)
        *text = dec + L"(" + hex + L")";
    else
        *text = hex + L"(" + dec + L")";
    return true;
}

bool WatchEntry_ST::FormatFloat(BinDumpAction_IF& view, std::wstring* text) const
{
    int64_t value = 0;
    if (!ReadValue(view, &value) || (size != 4 && size != 8))
        return false;
    uint64_t bits = static_cast<uint64_t>(value);
    std::wstring number;
    if (size == 4)
    {
        // The cast drops sign bits that ReadValue may have put above the low 32.
        uint32_t low = static_cast<uint32_t>(bits);
        float single;
        std::memcpy(&single, &low, sizeof(single));
        number = Format("%.5f (%.5e) ", static_cast<double>(single), static_cast<double>(single));
    }
    else
    {
        double dbl;
        std::memcpy(&dbl, &bits, sizeof(dbl));
        number = Format("%.16f (%.16e) ", dbl, dbl);
    }
    *text = number + L"(" + HexBytes(bits, size) + L")";
    return true;
}
