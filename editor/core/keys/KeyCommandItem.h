#pragma once
// One command a user can bind to a key and put on the toolbar: its label, menu accelerator
// suffix, toolbar image and the one-stroke key it is bound to at the moment.
#include <cstdint>
#include <string>

struct KeyCommandItem_ST
{
    KeyCommandItem_ST(const std::wstring& label, int32_t command, int32_t imageIndex, const std::wstring& suffix,
                      int32_t keyCode, int32_t modifiers);

    // "上書き保存(&S)\tCtrl+S": label and suffix, then a tab and the key when there is one
    // (Shift before Ctrl, no blanks around "+").
    std::wstring GetMenuText() const;
    bool HasKey() const { return keyCode != 0 || modifiers != 0; }

    int32_t groupIndex = -1;
    std::wstring menuText;  // the last text given to a menu; kept so that it stays valid
    std::wstring label;
    int32_t command = 0;
    int32_t imageIndex = 0;  // into the main toolbar's image list; 0 is the cut image
    std::wstring suffix;     // "(&N)", "(&V)..." or empty
    int32_t keyCode = 0;
    int32_t modifiers = 0;  // KEYMOD_CTRL | KEYMOD_SHIFT
};
