/*
 * Turns the starting font into the LOGFONTW that ChooseFontW opens with, runs the dialog and
 * copies the answer into the object's members only after the user confirms. A cancel leaves the
 * members as they were.
 */
#include "editor/options/pages/FontSelectDialog.h"

#include <commdlg.h>

#include <cwchar>

namespace
{
constexpr int POINTS_MIN = 8;
constexpr int POINTS_MAX = 72;
}

bool FontSelectDialog_CL::Run(HWND owner, const std::wstring& startFamily, int startSize, int startWeight,
                              int startItalic)
{
    LOGFONTW font = {};
    HDC screen = GetDC(owner);
    font.lfHeight = MulDiv(startSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(owner, screen);
    font.lfWeight = startWeight;
    font.lfItalic = startItalic ? TRUE : FALSE;
    // The dialog takes at most 31 characters of a face name: a longer stored name is cut.
    wcsncpy(font.lfFaceName, startFamily.c_str(), LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name fills all 31 places.
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';

    CHOOSEFONTW choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_NOVERTFONTS;
    choose.nSizeMin = POINTS_MIN;
    choose.nSizeMax = POINTS_MAX;
    if (!ChooseFontW(&choose))
        return false;
    family = font.lfFaceName;
    // ChooseFontW reports tenths of a point: 110 becomes 11, and 105 becomes 10.
    size = choose.iPointSize / 10;
    weight = font.lfWeight;
    italic = font.lfItalic ? 1 : 0;
    return true;
}
