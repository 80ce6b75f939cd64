/*
 * Edits a private copy of the key map: Load takes it from the model, the add, remove and assign
 * methods change only the copy, and SaveTo writes it back. A one-stroke slot holds 0 for a key
 * that is not listed, KEY_UNASSIGNED for a listed key without a function, or a command. A sequence
 * is listed by being in the chord list, so it holds plain 0 when it has no function. Entries shows
 * both forms of "no function" as command 0.
 */
#include "editor/options/pages/KeyPageTable.h"

void KeyPageTable_CL::Load(const KeyAssignModel_ST& model)
{
    m_table = model.GetConverter().Table();
    m_groups = model.groups;
}

std::vector<KeyPageEntry_ST> KeyPageTable_CL::Entries() const
{
    std::vector<KeyPageEntry_ST> entries;
    for (int modifiers = 0; modifiers < 4; ++modifiers)
    {
        for (int vk = 0; vk < 256; ++vk)
        {
            KeyStroke_ST stroke{static_cast<uint8_t>(modifiers), static_cast<uint8_t>(vk)};
            int32_t command = m_table.command[KeyTable_ST::Index(stroke)];
            if (command == 0)
                continue;
            KeyPageEntry_ST entry;
            entry.kind = KEY_ENTRY_ONE_STROKE;
            entry.first = stroke;
            entry.command = command == KEY_UNASSIGNED ? 0 : command;
            entries.push_back(entry);
        }
    }
    for (const KeyChord_ST& chord : m_table.chords)
    {
        KeyPageEntry_ST entry;
        entry.kind = KEY_ENTRY_TWO_STROKE;
        entry.first = chord.first;
        entry.second = chord.second;
        entry.command = chord.command;
        entries.push_back(entry);
    }
    return entries;
}

// The slot is tested before the stroke is classified, so a key already listed, even one without a
// function, comes back as KEY_ADD_EXISTS.
KeyAddResult KeyPageTable_CL::AddOneStroke(KeyStroke_ST stroke)
{
    if (m_table.command[KeyTable_ST::Index(stroke)] != 0)
        return KEY_ADD_EXISTS;
    switch (m_table.ClassifyStroke(stroke))
    {
    case KEY_STROKE_STARTS_CHORD:
        return KEY_ADD_REFUSED_STARTS_CHORD;
    case KEY_STROKE_FREE:
        // Listed without a function until the user chooses one.
        m_table.command[KeyTable_ST::Index(stroke)] = KEY_UNASSIGNED;
        return KEY_ADD_ADDED;
    default:
        return KEY_ADD_NOT_ASSIGNABLE;
    }
}

KeyAddResult KeyPageTable_CL::AddTwoStroke(KeyStroke_ST first, KeyStroke_ST second)
{
    // The second stroke is kept without modifiers, so Ctrl+K, Ctrl+C becomes Ctrl+K, C. This has
    // to come before FindChord, or the duplicate would be missed.
    second.modifiers = 0;
    if (m_table.FindChord(first, second))
        return KEY_ADD_EXISTS;
    if (!IsAssignableKeyStroke(first))
        return KEY_ADD_NOT_ASSIGNABLE;
    // A one-stroke key always wins over a sequence that starts with it, so such a sequence
    // could never run: also a key listed without a function blocks it.
    if (m_table.command[KeyTable_ST::Index(first)] != 0)
        return KEY_ADD_REFUSED_ONE_STROKE;
    m_table.AddChord(first, second, 0);
    return KEY_ADD_ADDED;
}

void KeyPageTable_CL::Remove(const KeyPageEntry_ST& entry)
{
    // Writing 0 takes a one-stroke key off the list; KEY_UNASSIGNED would keep its row.
    if (entry.kind == KEY_ENTRY_TWO_STROKE)
        m_table.RemoveChord(entry.first, entry.second);
    else
        m_table.command[KeyTable_ST::Index(entry.first)] = 0;
}

