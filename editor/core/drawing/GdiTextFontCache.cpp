/*
 * Turns a GDI+ font into a GDI font with the measurements needed to place text where GDI+ would,
 * and keeps the result in a static map. GetGdiTextFont derives the key from the LOGFONT, and on a
 * miss creates the font, measures layout and ASCII advances, and stores the entry. Advance then
 * answers from those tables and measures other characters once each.
 */
#include "editor/core/drawing/GdiTextFontCache.h"

#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "library/system/ScreenDc.h"

namespace
{
// The LOGFONT fields that tell entries apart. A field added here must also go into operator<, or
// fonts differing only in it would share one entry.
struct FontKey
{
    std::wstring face;
    LONG height;
    LONG weight;
    int italic;
    int charset;
    int quality;

    bool operator<(const FontKey& other) const
    {
        return std::tie(face, height, weight, italic, charset, quality) <
               std::tie(other.face, other.height, other.weight, other.italic, other.charset, other.quality);
    }
};

class FontCache
{
public:
    ~FontCache() { Clear(); }
    // GdiTextFont_ST does not delete its HFONT, so it is done here before the entries go. Pointers
    // from GetGdiTextFont dangle afterwards, and no font may still be selected into a DC, since
    // DeleteObject fails on it then.
    void Clear()
    {
        for (auto& entry : m_fonts)
            DeleteObject(entry.second->font);
        m_fonts.clear();
    }
    std::map<FontKey, std::unique_ptr<GdiTextFont_ST>>& Fonts() { return m_fonts; }

private:
    std::map<FontKey, std::unique_ptr<GdiTextFont_ST>> m_fonts;
};

FontCache& Cache()
{
    static FontCache cache;
    return cache;
}

// The em size of the font in pixels of the graphics.
float EmPixels(const Gdiplus::Font& font, Gdiplus::Graphics& graphics)
{
    const float size = font.GetSize();
    switch (font.GetUnit())
    {
    case Gdiplus::UnitPoint:
        return size * graphics.GetDpiY() / 72.0f;
    case Gdiplus::UnitInch:
        return size * graphics.GetDpiY();
    case Gdiplus::UnitMillimeter:
        return size * graphics.GetDpiY() / 25.4f;
    default:
        return size;
    }
}

// Where GDI+ lays out text in a box: the left edge of the first character (GDI+ pads the
// box) and the baseline (the family's cell ascent at the em size).
void MeasureLayout(const Gdiplus::Font& font, Gdiplus::Graphics& graphics, GdiTextFont_ST* entry)
{
    Gdiplus::StringFormat format;
    const Gdiplus::CharacterRange range(0, 1);
    format.SetMeasurableCharacterRanges(1, &range);
    Gdiplus::Region region;
    const Gdiplus::RectF box(0.0f, 0.0f, 4096.0f, 4096.0f);
    if (graphics.MeasureCharacterRanges(L"0", 1, &font, box, &format, 1, &region) == Gdiplus::Ok)
    {
        Gdiplus::RectF bounds;
        if (region.GetBounds(&bounds, &graphics) == Gdiplus::Ok)
            entry->offsetX = bounds.X;
    }
    Gdiplus::FontFamily family;
    if (font.GetFamily(&family) != Gdiplus::Ok)
        return;
    const int style = font.GetStyle();
    const UINT16 em = family.GetEmHeight(style);
    // Ascent and em height are in design units, so their ratio scales the em: 16 pixels with an
    // ascent of 1536 in 2048 put the baseline at 12.
    if (em > 0)
        entry->baseline = EmPixels(font, graphics) * family.GetCellAscent(style) / em;
}
}

int GdiTextFont_ST::Advance(HDC dc, wchar_t character)
{
    if (character >= 0x20 && character <= 0x7E)
        return ascii[character - 0x20];
    auto found = others.find(character);
    if (found != others.end())
        return found->second;
    SIZE size = {};
    // A failed measurement counts as 0 and is remembered like any other.
    const int advance = GetTextExtentPoint32W(dc, &character, 1, &size) ? size.cx : 0;
    others.emplace(character, advance);
    return advance;
}

GdiTextFont_ST* GetGdiTextFont(const Gdiplus::Font* font, Gdiplus::Graphics& graphics)
{
    if (!font)
        return nullptr;
    LOGFONTW logFont = {};
    if (font->GetLogFontW(&graphics, &logFont) != Gdiplus::Ok)
        return nullptr;
    // The height comes from GetLogFontW for these graphics, so one point size at two resolutions
    // gives two keys.
    const FontKey key = {logFont.lfFaceName, logFont.lfHeight,       logFont.lfWeight,
                         logFont.lfItalic,   logFont.lfCharSet,      logFont.lfQuality};
    auto& fonts = Cache().Fonts();
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second.get();
    std::unique_ptr<GdiTextFont_ST> entry(new GdiTextFont_ST);
    entry->font = CreateFontIndirectW(&logFont);
    if (!entry->font)
        return nullptr;
    MeasureLayout(*font, graphics, entry.get());
    ScreenDc_CL screen;
    const HGDIOBJ old = SelectObject(screen.Get(), entry->font);
    // The range includes both ends: 0x7E - 0x20 + 1 = 95 widths, exactly the length of ascii. If
    // the call fails, each character is measured singly.
    if (!GetCharWidth32W(screen.Get(), 0x20, 0x7E, entry->ascii))
    {
        for (wchar_t character = 0x20; character <= 0x7E; ++character)
        {
            SIZE size = {};
            GetTextExtentPoint32W(screen.Get(), &character, 1, &size);
            entry->ascii[character - 0x20] = size.cx;
        }
    }
    // The font must leave the DC before Clear can delete it.
    SelectObject(screen.Get(), old);
    // The map holds entries by pointer, so this address stays good while further fonts are added.
    GdiTextFont_ST* result = entry.get();
    fonts.emplace(key, std::move(entry));
    return result;
}

void ClearGdiTextFontCache()
{
    Cache().Clear();
}
