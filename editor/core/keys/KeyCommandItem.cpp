/*
 * Composes an item's menu caption from its label, suffix and current one-stroke key.
 */
#include "editor/core/keys/KeyCommandItem.h"

#include "editor/core/keys/KeyStroke.h"

KeyCommandItem_ST::KeyCommandItem_ST(const std::wstring& label, int32_t command, int32_t imageIndex,
                                     const std::wstring& suffix, int32_t keyCode, int32_t modifiers)
    : label(label), command(command), imageIndex(imageIndex), suffix(suffix), keyCode(keyCode), modifiers(modifiers)
{
}

std::wstring KeyCommandItem_ST::GetMenuText() const
{
    std::wstring text = label + suffix;
    if (!HasKey())
        return text;
    // In a Windows menu the text after the tab is set in the shortcut column, so an item without a
    // key must not get one.
    text += L'\t';
    if (modifiers & KEYMOD_SHIFT)
        text += L"Shift+";
    if (modifiers & KEYMOD_CTRL)
        text += L"Ctrl+";
    return text + KeyMenuName(keyCode);
}
