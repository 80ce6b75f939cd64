/*
 * Derives the proposed dump path and the byte range from plain text and numbers, without touching
 * files or keeping state.
 */
#include "editor/app/dialogs/DumpImageSettings.h"

#include <cwctype>

#include "library/text/StringHelpers.h"

namespace
{
const wchar_t DUMP_EXTENSION[] = L".dmp";

bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}
}

std::wstring DefaultDumpImagePath(const std::wstring& documentPath)
{
    const size_t nameStart = documentPath.find_last_of(L"\\/");
    const size_t dot = documentPath.rfind(L'.');
    // A dot counts only after the last separator: "C:\a.b\data" keeps its folder and becomes
    // "C:\a.b\data.dmp".
    const bool nameHasDot = dot != std::wstring::npos && (nameStart == std::wstring::npos || dot > nameStart);
    std::wstring path = (nameHasDot ? documentPath.substr(0, dot) : documentPath) + DUMP_EXTENSION;
    // For "x.DMP" the proposal "x.dmp" would name the document itself, so it becomes "x.dmp.dmp".
    if (SamePathIgnoringCase(path, documentPath))
        path += DUMP_EXTENSION;
    return path;
}

std::wstring UntitledDumpImagePath(const std::wstring& folder, int untitledNumber)
{
    return folder + L"\\無題(" + std::to_wstring(untitledNumber) + L")" + DUMP_EXTENSION;
}

bool ReadDumpImageRange(const std::wstring& startText, const std::wstring& endText, int64_t size, int64_t* start,
                        int64_t* end)
{
    int64_t first = ParseHex(startText);
    if (first < 0)
        first = 0;
    const int64_t last = ParseHex(endText);
    // end + 1 would overflow for the largest value: anything at or past the last byte simply
    // ends with the document.
    const int64_t exclusiveEnd = last >= size - 1 ? size : last + 1;
    *start = first;
    *end = exclusiveEnd;
    return exclusiveEnd > first;
}
