#pragma once
// A key stroke: a virtual-key code with the state of Ctrl and Shift (Alt and the Windows
// keys never take part), and the helpers that name strokes and say which may carry a command.
#include <cstdint>
#include <string>

constexpr uint8_t KEYMOD_CTRL = 1;
constexpr uint8_t KEYMOD_SHIFT = 2;

struct KeyStroke_ST
{
    uint8_t modifiers = 0;  // KEYMOD_CTRL | KEYMOD_SHIFT
    uint8_t vk = 0;

    bool operator==(const KeyStroke_ST& other) const { return modifiers == other.modifiers && vk == other.vk; }
    bool operator!=(const KeyStroke_ST& other) const { return !(*this == other); }
};
static_assert(sizeof(KeyStroke_ST) == 2, "a stroke is stored as two bytes");

// With Ctrl every key; with Shift alone every key but A-Z; plain only Backspace, PageUp,
// PageDown, End, Home, Insert, Delete and F1-F12. The rest stays with the view's own keys.
bool IsAssignableKeyStroke(KeyStroke_ST stroke);
// Shift, Ctrl, Alt (either side) and the Windows keys.
bool IsModifierKey(int vk);
// "Ctrl + SHIFT + F3": the key page's and the chord status's name of a stroke.
std::wstring KeyStrokeName(KeyStroke_ST stroke);
// "Ctrl + K + L".
std::wstring KeyChordName(KeyStroke_ST first, KeyStroke_ST second);
// The key's name in menu texts: as in KeyStrokeName, plus the punctuation keys of a
// Japanese keyboard ("<", ">", "@", "[", "\\", "]", "^", "_").
std::wstring KeyMenuName(int vk);
