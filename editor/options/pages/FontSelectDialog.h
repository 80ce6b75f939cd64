#pragma once
// The system's font dialog as the display page runs it: screen fonts from 8 to 72 points,
// no vertical fonts, starting from the given font. Holds the font the user chose.
#include <windows.h>

#include <string>

class FontSelectDialog_CL
{
public:
    FontSelectDialog_CL() = default;
    virtual ~FontSelectDialog_CL() = default;

    // Shows the dialog owned by owner; true when the user confirmed a font. The starting
    // font's size is in points, converted for the owner's screen.
    bool Run(HWND owner, const std::wstring& family, int size, int weight, int italic);

    std::wstring family;
    int size = 12;  // points; a size given in tenths is cut to whole points
    int weight = 0;
    int italic = 0;
};
