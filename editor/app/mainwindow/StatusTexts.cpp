#include "editor/app/mainwindow/StatusTexts.h"

#include <cwchar>

namespace
{
bool NeedsWideAddress(int64_t offset)
{
    return (static_cast<uint64_t>(offset) >> 32) != 0;
}
}

std::wstring FormatSelectionText(int64_t start, int64_t length)
{
    wchar_t text[128];
    if (length == 0)
    {
        swprintf(text, 128, NeedsWideAddress(start) ? L"0x%016llX" : L"0x%08llX", static_cast<long long>(start));
        return text;
    }
    const int64_t last = start + length - 1;
    const wchar_t* format = NeedsWideAddress(start) || NeedsWideAddress(last) ? L"0x%016llX - 0x%016llX (%lld : 0x%llX)"
                                                                              : L"0x%08llX - 0x%08llX (%lld : 0x%llX)";
    swprintf(text, 128, format, static_cast<long long>(start), static_cast<long long>(last),
             static_cast<long long>(length), static_cast<long long>(length));
    return text;
}

std::wstring FormatSizeText(int64_t size)
{
    wchar_t text[64];
    swprintf(text, 64, L"%lld(Byte)", static_cast<long long>(size));
    return text;
}
