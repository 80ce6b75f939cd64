// Dump style: the brush colours of each colour style, and the measured metrics as
// relations (never pixel sizes, which depend on the installed fonts).
#include <gtest/gtest.h>

#include "editor/core/style/DumpStyle.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"

namespace
{
// Checks how DumpStyle_ST keeps colours, metrics and a font consistent. SetColorStyle sets the
// colours that GetBrush hands out as GDI+ brushes. SetFontFace names the face, MeasureFont derives
// the cell sizes from it, and CreateFont then makes the font that the style keeps. MeasureText and
// MeasureAddressWidth measure through GDI+ or DirectWrite, depending on the direct2D flag.
const wchar_t* const GOTHIC = L"MS Gothic";

// The buffer starts empty, so a call that writes nothing yields an empty name.
std::wstring FamilyName(const Gdiplus::Font& font)
{
    Gdiplus::FontFamily family;
    wchar_t name[LF_FACESIZE] = L"";
    font.GetFamily(&family);
    family.GetFamilyName(name);
    return name;
}

// The face must be set before MeasureFont, which measures the face the style holds. The result has
// metrics but no font until CreateFont is called.
DumpStyle_ST Measured(const wchar_t* face, float points, int32_t weight = 400)
{
    DumpStyle_ST style;
    style.SetFontFace(face, weight, 0);
    style.MeasureFont(points);
    return style;
}
}

// A new style reports colorStyle 0 without holding that style's colours: brush 0 starts as
// 0xFFE6E6E6, while SetColorStyle(0) makes it 0xFFDCDCDC.
TEST(DumpStyle, ConstructionColours)
{
    const Gdiplus::ARGB expected[DUMP_BRUSH_COUNT] = {0xFFE6E6E6, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFF00, 0xFF000000,
                                                      0xFF00C800, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFC8C8FF};
    DumpStyle_ST style;
    for (int i = 0; i < DUMP_BRUSH_COUNT; ++i)
        EXPECT_EQ(style.GetBrushColor(i), expected[i]) << i;
    EXPECT_EQ(style.colorStyle, 0);
    EXPECT_EQ(style.caretVisible, 1);
    EXPECT_EQ(style.font, nullptr);
}

TEST(DumpStyle, BrushColoursOfEachColourStyle)
{
    // By brush 0-9: address back, data back, selection, compare difference, caret, unused,
    // text, selected text, text on a mark, text-column header highlight.
    const Gdiplus::ARGB expected[DUMP_COLOR_STYLE_COUNT][DUMP_BRUSH_COUNT] = {
        {0xFFDCDCDC, 0xFFF0F0F0, 0xFF0000FF, 0xFFC86400, 0xFFF0F0F0, 0xC800C800, 0xFF000000, 0xFFFFFFFF,
         0xFF000000, 0xFFC8C8FF},
        {0xFFF5F5F5, 0xFFFFFFFF, 0xFF0000FF, 0xFFC86400, 0xFFF0F0F0, 0xC800C800, 0xFF000000, 0xFFFFFFFF,
         0xFF000000, 0xFFC8C8FF},
        {0xFF00008C, 0xFF000078, 0xFF0000FF, 0xFFC86400, 0xFFFFFFFF, 0xC800C800, 0xFFE6E6E6, 0xFFFFFFFF,
         0xFFFFFFFF, 0xFFC86464},
    };
    for (int s = 0; s < DUMP_COLOR_STYLE_COUNT; ++s)
    {
        DumpStyle_ST style;
        // Style 2 exposes a stale brush: text starts as 0xFF000000, which styles 0 and 1 keep and
        // style 2 changes to 0xFFE6E6E6.
        style.GetBrush(DUMP_BRUSH_TEXT);  // one brush made before the change, the rest after
        style.SetColorStyle(s);
        EXPECT_EQ(style.colorStyle, s);
        for (int i = 0; i < DUMP_BRUSH_COUNT; ++i)
        {
            // The stored colour and the GDI+ brush are checked separately, since a brush made
            // earlier could still hold the old colour.
            EXPECT_EQ(style.GetBrushColor(i), expected[s][i]) << "style " << s << " brush " << i;
            Gdiplus::Color colour;
            ASSERT_EQ(style.GetBrush(i)->GetColor(&colour), Gdiplus::Ok);
            EXPECT_EQ(colour.GetValue(), expected[s][i]) << "style " << s << " brush " << i;
        }
    }
}

