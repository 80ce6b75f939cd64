/*
 * Wraps the window messages for combo box selection and button check state, so that pages work
 * with plain numbers and flags. The state helpers accept a null control: setters do nothing and
 * readers return the fallback or false.
 */
#include "editor/options/pages/PageControls.h"

ComboBox_CL* AddDropDownList(ControlFactory_CL& factory, HWND parent, int columns, int rows, int x, int y)
{
    return factory.ControlAs<ComboBox_CL>(factory.AddComboBox(parent, columns, rows, CBS_DROPDOWNLIST, x, y));
}

void SelectEntry(const ComboBox_CL* combo, int value, int count, int fallback)
{
    if (!combo)
        return;
    // With a count of 3, value 2 is selected, while -1 and 3 give the fallback, which is not
    // checked itself.
    const int entry = value >= 0 && value < count ? value : fallback;
    SendMessageW(combo->Window(), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

int SelectedEntry(const ComboBox_CL* combo, int fallback)
{
    if (!combo)
        return fallback;
    const int selected = static_cast<int>(SendMessageW(combo->Window(), CB_GETCURSEL, 0, 0));
    return selected < 0 ? fallback : selected;
}

bool IsChecked(const ControlBase_CL* button)
{
    return button && SendMessageW(button->Window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(const ControlBase_CL* button, bool checked)
{
    if (button)
        SendMessageW(button->Window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
