/*
 * Turns offsets and sizes into the status bar's texts. Address width follows the document's size,
 * so the text keeps its width while the caret moves.
 */
#include "editor/app/mainwindow/StatusTexts.h"

#include <algorithm>
#include <cwchar>

#include "editor/core/viewmodel/AddressDigits.h"

namespace
{
// An address past what the document's size allows (never for a consistent snapshot) still
// shows whole.
int DigitsFor(int64_t address, int64_t documentSize)
{
    // Any bit above the low 32 forces 16 digits: 0xFFFFFFFF passes with 8, 0x100000000 does not.
    return std::max(AddressDigits(documentSize), (static_cast<uint64_t>(address) >> 32) != 0 ? 16 : 8);
}
}

std::wstring FormatSelectionText(int64_t start, int64_t length, int64_t documentSize)
{
    wchar_t text[128];
    if (length == 0)
    {
        swprintf(text, 128, L"0x%0*llX", DigitsFor(start, documentSize), static_cast<long long>(start));
        return text;
    }
    // The end shown is inclusive: start 0x10 with length 16 ends at 0x1F.
    const int64_t last = start + length - 1;
    const int digits = std::max(DigitsFor(start, documentSize), DigitsFor(last, documentSize));
    swprintf(text, 128, L"0x%0*llX - 0x%0*llX (%lld : 0x%llX)", digits, static_cast<long long>(start), digits,
             static_cast<long long>(last), static_cast<long long>(length), static_cast<long long>(length));
    return text;
}

std::wstring FormatSizeText(int64_t size)
{
    wchar_t text[64];
    swprintf(text, 64, L"%lld(Byte)", static_cast<long long>(size));
    return text;
}