bool KeyPageTable_CL::Assign(const KeyPageEntry_ST& entry, int32_t command)
{
    // An entry resolves to a chord or to a slot, never both. A sequence that is no longer in the
    // list resolves to neither and returns false; a one-stroke entry always has a slot.
    KeyChord_ST* chord = nullptr;
    for (KeyChord_ST& candidate : m_table.chords)
    {
        if (entry.kind == KEY_ENTRY_TWO_STROKE && candidate.first == entry.first && candidate.second == entry.second)
            chord = &candidate;
    }
    int32_t* slot = entry.kind == KEY_ENTRY_ONE_STROKE ? &m_table.command[KeyTable_ST::Index(entry.first)] : nullptr;
    if (!chord && !slot)
        return false;
    // Both stored forms of "no function" count as 0, so assigning 0 to a key without a function
    // reports no change.
    int32_t current = chord ? chord->command : (*slot == KEY_UNASSIGNED ? 0 : *slot);
    if (current == command)
        return false;

    if (command != 0)
    {
        // The command leaves one other key, one-stroke keys first; that key stays listed.
        bool taken = false;
        // Plain keys are searched before modified ones, in the order of Entries. If F5 and Ctrl+A
        // both hold the command, F5 loses it and Ctrl+A keeps it.
        for (int modifiers = 0; modifiers < 4 && !taken; ++modifiers)
        {
            for (int vk = 0; vk < 256 && !taken; ++vk)
            {
                // Slots are counted as vk * 4 + modifiers: key code 65 with modifiers 1 is slot
                // 261. This must agree with KeyTable_ST::Index, because the address is compared
                // with slot.
                int32_t& other = m_table.command[vk * 4 + modifiers];
                if (other == command && &other != slot)
                {
                    other = KEY_UNASSIGNED;
                    taken = true;
                }
            }
        }
        for (KeyChord_ST& other : m_table.chords)
        {
            if (taken)
                break;
            if (other.command == command && &other != chord)
            {
                // Unlike in a one-stroke slot, 0 does not drop the row here.
                other.command = 0;
                taken = true;
            }
        }
    }

    if (chord)
        chord->command = command;
    else
        *slot = command == 0 ? KEY_UNASSIGNED : command;
    return true;
}

void KeyPageTable_CL::SaveTo(KeyAssignModel_ST* model) const
{
    if (!model)
        return;
    // The copy comes first because the save calls run on the model's own table. Sequences go into
    // four sections, one for each modifier value from 0 to 3.
    KeyTable_ST& target = model->GetConverter().Table();
    target = m_table;
    target.SaveKeySections();
    for (int modifiers = 0; modifiers < 4; ++modifiers)
        target.SaveChordSection(modifiers, KeyTable_ST::ChordSectionName(modifiers));
}

std::wstring CommandLabel(const KeyAssignModel_ST& model, int32_t command)
{
    if (command == 0)
        return std::wstring();
    const KeyCommandItem_ST* item = model.FindItem(command);
    return item ? item->label : std::wstring();
}

// Any refusal other than KEY_ADD_REFUSED_ONE_STROKE gets the second text, so call this only for
// the two refusals. The table must still hold the conflicting keys, since the message lists them
// from it.
std::wstring KeyRefusalText(KeyAddResult refusal, KeyStroke_ST stroke, const KeyTable_ST& table,
                            const KeyAssignModel_ST& model)
{
    const std::wstring name = KeyStrokeName(stroke);
    std::wstring text = L"登録できません。\r\n\r\n[!] " + name;
    if (refusal == KEY_ADD_REFUSED_ONE_STROKE)
    {
        text += L" は既に 1ストロークで登録されています\r\n\r\n";
        text += L"    キー: " + name + L"\r\n    機能: " + CommandLabel(model, table.Lookup(stroke)) +
                L"\r\n    種別: 1ストローク\r\n\r\n";
        text += L"2ストロークの 1 打目には使えません。\r\n";
        text += L"先に上記の割当を削除してください。";
        return text;
    }
    text += L" は 2ストロークの 1 打目です\r\n\r\n";
    text += L"    登録済み:\r\n";
    for (const KeyChord_ST& chord : table.chords)
    {
        if (chord.first == stroke)
            text += L"      " + KeyChordName(chord.first, chord.second) + L"  (" + CommandLabel(model, chord.command) +
                    L")\r\n";
    }
    text += L"\r\n1ストロークには使えません。\r\n";
    text += L"先に上記 2ストロークを削除してください。";
    return text;
}
