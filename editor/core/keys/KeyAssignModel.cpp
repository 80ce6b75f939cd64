/*
 * Carries a key table onto the command items and from there into menu captions. LoadFromIni fills
 * the converter's own table and hands it to ApplyKeyTable, which resets the items' keys and
 * rebuilds chordByCommand; GetMenuText then reads both. UpdateMenuTexts writes only what they hold
 * at that moment, so a menu shows a new key map once it is called after ApplyKeyTable.
 */
#include "editor/core/keys/KeyAssignModel.h"

#include "library/settings/Inifile.h"

namespace
{
constexpr int MENU_TEXT_CHARS = 260;

// Rewrites one menu item when it carries text and a command of the model; returns the
// item's submenu, if any.
HMENU RewriteItemText(KeyAssignModel_ST& model, HMENU menu, int position)
{
    wchar_t buffer[MENU_TEXT_CHARS] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
    info.dwTypeData = buffer;
    // On input cch is the buffer's capacity; the call returns the text's length in it, so 0 below
    // means an item without text.
    info.cch = MENU_TEXT_CHARS;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
        return nullptr;
    // A popup's identifier is no command, whatever number it happens to hold.
    if (info.hSubMenu || info.cch == 0 || (info.fType & MFT_SEPARATOR))
        return info.hSubMenu;
    KeyCommandItem_ST* item = model.FindItem(static_cast<int32_t>(info.wID));
    if (!item)
        return nullptr;
    item->menuText = model.GetMenuText(*item);
    MENUITEMINFOW text = {};
    text.cbSize = sizeof(text);
    // MIIM_STRING alone leaves the item's identifier, state and type untouched.
    text.fMask = MIIM_STRING;
    text.dwTypeData = &item->menuText[0];
    SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &text);
    return nullptr;
}
}

void KeyAssignModel_ST::AddGroup(const KeyCommandGroup_ST& group)
{
    groups.push_back(group);
    // The stored copy is stamped, not the caller's group; the index is its position in groups and
    // starts at 0 again after ClearGroups.
    groups.back().SetIndex(static_cast<int32_t>(groups.size() - 1));
}

KeyCommandItem_ST* KeyAssignModel_ST::FindItem(int32_t command)
{
    return const_cast<KeyCommandItem_ST*>(static_cast<const KeyAssignModel_ST*>(this)->FindItem(command));
}

// The pointer leads into the groups' vectors, so a later AddGroup or ClearGroups can leave it
// dangling.
const KeyCommandItem_ST* KeyAssignModel_ST::FindItem(int32_t command) const
{
    for (const KeyCommandGroup_ST& group : groups)
    {
        for (const KeyCommandItem_ST& item : group.items)
        {
            if (item.command == command)
                return &item;
        }
    }
    return nullptr;
}

void KeyAssignModel_ST::ClearItemKeys()
{
    for (KeyCommandGroup_ST& group : groups)
    {
        for (KeyCommandItem_ST& item : group.items)
        {
            item.keyCode = 0;
            item.modifiers = 0;
        }
    }
}

// Reads keys without storing it: a map other than the converter's shows in the items and menus but
// does not become the converter's map.
void KeyAssignModel_ST::ApplyKeyTable(const KeyCommandConverter_CL& keys)
{
    ClearItemKeys();
    chordByCommand.clear();
    const KeyTable_ST& table = keys.Table();
    // Modifiers form the outer loop so that plain keys win: a command on Ctrl+A (65) and on F3
    // (114) shows F3, although 65 is the lower code.
    for (int modifiers = 0; modifiers < 4; ++modifiers)
    {
        for (int vk = 0; vk < 256; ++vk)
        {
            int32_t command = table.command[vk * 4 + modifiers];
            if (command == 0 || command == KEY_UNASSIGNED)
                continue;
            for (KeyCommandGroup_ST& group : groups)
            {
                for (KeyCommandItem_ST& item : group.items)
                {
                    // A keyCode of 0 means no key yet, so later bindings do not displace the
                    // first.
                    if (item.command == command && item.keyCode == 0)
                    {
                        item.keyCode = vk;
                        item.modifiers = modifiers;
                    }
                }
            }
        }
    }
    for (const KeyChord_ST& chord : table.chords)
    {
        if (chord.command != 0)
            chordByCommand[chord.command] = chord;
    }
}

// A stored "count" of 0 still passes, since only an absent or empty text is refused: a saved map
// without plain keys is a map.
int KeyAssignModel_ST::LoadFromIni()
{
    const wchar_t* section = KeyTable_ST::KeySectionName(0);
    if (g_Inifile.GetInt(section, L"Init", -1) == -1)
        return 0;
    // "Init" without any key section is no key map either.
    if (g_Inifile.GetString(section, L"count", L"").empty())
        return 0;
    ClearItemKeys();
    KeyTable_ST& table = converter.Table();
    // Loading only sets the listed keys and adds chords, so entries of the previous map would
    // survive without this.
    table.Clear();
    table.LoadKeySections();
    table.LoadChordSections();
    ApplyKeyTable(converter);
    return 1;
}

std::wstring KeyAssignModel_ST::GetMenuText(const KeyCommandItem_ST& item) const
{
    auto chord = chordByCommand.find(item.command);
    if (chord == chordByCommand.end())
        return item.GetMenuText();
    return item.label + item.suffix + L'\t' + KeyChordName(chord->second.first, chord->second.second);
}

void KeyAssignModel_ST::UpdateMenuTexts(HMENU menu)
{
    // A failed count is -1, which skips the loop.
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        HMENU submenu = RewriteItemText(*this, menu, position);
        if (!submenu)
            continue;
        int subCount = GetMenuItemCount(submenu);
        for (int subPosition = 0; subPosition < subCount; ++subPosition)
            RewriteItemText(*this, submenu, subPosition);
    }
}
