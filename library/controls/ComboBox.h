#pragma once
// A combo box with images ("ComboBoxEx32"), sized in columns and rows of the control's font.
#include "library/controls/ControlBase.h"

class ComboBox_CL : public ControlBase_CL
{
public:
    // Style 0 gives a drop-down with an edit box and both scroll bars.
    static constexpr DWORD STYLE_DEFAULT = 0x56310042;

    ComboBox_CL() : ControlBase_CL(KIND_COMBOBOX) {}

    // Width: columns × "W"; height (of the dropped-down list): rows × "M", and at most rows
    // items once it has items.
    virtual HWND Create(HWND parent, int columns, int rows, DWORD style, int x, int y);

    // Appends an item and fits the dropped-down list to the items; returns its index or -1.
    int AddItem(const wchar_t* text, int image);
    // The text of the edit part (the selected item's text for a drop-down list).
    std::wstring GetText() const;

private:
    // Sizes the dropped-down list to hold every item, up to the rows given at creation.
    void FitDropDownToItems();

    int m_dropRows = 0;
};
