/*
 * Keeps the colours, font face and measured metrics that the dump is drawn with, and measures text
 * in them. The ARGB values are the master copy: GDI+ brushes are made from them on demand and
 * recoloured in place when they change. SetFontFace only records the face, so MeasureFont has to
 * follow it before the metrics match; CreateFont then builds the drawing font from the measured
 * line height, and MeasureText calls it whenever no font is cached. Widths come from DirectWrite
 * when direct2D is set, with GDI+ as the fallback.
 */
#include "editor/core/style/DumpStyle.h"

#include <algorithm>
#include <cwchar>

#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/TextFormatCache.h"
#include "library/system/ScreenDc.h"

namespace
{
const Gdiplus::ARGB DEFAULT_BRUSH_COLORS[DUMP_BRUSH_COUNT] = {
    0xFFE6E6E6, 0xFFFFFFFF, 0xFF0000FF, 0xFFFFFF00, 0xFF000000,
    0xFF00C800, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFC8C8FF};

// Three rows of twelve words; words 3 and 10 are not used.
const Gdiplus::ARGB COLOR_STYLE_TABLE[DUMP_COLOR_STYLE_COUNT][12] = {
    {0xFFF0F0F0, 0xFF000000, 0xFFDCDCDC, 0xFF000000, 0xFFF0F0F0, 0xFF0000FF,
     0xFFFFFFFF, 0xC800C800, 0xFF000000, 0xFFC86400, 0xFF000000, 0xFFC8C8FF},
    {0xFFFFFFFF, 0xFF000000, 0xFFF5F5F5, 0xFF000000, 0xFFF0F0F0, 0xFF0000FF,
     0xFFFFFFFF, 0xC800C800, 0xFF000000, 0xFFC86400, 0xFF000000, 0xFFC8C8FF},
    {0xFF000078, 0xFFE6E6E6, 0xFF00008C, 0xFF000000, 0xFFFFFFFF, 0xFF0000FF,
     0xFFFFFFFF, 0xC800C800, 0xFFFFFFFF, 0xFFC86400, 0xFF000000, 0xFFC86464}};

// The table word that each brush takes.
const int BRUSH_TABLE_WORD[DUMP_BRUSH_COUNT] = {2, 0, 5, 9, 4, 7, 1, 6, 8, 11};

const wchar_t HEX_DIGITS[] = L"0123456789ABCDEF";

// The width DirectWrite gives text in the cached format of the GDI+ font at 96 DPI;
// false when DirectWrite cannot be had.
bool MeasureWithDirectWrite(const Gdiplus::Font& font, const wchar_t* text, int32_t length, int32_t* width)
{
    // At 96 DPI one DirectWrite unit is one pixel, so the layout width below needs no scaling.
    IDWriteTextFormat* format = GetTextFormat(&font, 96.0f);
    if (!format)
        return false;
    IDWriteTextLayout* layout = nullptr;
    DWRITE_TEXT_METRICS metrics = {};
    bool measured = false;
    // The huge layout box keeps the text from wrapping, which would make the reported width that
    // of the longest line.
    if (SUCCEEDED(GetDWriteFactory()->CreateTextLayout(text, static_cast<UINT32>(length), format, 65535.0f, 65535.0f,
                                                       &layout)) &&
        SUCCEEDED(layout->GetMetrics(&metrics)))
    {
        *width = static_cast<int32_t>(metrics.width + 0.5f);
        measured = true;
    }
    ReleaseComObject(layout);
    return measured;
}
}

DumpStyle_ST::DumpStyle_ST()
{
    std::copy(DEFAULT_BRUSH_COLORS, DEFAULT_BRUSH_COLORS + DUMP_BRUSH_COUNT, brushColors);
}

DumpStyle_ST::~DumpStyle_ST() = default;

// The member initialisers leave the brushes and the font null, so the assignment has only values
// to copy and the two objects share no GDI+ object.
DumpStyle_ST::DumpStyle_ST(const DumpStyle_ST& other)
{
    *this = other;
}

