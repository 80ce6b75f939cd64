/*
 * Creates a radio button sized from its label, with null treated as empty.
 */
#include "library/controls/RadioButton.h"

HWND RadioButton_CL::Create(HWND parent, const wchar_t* text, int x, int y, bool startsGroup)
{
    m_startsGroup = startsGroup ? 1 : 0;
    // The two styles differ only in WS_GROUP (0x00020000).
    DWORD style = startsGroup ? 0x56030009 : 0x56010009;
    const wchar_t* label = text ? text : L"";
    // The full-width W stands in for the mark's room.
    int width = GetTextWidth(label) + GetTextWidth(L"\xFF37") + (label[0] ? GetTextWidth(L"W") : 0);
    int height = GetTextHeight(L"\xFF37") + 2;
    return CreateControlWindow(parent, 0, L"Button", label, style, x, y, width, height);
}
