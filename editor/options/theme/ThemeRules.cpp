/*
 * Works out the rules of themes from the arguments alone, apart from the clock that
 * ThemeTimeOfDayName reads. Alignment words become indexes 0 to 2, which combine into one code
 * that PlaceThemeImage splits again into its two axes. A file name is cut into parts, and each
 * part is tested as Windows would read it rather than as it is spelled. The remaining functions
 * convert image names and test theme and folder names.
 */
#include "editor/options/theme/ThemeRules.h"

#include "library/text/StringHelpers.h"

#include <windows.h>

namespace
{
// A word's position is its value in the alignment code, so the order must match THEME_ALIGN_LEFT
// to THEME_ALIGN_BOTTOM.
const char* const ALIGN_H_WORDS[] = {"left", "center", "right"};
const char* const ALIGN_V_WORDS[] = {"top", "middle", "bottom"};

bool FindWord(const std::string& text, const char* const (&words)[3], int* index)
{
    for (int i = 0; i < 3; ++i)
    {
        if (EqualsIgnoringAsciiCase(text, words[i]))
        {
            *index = i;
            return true;
        }
    }
    return false;
}

// Start of a drawn extent at the start (0), centre (1) or end (2) of the target's extent.
float Align(float start, float extent, float drawn, int position)
{
    if (position == 0)
        return start;
    // A drawing larger than the target sticks out evenly on both sides: start 0, extent 100 and
    // drawn 140 give -20.
    if (position == 1)
        return start + (extent - drawn) * 0.5f;
    return start + extent - drawn;
}

// The system names these devices in every folder, also with an extension ("nul.png").
bool IsDeviceName(const std::wstring& part)
{
    // Only the text before the first dot counts, less its trailing spaces: "nul .tar.gz" is tested
    // as "nul".
    std::wstring base = part.substr(0, part.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    static const wchar_t* const DEVICES[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : DEVICES)
        if (EqualsIgnoringCase(base, device))
            return true;
    if (base.size() == 4 && base[3] >= L'1' && base[3] <= L'9')
        return EqualsIgnoringCase(base.substr(0, 3), L"COM") || EqualsIgnoringCase(base.substr(0, 3), L"LPT");
    return false;
}

// The system drops trailing dots and spaces of a part, so ". ." or "..." can mean "..".
bool IsParentReference(const std::wstring& part)
{
    // A lone "." means the folder itself and stays allowed, as does an empty part.
    if (part.size() < 2)
        return false;
    size_t dots = 0;
    for (wchar_t c : part)
    {
        if (c == L'.')
            ++dots;
        else if (c != L' ')
            return false;
    }
    return dots >= 2;
}
}

std::string ThemeTimeOfDayName()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return ThemeTimeOfDayNameForHour(now.wHour);
}

std::string ThemeTimeOfDayNameForHour(int hour)
{
    if (hour >= 5 && hour <= 10)
        return "morning";
    if (hour == 11 || hour == 12)
        return "afternoon12";
    if (hour >= 13 && hour <= 16)
        return "afternoon";
    return "night";
}

bool ParseThemeAlignH(const std::string& text, int* horizontal)
{
    return FindWord(text, ALIGN_H_WORDS, horizontal);
}

bool ParseThemeAlignV(const std::string& text, int* vertical)
{
    return FindWord(text, ALIGN_V_WORDS, vertical);
}

ThemePlacement_ST PlaceThemeImage(float x, float y, float width, float height, float drawnWidth, float drawnHeight,
                                  int alignment)
{
    // The range must be forced before the split: -1 would give -1 % 3 = -1 (right) but -1 / 3 = 0
    // (top). A valid code such as 5 gives 5 % 3 = 2 (right) and 5 / 3 = 1 (middle).
    if (alignment < 0 || alignment > 7)
        alignment = THEME_ALIGN_DEFAULT;
    return {Align(x, width, drawnWidth, alignment % 3), Align(y, height, drawnHeight, alignment / 3)};
}

bool IsThemeRelativeName(const std::wstring& name)
{
    if (!name.empty() && (name[0] == L'\\' || name[0] == L'/'))
        return false;
    if (name.find(L':') != std::wstring::npos)
        return false;
    size_t start = 0;
    // Each part is tested by itself, so "img/../x.png" fails at its second part. A start equal to
    // the size is still valid for substr and gives the empty part of an empty name or after a
    // final separator.
    while (start <= name.size())
    {
        size_t end = name.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = name.size();
        const std::wstring part = name.substr(start, end - start);
        if (IsParentReference(part) || IsDeviceName(part))
            return false;
        start = end + 1;
    }
    return true;
}

std::wstring ThemeImageNameText(const std::string& name)
{
    return Utf8ToWide(name);
}

std::string ThemeImageNameBytes(const std::wstring& text)
{
    return WideToUtf8(text);
}

bool IsSettingsSafeThemeName(const std::string& name)
{
    return name.find_first_of("\r\n[]=;") == std::string::npos;
}

bool IsThemeAsideFolderName(const std::wstring& name)
{
    const std::wstring prefix = THEME_ASIDE_PREFIX;
    const std::wstring suffix = L".tmp";
    // The length test comes first because the substr calls below rely on it. It allows 3 + 1 + 4 =
    // 8 to 3 + 4 + 4 = 11 characters, which also ensures at least one digit: "old.tmp" has 7 and
    // is refused, "old1A.tmp" has 9 and passes.
    if (name.size() < prefix.size() + 1 + suffix.size() || name.size() > prefix.size() + 4 + suffix.size() ||
        !EqualsIgnoringCase(name.substr(0, prefix.size()), prefix) ||
        !EqualsIgnoringCase(name.substr(name.size() - suffix.size()), suffix))
        return false;
    const std::wstring digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.find_first_not_of(L"0123456789ABCDEFabcdef") == std::wstring::npos;
}
