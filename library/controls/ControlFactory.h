#pragma once
// Creates, numbers, sizes and arranges a window's child controls, and owns their objects.
// Owners find a control again by the index an Add call returned, and recognise its
// notifications by comparing the control identifier with the object's Id().
#include <windows.h>

#include <vector>

#include "library/controls/ControlBase.h"

const UINT IDC_FACTORY_FIRST = 0x1100;
const UINT IDC_PAIR_OK = 0x1000;
const UINT IDC_PAIR_CANCEL = 0x1002;

class ControlFactory_CL
{
public:
    // AddEdit style giving a multi-line box with a vertical scroll bar that takes Enter.
    static constexpr DWORD EDIT_STYLE_MULTILINE = static_cast<DWORD>(-1);
    // What AddButton adds to its text's extent, in width and in height.
    static constexpr int BUTTON_TEXT_MARGIN = 8;

    ControlFactory_CL();
    ControlFactory_CL(const ControlFactory_CL&) = delete;
    ControlFactory_CL& operator=(const ControlFactory_CL&) = delete;
    // Deletes every control object; their windows go with their parent.
    virtual ~ControlFactory_CL();

    // Each Add returns the new control's index in the list.
    int AddStatic(HWND parent, const wchar_t* text, int x, int y);
    int AddButton(HWND parent, const wchar_t* text, int x, int y);
    int AddCheckBox(HWND parent, const wchar_t* text, int x, int y, bool checked);
    int AddRadioButton(HWND parent, const wchar_t* text, int x, int y, bool startsGroup);
    // Style EDIT_STYLE_MULTILINE, or edit styles added to a single-line box with a tab stop.
    int AddEdit(HWND parent, int columns, int rows, DWORD style, int x, int y);
    // Style 0 for a drop-down with an edit box, or combo box styles to add.
    int AddComboBox(HWND parent, int columns, int rows, DWORD style, int x, int y);
    int AddListView(HWND parent, int width, int height, DWORD style, int x, int y);
    // The style argument is not used: a group box has one style.
    int AddGroupBox(HWND parent, const wchar_t* text, int width, int height, DWORD style, int x, int y);
    int AddTrackBar(HWND parent, int width, int height, DWORD style, int x, int y);
    // A progress bar ("msctls_progress32") of the given size; the progress dialog's.
    int AddProgressBar(HWND parent, int width, int height, int x, int y);

    // Two push buttons (IDC_PAIR_OK, IDC_PAIR_CANCEL) at the bottom right of the parent;
    // returns the first one's index.
    int AddButtonPair(HWND parent, const wchar_t* firstText, const wchar_t* secondText);
    // Puts control index + 1 4 pixels inside the parent's bottom-right client corner and
    // control index 4 pixels to its left.
    void AlignPairBottomRight(HWND parent, int index);
    // Stacks the listed controls (the list ends with -1) from y down, 4 pixels apart, at x
    // (-1: each keeps its x). A static text of one ideographic space is a hidden half gap.
    void StackVertically(const int* indexes, int x, int y, int ignored = 0);

    // The control at an index, or null.
    ControlBase_CL* Control(int index) const;
    // The control at an index as the given class, or null when it is not one.
    template <class T>
    T* ControlAs(int index) const
    {
        return dynamic_cast<T*>(Control(index));
    }
    int Count() const { return static_cast<int>(m_controls.size()); }

private:
    // Gives the object the next identifier and reserves its place in the list.
    void Number(ControlBase_CL* control);
    int Append(ControlBase_CL* control);

    std::vector<ControlBase_CL*> m_controls;
    UINT m_nextId;
};