// Starts from style 2 so that a fall back to style 0 would show. Index 3 is the first one past the
// table.
TEST(DumpStyle, StyleIndexOutsideTheTableChangesNothing)
{
    DumpStyle_ST style;
    style.SetColorStyle(2);
    for (int index : {-1, 3, 1000})
    {
        style.SetColorStyle(index);
        EXPECT_EQ(style.colorStyle, 2);
        EXPECT_EQ(style.GetBrushColor(DUMP_BRUSH_DATA_BACK), 0xFF000078u);
    }
}

TEST(DumpStyle, CopyTakesColoursFaceAndMetricsButNotTheFont)
{
    DumpStyle_ST source = Measured(GOTHIC, 11);
    source.SetColorStyle(2);
    source.CreateFont();
    ASSERT_NE(source.font, nullptr);
    DumpStyle_ST copy;
    // Makes a white brush in the target, so the assignment has to refresh an existing brush as
    // well as the stored colour.
    copy.GetBrush(DUMP_BRUSH_DATA_BACK);
    copy = source;
    // A copy has to call CreateFont for a font of its own, but the copied metrics spare it a new
    // measurement.
    EXPECT_EQ(copy.font, nullptr);
    EXPECT_EQ(copy.fontFace, source.fontFace);
    EXPECT_EQ(copy.charWidth, source.charWidth);
    EXPECT_EQ(copy.lineHeight, source.lineHeight);
    EXPECT_EQ(copy.hexCellWidth, source.hexCellWidth);
    EXPECT_EQ(copy.colorStyle, 2);
    Gdiplus::Color colour;
    copy.GetBrush(DUMP_BRUSH_DATA_BACK)->GetColor(&colour);
    EXPECT_EQ(colour.GetValue(), 0xFF000078u);
    DumpStyle_ST constructed(source);
    EXPECT_EQ(constructed.GetBrushColor(DUMP_BRUSH_TEXT), 0xFFE6E6E6u);
}

TEST(DumpStyle, MeasuredMetricsKeepTheirRelations)
{
    // Later passes compare with the size before, so the point sizes must stay in rising order.
    DumpStyle_ST previous;
    for (float points : {8.0f, 11.0f, 20.0f})
    {
        DumpStyle_ST style = Measured(GOTHIC, points);
        EXPECT_GT(style.charWidth, 2) << points;
        EXPECT_GT(style.lineHeight, 0) << points;
        EXPECT_GE(style.lineHeight, style.charWidth - 2) << points;  // digits are taller than wide
        EXPECT_EQ(style.rowPitch, style.lineHeight) << points;
        // Two digits plus six tenths of one, rounded down: a charWidth of 9 gives 18 + 54 / 10 =
        // 23.
        EXPECT_EQ(style.hexCellWidth, 2 * style.charWidth + (6 * style.charWidth) / 10) << points;
        EXPECT_GT(style.charWidth, previous.charWidth) << points;
        EXPECT_GT(style.lineHeight, previous.lineHeight) << points;
        previous = style;
    }
}

// Keeping the font would pair 11-point glyphs with 12-point metrics, so CreateFont has to be
// called again after measuring.
TEST(DumpStyle, MeasuringDropsTheCachedFont)
{
    DumpStyle_ST style = Measured(GOTHIC, 11);
    style.CreateFont();
    ASSERT_NE(style.font, nullptr);
    style.MeasureFont(12);
    EXPECT_EQ(style.font, nullptr);
}

