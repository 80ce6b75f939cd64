#pragma once
// The editor's commands that keys and the toolbar can carry, grouped as in the menus, with
// the master key map they are bound by; turns the key map into the texts of the menus.
// Display-free except UpdateMenuTexts, which writes into a menu.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editor/core/keys/KeyCommandConverter.h"
#include "editor/core/keys/KeyCommandGroup.h"

struct KeyAssignModel_ST
{
    // Stamps the group and its items with the next index and appends a copy.
    void AddGroup(const KeyCommandGroup_ST& group);
    // The first item with the command, groups and items in order; null when none has it.
    KeyCommandItem_ST* FindItem(int32_t command);
    const KeyCommandItem_ST* FindItem(int32_t command) const;
    KeyCommandConverter_CL& GetConverter() { return converter; }
    const KeyCommandConverter_CL& GetConverter() const { return converter; }
    void ClearItemKeys();
    // Gives every item the first key bound to its command (plain keys before Ctrl, Shift and
    // Ctrl+Shift; low key codes first) and maps each command to its last chord.
    void ApplyKeyTable(const KeyCommandConverter_CL& keys);
    // 1 when the settings file held a key map, now loaded and applied; 0 when it held none
    // (the model is left as it was).
    int LoadFromIni();
    // The item's menu text; a chord of its command hides its one-stroke key.
    std::wstring GetMenuText(const KeyCommandItem_ST& item) const;
    // Rewrites the texts of the menu's items and of the items of its direct submenus that
    // carry a command of the model; deeper submenus keep their texts.
    void UpdateMenuTexts(HMENU menu);
    void ClearGroups() { groups.clear(); }

    KeyCommandConverter_CL converter;  // the master key map
    std::vector<KeyCommandGroup_ST> groups;
    std::map<int32_t, KeyChord_ST> chordByCommand;  // the chord shown for a command
};
