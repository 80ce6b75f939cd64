// Time-of-day bands, alignment words and placement, and which names a theme may use.
#include "editor/options/theme/ThemeRules.h"

#include <gtest/gtest.h>

namespace
{
TEST(ThemeRulesTest, EveryHourHasItsBand)
{
    // Indexed by hour: night 0-4, morning 5-10, afternoon12 11-12, afternoon 13-16, night again
    // 17-23. A moved boundary fails at exactly the hour it touches.
    const char* const bands[24] = {"night",       "night",       "night",     "night",     "night",     "morning",
                                   "morning",     "morning",     "morning",   "morning",   "morning",   "afternoon12",
                                   "afternoon12", "afternoon",   "afternoon", "afternoon", "afternoon", "night",
                                   "night",       "night",       "night",     "night",     "night",     "night"};
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(ThemeTimeOfDayNameForHour(hour), bands[hour]) << "hour " << hour;
    // Hours outside 0-23 fall back to night instead of failing.
    EXPECT_EQ(ThemeTimeOfDayNameForHour(-1), "night");
    EXPECT_EQ(ThemeTimeOfDayNameForHour(24), "night");
}

TEST(ThemeRulesTest, AlignmentWordsInAnyCase)
{
    // Each axis takes only its own words, so "top" is 0 vertically but refused horizontally. Case
    // is ignored, yet spelling must match exactly: "left " with its trailing space is refused, as
    // is the empty word.
    const struct
    {
        const char* word;
        bool horizontal;
        bool valid;
        int value;
    } cases[] = {
        {"left", true, true, 0},     {"CENTER", true, true, 1},   {"Right", true, true, 2},
        {"top", false, true, 0},     {"Middle", false, true, 1},  {"BOTTOM", false, true, 2},
        {"centre", true, false, 0},  {"", true, false, 0},        {"left ", true, false, 0},
        {"top", true, false, 0},     {"bottm", false, false, 0},  {"", false, false, 0},
        {"right", false, false, 0},
    };
    for (const auto& c : cases)
    {
        // No word maps to -1, so a parser that reports success without storing a value is caught.
        int value = -1;
        const bool valid = c.horizontal ? ParseThemeAlignH(c.word, &value) : ParseThemeAlignV(c.word, &value);
        EXPECT_EQ(valid, c.valid) << '"' << c.word << '"';
        // What a refused word leaves in value is not pinned down.
        if (c.valid)
        {
            EXPECT_EQ(value, c.value) << c.word;
        }
    }
}

TEST(ThemeRulesTest, PlacementOfEveryAlignmentCode)
{
    // Target 10,20 of 200 x 100; drawn 50 x 30.
    const struct
    {
        // Codes 0-8 count row by row, column = code % 3 and row = code / 3. Code 5 is right
        // column, middle row: left = 10 + 200 - 50 = 160, top = 20 + (100 - 30) / 2 = 55. Codes
        // outside that range are placed like 8, bottom right.
        int code;
        float left;
        float top;
    } cases[] = {
        {0, 10, 20},  {1, 85, 20},  {2, 160, 20}, {3, 10, 55},  {4, 85, 55},   {5, 160, 55},
        {6, 10, 90},  {7, 85, 90},  {8, 160, 90}, {9, 160, 90}, {-1, 160, 90}, {100, 160, 90},
    };
    for (const auto& c : cases)
    {
        const ThemePlacement_ST place = PlaceThemeImage(10, 20, 200, 100, 50, 30, c.code);
        EXPECT_FLOAT_EQ(place.left, c.left) << "code " << c.code;
        EXPECT_FLOAT_EQ(place.top, c.top) << "code " << c.code;
    }
    // A picture larger than the target keeps its right and bottom edges on the target's.
    const ThemePlacement_ST large = PlaceThemeImage(0, 0, 100, 100, 300, 200, 8);
    // 100 - 300 = -200 across and 100 - 200 = -100 down: the overhang goes negative and is not
    // clamped to the target's corner.
    EXPECT_FLOAT_EQ(large.left, -200);
    EXPECT_FLOAT_EQ(large.top, -100);
}

TEST(ThemeRulesTest, NamesMustStayInsideTheThemeFolder)
{
    const struct
    {
        // Parts made only of dots and spaces are refused, since Windows drops trailing dots and
        // spaces, while dots inside a longer name pass. A colon means a drive or a stream. Device
        // names are refused in any case and with any extension, but only as the whole base name,
        // so "console.png" and "com10.wav" pass. The empty name stands for the theme folder
        // itself.
        const wchar_t* name;
        bool inside;
    } cases[] = {
        {L"chara.png", true},
        {L"images/normal", true},
        {L"images\\sd\\a.png", true},
        {L"", true},
        {L"./a.png", true},
        {L"a..b.png", true},
        {L"..a.png", true},
        {L"console.png", true},
        {L"com10.wav", true},
        {L"..", false},
        {L"../secret.txt", false},
        {L"images/../../x.png", false},
        {L"images\\..\\..\\x.png", false},
        {L"...", false},
        {L". .", false},
        {L".. ", false},
        {L"\\windows\\win.ini", false},
        {L"/etc/passwd", false},
        {L"\\\\server\\share\\a.png", false},
        {L"c:\\a.png", false},
        {L"c:a.png", false},
        {L"a.png:stream", false},
        {L"nul", false},
        {L"NUL.png", false},
        {L"images/con", false},
        {L"aux .wav", false},
        {L"COM1", false},
        {L"lpt9.txt", false},
        {L"conin$", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsThemeRelativeName(c.name), c.inside) << testing::PrintToString(std::wstring(c.name));
}
}