// Weight becomes just bold or not bold, with the step between 599 and 600. GDI+ has no light
// style, so weight 100 with italic is plain italic.
TEST(DumpStyle, WeightSixHundredMeasuresBold)
{
    struct Case { int32_t weight; int32_t italic; int style; } cases[] = {
        {400, 0, Gdiplus::FontStyleRegular},
        {599, 0, Gdiplus::FontStyleRegular},
        {600, 0, Gdiplus::FontStyleBold},
        {900, 1, Gdiplus::FontStyleBoldItalic},
        {100, 1, Gdiplus::FontStyleItalic},
    };
    for (const Case& c : cases)
    {
        DumpStyle_ST style;
        style.SetFontFace(GOTHIC, c.weight, c.italic);
        std::unique_ptr<Gdiplus::Font> font = style.CreateMeasuringFont(11);
        ASSERT_NE(font, nullptr) << c.weight;
        EXPECT_EQ(font->GetStyle(), c.style) << c.weight;
    }
}

TEST(DumpStyle, FaceThatIsNotInstalledMeasuresWithTheGenericFamily)
{
    // The generic family can differ between machines, so its name is read at run time. GDI+ owns
    // this shared object, and it must not be deleted.
    const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
    ASSERT_NE(generic, nullptr);
    wchar_t genericName[LF_FACESIZE] = L"";
    generic->GetFamilyName(genericName);

    DumpStyle_ST style;
    style.SetFontFace(L"Corvelnaut Missing Face", 400, 0);
    std::unique_ptr<Gdiplus::Font> font = style.CreateMeasuringFont(11);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FamilyName(*font), genericName);
    style.MeasureFont(11);
    EXPECT_GT(style.charWidth, 2);
    EXPECT_GT(style.lineHeight, 0);
}

// With no face set, MeasureText gives 0 and the address width becomes charWidth times the hex
// digits: 9 * 8 = 72 below 4 GiB, 9 * 16 = 144 from there on.
TEST(DumpStyle, EmptyFaceHasNoFontAndAddressWidthFallsBackToCharacterWidths)
{
    DumpStyle_ST style;
    style.charWidth = 9;
    style.lineHeight = 15;
    style.CreateFont();
    EXPECT_EQ(style.font, nullptr);
    EXPECT_EQ(style.MeasureText(L"00", 2), 0);
    EXPECT_EQ(style.MeasureAddressWidth(100), 9 * 8);
    EXPECT_EQ(style.MeasureAddressWidth(int64_t(1) << 32), 9 * 16);
}

TEST(DumpStyle, TextWidthsGrowWithTheText)
{
    for (int32_t direct2D : {0, 1})
    {
        DumpStyle_ST style = Measured(GOTHIC, 11);
        style.direct2D = direct2D;
        const int32_t one = style.MeasureText(L"0", 1);
        const int32_t two = style.MeasureText(L"00", 2);
        // A length of -1 measures up to the terminating null, so the explicit 8 below must give
        // the same width.
        const int32_t eight = style.MeasureText(L"00000000", -1);
        EXPECT_GT(one, 0) << direct2D;
        EXPECT_GT(two, one) << direct2D;
        EXPECT_GT(eight, two) << direct2D;
        EXPECT_EQ(style.MeasureText(L"00000000", 8), eight) << direct2D;
        EXPECT_EQ(style.MeasureText(nullptr, 3), 0);
        EXPECT_EQ(style.MeasureText(L"00", 0), 0);
        // 0xFFFFFFFF is the last value that fits 8 digits; one more needs 16. The wide check asks
        // for more than one and a half times the width, not exactly double.
        const int32_t narrow = style.MeasureAddressWidth((int64_t(1) << 32) - 1);
        const int32_t wide = style.MeasureAddressWidth(int64_t(1) << 32);
        EXPECT_EQ(narrow, eight) << direct2D;
        EXPECT_GT(wide, narrow + narrow / 2) << direct2D;
    }
}

// The flag takes effect at the next MeasureText call, without a new MeasureFont. The bounds are a
// factor of two: if GDI+ gives 120, DirectWrite may give 61 to 239.
TEST(DumpStyle, DirectWriteAndGdiplusAgreeRoughly)
{
    DumpStyle_ST style = Measured(GOTHIC, 11);
    const int32_t gdiplus = style.MeasureText(L"0123456789ABCDEF", -1);
    style.direct2D = 1;
    const int32_t directWrite = style.MeasureText(L"0123456789ABCDEF", -1);
    EXPECT_GT(directWrite, gdiplus / 2);
    EXPECT_LT(directWrite, gdiplus * 2);
}
