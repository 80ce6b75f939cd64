#pragma once
// What the dump looks like: the role brushes of the colour style, the font face
// and the metrics measured from it, which the view's layout is built on.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>

// Brush roles, by index.
enum : int
{
    DUMP_BRUSH_ADDRESS_BACK = 0,   // address column and header background
    DUMP_BRUSH_DATA_BACK = 1,      // data background
    DUMP_BRUSH_SELECTION_BACK = 2,
    DUMP_BRUSH_DIFFERS_BACK = 3,   // compare difference background
    DUMP_BRUSH_CARET = 4,          // caret, pending-digit cell
    DUMP_BRUSH_UNUSED = 5,
    DUMP_BRUSH_TEXT = 6,           // text, header line
    DUMP_BRUSH_SELECTED_TEXT = 7,
    DUMP_BRUSH_MARK_TEXT = 8,      // text on a watch mark
    DUMP_BRUSH_HEADER_HIGHLIGHT = 9,
    DUMP_BRUSH_COUNT = 10
};

constexpr int32_t DUMP_COLOR_STYLE_COUNT = 3;  // light grey, white, blue

struct DumpStyle_ST
{
    DumpStyle_ST();
    ~DumpStyle_ST();
    // A copy takes colours, face and metrics; it makes its own brushes and font.
    DumpStyle_ST(const DumpStyle_ST& other);
    DumpStyle_ST& operator=(const DumpStyle_ST& other);

    // Stores the index and sets the ten brush colours from the style's row; an
    // index outside 0-2 changes nothing.
    void SetColorStyle(int32_t index);
    void SetFontFace(const std::wstring& face, int32_t weight, int32_t italic);
    // Measures the metrics of the face at size points and drops the cached font.
    void MeasureFont(float points);
    // Re-creates the cached drawing font at the measured line height.
    void CreateFont();
    // Pixel width of text in the dump font (length -1: up to the terminator); 0
    // without text or font.
    int32_t MeasureText(const wchar_t* text, int32_t length);
    // Width of the address digits: 16 when the size needs more than 32 bits, else 8.
    int32_t MeasureAddressWidth(int64_t documentSize);

    // The brush of a role, made on first use: GDI+ must be running by then, which it
    // is not while a static style is constructed.
    Gdiplus::SolidBrush* GetBrush(int index);
    Gdiplus::ARGB GetBrushColor(int index) const { return brushColors[index]; }
    // The font the metrics are measured with: the face (or the generic sans-serif
    // family when it is not installed) at points, bold from weight 600.
    std::unique_ptr<Gdiplus::Font> CreateMeasuringFont(float points) const;

    Gdiplus::ARGB brushColors[DUMP_BRUSH_COUNT];
    std::unique_ptr<Gdiplus::SolidBrush> brushes[DUMP_BRUSH_COUNT];
    std::unique_ptr<Gdiplus::Font> font;  // cached drawing font, may be null
    int32_t charWidth = 0;     // widest hexadecimal digit + 2
    int32_t lineHeight = 0;    // tallest digit; header height and row step
    int32_t hexCellWidth = 0;  // one byte's cell
    int32_t rowPitch = 0;      // height of a hexadecimal cell
    int32_t caretVisible = 1;
    std::wstring fontFace;
    int32_t fontWeight = FW_NORMAL;
    int32_t italic = 0;
    int32_t direct2D = 0;      // measuring then uses DirectWrite
    int32_t colorStyle = 0;
};
