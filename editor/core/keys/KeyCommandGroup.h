#pragma once
// One menu group of the key-assignment model ("ファイル" with "(&F)") and its items in
// menu order.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/keys/KeyCommandItem.h"

struct KeyCommandGroup_ST
{
    KeyCommandGroup_ST(const std::wstring& name, const std::wstring& suffix);

    // Appends a copy stamped with this group's index.
    void AddItem(const KeyCommandItem_ST& item);
    // Gives the group and all its items the index.
    void SetIndex(int32_t index);

    int32_t groupIndex = 0;
    std::wstring name;
    std::wstring suffix;
    std::vector<KeyCommandItem_ST> items;
};
