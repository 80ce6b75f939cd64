#pragma once
// The fixed rules of themes that need no theme: time-of-day bands, alignment codes and
// their placement, and which file names a theme may use.
#include <string>

// Alignment code = horizontal + 3 x vertical.
constexpr int THEME_ALIGN_LEFT = 0, THEME_ALIGN_CENTER = 1, THEME_ALIGN_RIGHT = 2;
constexpr int THEME_ALIGN_TOP = 0, THEME_ALIGN_MIDDLE = 1, THEME_ALIGN_BOTTOM = 2;
constexpr int THEME_ALIGN_DEFAULT = THEME_ALIGN_RIGHT + 3 * THEME_ALIGN_BOTTOM;  // 8

// The band name of the current local hour.
std::string ThemeTimeOfDayName();
// "night" (0-4, 17-23 and any other value), "morning" (5-10), "afternoon12" (11-12) or
// "afternoon" (13-16).
std::string ThemeTimeOfDayNameForHour(int hour);

// "left", "center", "right" (any case) to 0, 1, 2; false for any other text.
bool ParseThemeAlignH(const std::string& text, int* horizontal);
// "top", "middle", "bottom" (any case) to 0, 1, 2; false for any other text.
bool ParseThemeAlignV(const std::string& text, int* vertical);

// Top-left corner of a drawn size placed in a target rectangle by an alignment code; codes
// outside 0 to 7 place right and bottom.
struct ThemePlacement_ST
{
    float left;
    float top;
};
ThemePlacement_ST PlaceThemeImage(float x, float y, float width, float height, float drawnWidth, float drawnHeight,
                                  int alignment);

// True when a folder or file name from a theme stays inside the theme's folder: relative,
// no ".." (nor a run of dots and spaces that the system reads as one), no drive or stream
// colon, no device name. Both '/' and '\' separate parts; empty parts are allowed.
bool IsThemeRelativeName(const std::wstring& name);

// An image name as the image page shows it and the settings file stores it, and back: the
// name's UTF-8 bytes as text, so that every name the theme file can hold comes back whole.
std::wstring ThemeImageNameText(const std::string& name);
std::string ThemeImageNameBytes(const std::wstring& text);

// Whether a name from a theme (its bytes as the theme file gives them) may become a key or
// a value of the settings file: it holds no line break, which would start a line of its
// own, and none of '[', ']', '=' and ';', which the file reads as a section, the end of a
// key or a comment.
bool IsSettingsSafeThemeName(const std::string& name);

// A theme that an install replaces first stands aside in the themes folder, in a folder
// named "old" with one to four hexadecimal digits and ".tmp" (as GetTempFileNameW names it
// with THEME_ASIDE_PREFIX), until it is deleted. Such a folder is never a theme.
constexpr const wchar_t* THEME_ASIDE_PREFIX = L"old";
bool IsThemeAsideFolderName(const std::wstring& name);
