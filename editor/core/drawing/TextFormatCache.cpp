/*
 * Turns a GDI+ font into a DirectWrite text format by reducing it to family, size, weight and
 * italic flag and looking those up in one map shared by the process. A miss creates the format and
 * leaves its reference with the map, so callers must not release it, nor use it once the cache has
 * been cleared.
 */
#include "editor/core/drawing/TextFormatCache.h"

#include <map>
#include <string>
#include <tuple>

#include "editor/core/drawing/Direct2DFactory.h"
#include "library/system/ScreenDc.h"

namespace
{
struct FormatKey
{
    std::wstring family;
    float size;
    int weight;
    int italic;

    bool operator<(const FormatKey& other) const
    {
        // Sizes are compared exactly, so a pixel font used at two DPIs gets two entries.
        return std::tie(family, size, weight, italic) < std::tie(other.family, other.size, other.weight, other.italic);
    }
};

class FormatCache
{
public:
    ~FormatCache() { Clear(); }
    void Clear()
    {
        for (auto& entry : m_formats)
            ReleaseComObject(entry.second);
        // Emptying the map keeps later lookups from returning released pointers; they create new
        // formats instead.
        m_formats.clear();
    }
    std::map<FormatKey, IDWriteTextFormat*>& Formats() { return m_formats; }

private:
    std::map<FormatKey, IDWriteTextFormat*> m_formats;
};

FormatCache& Cache()
{
    static FormatCache cache;
    return cache;
}

// The font's LOGFONT weight read on a screen graphics; 0 when it cannot be read.
LONG ReadWeight(const Gdiplus::Font& font)
{
    ScreenDc_CL screen;
    Gdiplus::Graphics graphics(screen.Get());
    LOGFONTW logFont = {};
    return font.GetLogFontW(&graphics, &logFont) == Gdiplus::Ok ? logFont.lfWeight : 0;
}
}

IDWriteTextFormat* GetTextFormat(const Gdiplus::Font* font, float dpi)
{
    if (!font || FAILED(EnsureFactories()))
        return nullptr;
    Gdiplus::FontFamily family;
    wchar_t name[LF_FACESIZE] = L"";
    if (font->GetFamily(&family) != Gdiplus::Ok || family.GetFamilyName(name) != Gdiplus::Ok)
        return nullptr;
    const int style = font->GetStyle();
    float size = font->GetSize();
    // The key holds the converted size: 16 pixels at 120 DPI become 12.8, while 9 points become 12
    // at any DPI. Other units keep their number.
    switch (font->GetUnit())
    {
    case Gdiplus::UnitPixel:
        if (dpi > 0.0f)
            size = size * 96.0f / dpi;
        break;
    case Gdiplus::UnitPoint:
        size = size * 96.0f / 72.0f;
        break;
    default:
        break;
    }
    // DirectWrite accepts weights from 1 to 999, so larger ones become 950. A 0, also the result
    // of a failed read, falls back to the style flag: 700 for bold, otherwise 400.
    LONG weight = ReadWeight(*font);
    if (weight > 999)
        weight = 950;
    if (weight < 1)
        weight = (style & Gdiplus::FontStyleBold) ? 700 : 400;
    const int italic = (style & Gdiplus::FontStyleItalic) ? 1 : 0;

    const FormatKey key = {name, size, static_cast<int>(weight), italic};
    auto& formats = Cache().Formats();
    auto found = formats.find(key);
    if (found != formats.end())
        return found->second;
    IDWriteTextFormat* format = nullptr;
    if (FAILED(GetDWriteFactory()->CreateTextFormat(name, nullptr, static_cast<DWRITE_FONT_WEIGHT>(weight),
                                                    italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                                                    DWRITE_FONT_STRETCH_NORMAL, size, L"", &format)))
        return nullptr;
    format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    formats.emplace(key, format);
    return format;
}

void ClearTextFormatCache()
{
    Cache().Clear();
}
