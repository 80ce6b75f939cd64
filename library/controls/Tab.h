#pragma once
// A tab control ("SysTabControl32").
#include "library/controls/ControlBase.h"

class Tab_CL : public ControlBase_CL
{
public:
    Tab_CL() : ControlBase_CL(KIND_TAB) {}

    // Inserts a tab at the index (-1: at the end); returns its index or -1.
    int InsertItem(const wchar_t* text, int image, int index, LPARAM itemData);
};
