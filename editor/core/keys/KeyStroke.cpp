/*
 * Decides which strokes may carry a command and turns strokes into text. KeyName is the common
 * base: KeyStrokeName puts the modifiers before it, KeyChordName joins two such names, and
 * KeyMenuName tries its punctuation codes first and falls back to it.
 */
#include "editor/core/keys/KeyStroke.h"

namespace
{
bool IsLetter(int vk)
{
    return vk >= 'A' && vk <= 'Z';
}

bool IsFunctionKey(int vk)
{
    return vk >= 112 && vk <= 123;
}

// Names of the keys whose code is no printable character; any other key is named by the
// character of its code (letters by their capital, digits by themselves).
std::wstring KeyName(int vk)
{
    switch (vk)
    {
    case 0:
        return std::wstring();
    case 8:
        return L"BackSpace";
    case 33:
        return L"PageUp";
    case 34:
        return L"PageDown";
    case 35:
        return L"End";
    case 36:
        return L"Home";
    case 45:
        return L"Insert";
    case 46:
        return L"Delete";
    default:
        // F1 is code 112, so 114 gives 114 - 111 = 3, "F3".
        if (IsFunctionKey(vk))
            return L"F" + std::to_wstring(vk - 111);
        return std::wstring(1, static_cast<wchar_t>(vk));
    }
}
}

bool IsAssignableKeyStroke(KeyStroke_ST stroke)
{
    // Ctrl is tested before Shift, so Ctrl+Shift+A is assignable while Shift+A is not.
    if (stroke.modifiers & KEYMOD_CTRL)
        return true;
    if (stroke.modifiers & KEYMOD_SHIFT)
        return !IsLetter(stroke.vk);
    switch (stroke.vk)
    {
    case 8:   // Backspace
    case 33:  // PageUp
    case 34:  // PageDown
    case 35:  // End
    case 36:  // Home
    case 45:  // Insert
    case 46:  // Delete
        return true;
    default:
        return IsFunctionKey(stroke.vk);
    }
}

bool IsModifierKey(int vk)
{
    return (vk >= 16 && vk <= 18) || vk == 91 || vk == 92 || (vk >= 160 && vk <= 165);
}

std::wstring KeyStrokeName(KeyStroke_ST stroke)
{
    std::wstring name;
    if (stroke.modifiers & KEYMOD_CTRL)
        name += L"Ctrl + ";
    if (stroke.modifiers & KEYMOD_SHIFT)
        name += L"SHIFT + ";
    return name + KeyName(stroke.vk);
}

std::wstring KeyMenuName(int vk)
{
    // These codes are not the characters they type: KeyName would turn 188 into the character with
    // that code, "¼", instead of "<".
    switch (vk)
    {
    case 188:
        return L"<";
    case 190:
        return L">";
    case 192:
        return L"@";
    case 219:
        return L"[";
    case 220:
        return L"\\";
    case 221:
        return L"]";
    case 222:
        return L"^";
    case 226:
        return L"_";
    default:
        return KeyName(vk);
    }
}

std::wstring KeyChordName(KeyStroke_ST first, KeyStroke_ST second)
{
    return KeyStrokeName(first) + L" + " + KeyStrokeName(second);
}
