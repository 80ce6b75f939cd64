#pragma once
// GDI fonts made from GDI+ fonts, so that a GDI+ render context can write its text with
// GDI: one per face, height, weight, italic flag, character set and quality, kept for the
// whole process (user-interface thread only).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <unordered_map>

struct GdiTextFont_ST
{
    HFONT font = nullptr;
    // Where GDI+ puts the first character in a layout box: its left edge and its
    // baseline, from the box's corner.
    float offsetX = 0.0f;
    float baseline = 0.0f;
    // Advances of U+0020 to U+007E; other characters are measured when drawn.
    int ascii[95] = {};
    std::unordered_map<wchar_t, int> others;

    // The advance of a character of the basic plane in this font, selected into dc.
    int Advance(HDC dc, wchar_t character);
};

// The cached GDI font for the GDI+ font as the graphics draws it; null when there is none.
// The graphics must not have handed out its DC. The cache keeps ownership.
GdiTextFont_ST* GetGdiTextFont(const Gdiplus::Font* font, Gdiplus::Graphics& graphics);
// Deletes every cached font.
void ClearGdiTextFontCache();
