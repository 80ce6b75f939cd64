#pragma once
// Dialogs size and place their controls in multiples of one layout unit: the extent
// of the full-width letter "Ｗ" in the font the dialog or window draws with. These helpers
// measure it and texts.
#include <windows.h>

struct ClientLayout_ST
{
    RECT rect;       // client rectangle
    int width;       // rect width
    int height;      // rect height
    int unitWidth;   // width of "Ｗ" in the window's font
    int unitHeight;  // height of "Ｗ" in the window's font
};

// Extent of a text drawn on the screen's device context with the given font selected
// (null: the font that context has by default). Multi-line texts give their block.
SIZE MeasureScreenText(const wchar_t* text, HFONT font);

// The layout unit of a window that draws with the font: MeasureScreenText("Ｗ", font).
SIZE MeasureLayoutUnit(HFONT font);

// Fills the record from a client rectangle and the layout unit of the font.
void FillClientLayout(const RECT& client, HFONT font, ClientLayout_ST* layout);

// A control's place in its parent's client area.
struct LayoutBox_ST
{
    int x, y, width, height;
};

// A band of the given number of unit heights along the client's bottom, half a unit in from
// the sides and the bottom.
LayoutBox_ST BottomBandBox(const ClientLayout_ST& layout, int unitHeights);
// The box above such a band: from the top, half a unit in from the sides, ending a unit
// height above the band.
LayoutBox_ST BoxAboveBand(const ClientLayout_ST& layout, const LayoutBox_ST& band);
// The window's rectangle in its parent's client coordinates (on the screen for a top-level
// window); empty for no window.
RECT WindowRectInParent(HWND window);
// Moves and sizes a child window for a layout, and with repaint draws it anew at its new place
// (without, its owner draws it). Nothing happens when it is already there.
void PlaceWindow(HWND window, int x, int y, int width, int height, bool repaint = true);
// PlaceWindow to the box.
void MoveToBox(HWND window, const LayoutBox_ST& box, bool repaint);
