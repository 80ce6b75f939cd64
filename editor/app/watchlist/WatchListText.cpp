/*
 * Turns a watch point into the texts of its list row and converts an edited value back into bytes.
 * WatchEditText and WatchValueBytes form a pair: the first writes decimal digits or "0x" with hex
 * digits, and the second tells them apart by that prefix alone.
 */
#include "editor/app/watchlist/WatchListText.h"

#include <algorithm>
#include <cinttypes>
#include <cwchar>

#include "editor/core/executor/BinDumpActionIF.h"
#include "library/text/StringHelpers.h"

std::wstring WatchAddressText(int64_t address)
{
    const uint64_t bits = static_cast<uint64_t>(address);
    wchar_t text[20];
    // Always 16 digits, printed as two 32-bit halves: 0x123456789A gives "00000012" and
    // "3456789A". With the terminator that is 17 of the 20 units.
    swprintf(text, 20, L"%08X%08X", static_cast<unsigned>(bits >> 32), static_cast<unsigned>(bits & 0xFFFFFFFFu));
    return text;
}

std::wstring WatchAttributesText(const WatchEntry_ST& entry)
{
    std::wstring text = (entry.flags & WATCH_BIG_ENDIAN) ? L"(B)" : L"(L)";
    // The float flag outranks the number base, but only for 4 or 8 bytes, the same test as in
    // WatchValueText, so label and value agree.
    if ((entry.flags & WATCH_FLOAT) && (entry.size == 4 || entry.size == 8))
        text += entry.size == 4 ? L"(Float)" : L"(Double)";
    else if (!(entry.flags & WATCH_DECIMAL_FIRST))
        text += L"(Hex)";
    else
        text += (entry.flags & WATCH_UNSIGNED) ? L"(Dec)(U)" : L"(Dec)(S)";
    return text;
}

std::wstring WatchValueText(const WatchEntry_ST& entry, BinDumpAction_IF& action)
{
    std::wstring text;
    // A float watch point of another size is shown as an integer.
    if ((entry.flags & WATCH_FLOAT) && (entry.size == 4 || entry.size == 8))
        entry.FormatFloat(action, &text);
    else
        entry.FormatInteger(action, &text);
    return text;
}

bool WatchEditText(const WatchEntry_ST& entry, BinDumpAction_IF& action, std::wstring* text, int* selectFrom)
{
    int64_t value = 0;
    // On failure text and selectFrom keep what the caller put there.
    if (!entry.ReadValue(action, &value))
        return false;
    wchar_t digits[32];
    if (entry.flags & WATCH_DECIMAL_FIRST)
    {
        if (entry.flags & WATCH_UNSIGNED)
            swprintf(digits, 32, L"%" PRIu64, static_cast<uint64_t>(value));
        else
            swprintf(digits, 32, L"%" PRId64, value);
        *text = digits;
        *selectFrom = 0;
        return true;
    }
    *text = L"0x";
    // The highest byte comes first whatever the entry's byte order: value 0x1F in 2 bytes gives
    // "0x001f".
    for (int64_t i = entry.size - 1; i >= 0; --i)
    {
        swprintf(digits, 32, L"%02x", static_cast<unsigned>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
        *text += digits;
    }
    *selectFrom = 2;
    return true;
}

std::vector<uint8_t> WatchValueBytes(const WatchEntry_ST& entry, const std::wstring& text)
{
    // The value passes through 64 bits, so other sizes give an empty result, which CommitEdit
    // takes as nothing to write.
    if (entry.size <= 0 || entry.size > 8)
        return {};
    const bool hex = text.size() > 1 && text.compare(0, 2, L"0x") == 0;
    const uint64_t value = static_cast<uint64_t>(hex ? ParseHex(text.substr(2)) : ParseDecimal(text));
    std::vector<uint8_t> bytes(static_cast<size_t>(entry.size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    if (entry.flags & WATCH_BIG_ENDIAN)
        std::reverse(bytes.begin(), bytes.end());
    return bytes;
}
