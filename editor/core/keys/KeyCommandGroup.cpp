/*
 * Keeps the items' groupIndex in step with their group's, whether they are added before or after
 * SetIndex assigns the group's position.
 */
#include "editor/core/keys/KeyCommandGroup.h"

KeyCommandGroup_ST::KeyCommandGroup_ST(const std::wstring& name, const std::wstring& suffix)
    : name(name), suffix(suffix)
{
}

void KeyCommandGroup_ST::AddItem(const KeyCommandItem_ST& item)
{
    items.push_back(item);
    items.back().groupIndex = groupIndex;
}

void KeyCommandGroup_ST::SetIndex(int32_t index)
{
    groupIndex = index;
    for (KeyCommandItem_ST& item : items)
        item.groupIndex = index;
}