DumpStyle_ST& DumpStyle_ST::operator=(const DumpStyle_ST& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < DUMP_BRUSH_COUNT; ++i)
    {
        brushColors[i] = other.brushColors[i];
        // An existing brush is recoloured instead of replaced, so pointers handed out by GetBrush
        // stay valid.
        if (brushes[i])
            brushes[i]->SetColor(Gdiplus::Color(brushColors[i]));
    }
    // The old font no longer fits the metrics copied below; the next MeasureText makes a new one
    // from them.
    font.reset();
    charWidth = other.charWidth;
    lineHeight = other.lineHeight;
    hexCellWidth = other.hexCellWidth;
    rowPitch = other.rowPitch;
    caretVisible = other.caretVisible;
    fontFace = other.fontFace;
    fontWeight = other.fontWeight;
    italic = other.italic;
    direct2D = other.direct2D;
    colorStyle = other.colorStyle;
    return *this;
}

Gdiplus::SolidBrush* DumpStyle_ST::GetBrush(int index)
{
    if (index < 0 || index >= DUMP_BRUSH_COUNT)
        return nullptr;
    if (!brushes[index])
        brushes[index].reset(new Gdiplus::SolidBrush(Gdiplus::Color(brushColors[index])));
    return brushes[index].get();
}

void DumpStyle_ST::SetColorStyle(int32_t index)
{
    if (index < 0 || index >= DUMP_COLOR_STYLE_COUNT)
        return;
    colorStyle = index;
    for (int i = 0; i < DUMP_BRUSH_COUNT; ++i)
    {
        // For example, style 1 gives brush 0 word 2 of its row, 0xFFF5F5F5, and brush 1 word 0,
        // 0xFFFFFFFF.
        brushColors[i] = COLOR_STYLE_TABLE[index][BRUSH_TABLE_WORD[i]];
        if (brushes[i])
            brushes[i]->SetColor(Gdiplus::Color(brushColors[i]));
    }
}

void DumpStyle_ST::SetFontFace(const std::wstring& face, int32_t weight, int32_t italicValue)
{
    fontFace = face;
    fontWeight = weight;
    italic = italicValue;
}

