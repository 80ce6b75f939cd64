#pragma once
// An auto radio button; the first of a group carries WS_GROUP.
#include "library/controls/ControlBase.h"

class RadioButton_CL : public ControlBase_CL
{
public:
    RadioButton_CL() : ControlBase_CL(KIND_RADIOBUTTON), m_startsGroup(0) {}

    // Sized to the text plus room for the button mark.
    HWND Create(HWND parent, const wchar_t* text, int x, int y, bool startsGroup);
    bool StartsGroup() const { return m_startsGroup != 0; }

private:
    BYTE m_startsGroup;
};