std::unique_ptr<Gdiplus::Font> DumpStyle_ST::CreateMeasuringFont(float points) const
{
    int style = Gdiplus::FontStyleRegular;
    // GDI+ styles know only regular and bold, so weight 500 measures as regular and 700 as bold.
    if (fontWeight >= 600)
        style |= Gdiplus::FontStyleBold;
    if (italic)
        style |= Gdiplus::FontStyleItalic;
    Gdiplus::FontFamily family(fontFace.c_str());
    const Gdiplus::FontFamily* use = &family;
    // The fallback family is a shared GDI+ object and the other a local, so neither is deleted
    // through this pointer.
    if (family.GetLastStatus() != Gdiplus::Ok || !family.IsAvailable())
        use = Gdiplus::FontFamily::GenericSansSerif();
    if (!use)
        return nullptr;
    std::unique_ptr<Gdiplus::Font> measuring(new Gdiplus::Font(use, points, style, Gdiplus::UnitPoint));
    if (measuring->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    return measuring;
}

void DumpStyle_ST::MeasureFont(float points)
{
    // These stay 0 when the font or the measurement fails: charWidth then becomes 2 and lineHeight
    // 0, and CreateFont makes no font.
    int widest = 0;
    int tallest = 0;
    std::unique_ptr<Gdiplus::Font> measuring = CreateMeasuringFont(points);
    if (measuring)
    {
        ScreenDc_CL dc;
        Gdiplus::Graphics graphics(dc.Get());
        Gdiplus::StringFormat format;
        Gdiplus::CharacterRange ranges[16];
        // One range per digit yields a separate region for each, so the widest single digit can be
        // found.
        for (int i = 0; i < 16; ++i)
            ranges[i] = Gdiplus::CharacterRange(i, 1);
        format.SetMeasurableCharacterRanges(16, ranges);
        Gdiplus::Region regions[16];
        Gdiplus::RectF layout(0.0f, 0.0f, 32768.0f, 32768.0f);
        if (graphics.MeasureCharacterRanges(HEX_DIGITS, 16, measuring.get(), layout, &format, 16, regions) ==
            Gdiplus::Ok)
        {
            for (Gdiplus::Region& region : regions)
            {
                Gdiplus::RectF bounds;
                region.GetBounds(&bounds, &graphics);
                // The cast drops the fraction, which the 2 pixels added to charWidth more than
                // make up: 7.9 counts as 7 and gives 9.
                widest = std::max(widest, static_cast<int>(bounds.Width));
                tallest = std::max(tallest, static_cast<int>(bounds.Height));
            }
        }
    }
    charWidth = widest + 2;
    lineHeight = tallest;
    rowPitch = tallest;
    // Two digits plus a gap of six tenths of a character, rounded down: a charWidth of 9 gives 18
    // + 5 = 23.
    hexCellWidth = 2 * charWidth + (6 * charWidth) / 10;
    font.reset();
}

void DumpStyle_ST::CreateFont()
{
    font.reset();
    if (fontFace.empty() || lineHeight <= 0)
        return;
    ScreenDc_CL dc;
    LOGFONTW logFont = {};
    // A positive height asks GDI for the full cell height, which is what lineHeight holds; a
    // negative one would mean the character height.
    logFont.lfHeight = lineHeight;
    logFont.lfWeight = fontWeight;
    logFont.lfItalic = italic ? TRUE : FALSE;
    logFont.lfCharSet = static_cast<BYTE>(GetTextCharset(dc.Get()));
    logFont.lfQuality = ANTIALIASED_QUALITY;
    // Copies at most 31 characters; the zeroed structure supplies the terminator for longer names.
    wcsncpy(logFont.lfFaceName, fontFace.c_str(), LF_FACESIZE - 1);
    std::unique_ptr<Gdiplus::Font> created(new Gdiplus::Font(dc.Get(), &logFont));
    if (created->GetLastStatus() == Gdiplus::Ok)
        font = std::move(created);
}

int32_t DumpStyle_ST::MeasureText(const wchar_t* text, int32_t length)
{
    if (!text)
        return 0;
    if (length == -1)
        length = static_cast<int32_t>(wcslen(text));
    if (length <= 0)
        return 0;
    // A font that could not be made stays null, so each later call tries again.
    if (!font)
        CreateFont();
    if (!font)
        return 0;
    int32_t width = 0;
    if (direct2D && MeasureWithDirectWrite(*font, text, length, &width))
        return width;
    ScreenDc_CL dc;
    Gdiplus::Graphics graphics(dc.Get());
    Gdiplus::RectF box(0.0f, 0.0f, 32768.0f, 32768.0f);
    Gdiplus::RectF bounds;
    if (graphics.MeasureString(text, length, font.get(), box, &bounds) != Gdiplus::Ok)
        return 0;
    return static_cast<int32_t>(bounds.Width + 0.5f);
}

int32_t DumpStyle_ST::MeasureAddressWidth(int64_t documentSize)
{
    // A size of 0xFFFFFFFF still gets 8 digits, 0x100000000 gets 16.
    int digits = (documentSize > 0xFFFFFFFFll) ? 16 : 8;
    int32_t widest = 0;
    for (int i = 0; i < 16; ++i)
        widest = std::max(widest, MeasureText(&HEX_DIGITS[i], 1));
    if (widest <= 0)
        widest = charWidth;
    std::wstring zeros(digits, L'0');
    int32_t width = MeasureText(zeros.c_str(), digits);
    // Without a usable font both measurements give 0, and the width falls back to charWidth per
    // digit: 8 digits at 10 pixels give 80.
    return width > 0 ? width : widest * digits;
}
