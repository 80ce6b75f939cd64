/*
 * Holds the command of each one-stroke key in a flat array and the two-stroke sequences in a list,
 * and moves both to and from the settings file. The array has four neighbouring entries per key
 * code, one per modifier combination, while the file has one section per combination. Loading adds
 * to what the table already holds, so a caller that wants only the stored map calls Clear first.
 * An entry of 0 was never set; KEY_UNASSIGNED records a key stored without a command, and Lookup
 * reports both as 0.
 */
#include "editor/core/keys/KeyTable.h"

#include <algorithm>
#include <string>

#include "editor/core/executor/CommandIds.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"

namespace
{
// The key code comes before the modifiers here, the reverse of KeyStroke_ST, so the two cannot
// share an initializer.
struct DefaultKey
{
    uint8_t vk;
    uint8_t modifiers;
    int32_t command;
};

// The Shift variants of the movement keys carry the plain keys' commands: the view
// extends the selection while Shift is down.
const DefaultKey kDefaultKeys[] = {
    {'O', KEYMOD_CTRL, CMD_FILE_OPEN},
    {'S', KEYMOD_CTRL, CMD_FILE_SAVE},
    {'P', KEYMOD_CTRL, CMD_FILE_PRINT_PREVIEW},
    {'Z', KEYMOD_CTRL, CMD_EDIT_UNDO},
    {'Y', KEYMOD_CTRL, CMD_EDIT_REDO},
    {'X', KEYMOD_CTRL, CMD_EDIT_CUT},
    {'C', KEYMOD_CTRL, CMD_EDIT_COPY},
    {'V', KEYMOD_CTRL, CMD_EDIT_PASTE},
    {'A', KEYMOD_CTRL, CMD_EDIT_SELECT_ALL},
    {117, 0, CMD_EDIT_READ_ONLY},  // F6
    {'T', KEYMOD_CTRL, CMD_EDIT_TEXT_INPUT},
    {46, 0, CMD_EDIT_DELETE},
    {8, 0, CMD_EDIT_BACKSPACE},
    {45, 0, CMD_EDIT_TOGGLE_OVERWRITE},
    {'F', KEYMOD_CTRL, CMD_SEARCH},
    {114, KEYMOD_SHIFT, CMD_SEARCH_PREV},  // F3
    {114, 0, CMD_SEARCH_NEXT},
    {'N', KEYMOD_CTRL, CMD_MISMATCH_SEARCH},
    {115, KEYMOD_SHIFT, CMD_MISMATCH_PREV},  // F4
    {115, 0, CMD_MISMATCH_NEXT},
    {'G', KEYMOD_CTRL | KEYMOD_SHIFT, CMD_GREP},
    {'R', KEYMOD_CTRL, CMD_REPLACE},
    {36, KEYMOD_CTRL, CMD_MOVE_FILE_TOP},  // Home
    {36, KEYMOD_CTRL | KEYMOD_SHIFT, CMD_MOVE_FILE_TOP},
    {35, KEYMOD_CTRL, CMD_MOVE_FILE_END},  // End
    {35, KEYMOD_CTRL | KEYMOD_SHIFT, CMD_MOVE_FILE_END},
    {'G', KEYMOD_CTRL, CMD_MOVE_GOTO_ADDRESS},
    {33, 0, CMD_MOVE_PAGE_UP},
    {33, KEYMOD_SHIFT, CMD_MOVE_PAGE_UP},
    {34, 0, CMD_MOVE_PAGE_DOWN},
    {34, KEYMOD_SHIFT, CMD_MOVE_PAGE_DOWN},
    {36, 0, CMD_MOVE_LINE_START},
    {36, KEYMOD_SHIFT, CMD_MOVE_LINE_START},
    {35, 0, CMD_MOVE_LINE_END},
    {35, KEYMOD_SHIFT, CMD_MOVE_LINE_END},
    {'J', KEYMOD_CTRL, CMD_MOVE_GOTO_RELATIVE},
    {'W', KEYMOD_CTRL, CMD_WATCH_ADD},
    {114, KEYMOD_CTRL | KEYMOD_SHIFT, CMD_WATCH_PREV},
    {114, KEYMOD_CTRL, CMD_WATCH_NEXT},
};

// Indexed by the modifier bits: 0 none, 1 Ctrl, 2 Shift, 3 both. The order here and in
// kChordSections must follow KEYMOD_CTRL and KEYMOD_SHIFT, or keys load under the wrong modifiers.
const wchar_t* const kKeySections[4] = {L"KEY_NORMAL", L"KEY_CTRL", L"KEY_SHIFT", L"KEY_CTRL_SHIFT"};
const wchar_t* const kChordSections[4] = {L"KEY_NORMAL_CHORD", L"KEY_CTRL_CHORD", L"KEY_SHIFT_CHORD",
                                          L"KEY_CTRL_SHIFT_CHORD"};

// Splits a stored item at its first count - 1 commas; the last field runs to the end. Once
// a comma is missing, that field runs to the end and the fields after it take the whole
// item text, as the items were always read.
std::vector<std::wstring> ItemFields(const std::wstring& text, size_t count)
{
    // Prefilled with the whole text for fields that are never reached: "65,66" split into three
    // gives "65", "66" and "65,66".
    std::vector<std::wstring> fields(count, text);
    size_t start = 0;
    for (size_t i = 0; i < count; ++i)
    {
        size_t comma = i + 1 == count ? std::wstring::npos : text.find(L',', start);
        if (comma == std::wstring::npos)
        {
            fields[i] = text.substr(start);
            break;
        }
        fields[i] = text.substr(start, comma - start);
        start = comma + 1;
    }
    return fields;
}

uint8_t KeyCodeOf(const std::wstring& text)
{
    // Only the low byte counts, which keeps the array index in range: 321 becomes 65.
    return static_cast<uint8_t>(ParseDecimal(text) & 0xFF);
}

int32_t CommandOf(const std::wstring& text)
{
    return static_cast<int32_t>(static_cast<uint32_t>(ParseDecimal(text)));
}

// Replaces a list section's items by these texts, "count" last.
void WriteItems(const wchar_t* section, const std::vector<std::wstring>& items)
{
    // Only indexes below the new size are written; items left from a longer list lie beyond
    // "count", where loading does not look.
    for (size_t i = 0; i < items.size(); ++i)
        g_Inifile.WriteString(section, IniIndexedKey(L"item", static_cast<int>(i)).c_str(), items[i].c_str());
    g_Inifile.WriteInt(static_cast<int>(items.size()), section, L"count");
}

// The stored "count", never negative and never beyond what a section can hold.
int ItemCount(const wchar_t* section, int maxItems)
{
    int count = g_Inifile.GetInt(section, L"count", 0);
    return std::clamp(count, 0, maxItems);
}
}

int32_t KeyTable_ST::Lookup(KeyStroke_ST stroke) const
{
    int32_t value = command[Index(stroke)];
    return value == KEY_UNASSIGNED ? 0 : value;
}

void KeyTable_ST::Clear()
{
    std::fill(std::begin(command), std::end(command), 0);
    chords.clear();
}

void KeyTable_ST::ResetToDefaults()
{
    // This drops the chords too; the defaults contain none.
    Clear();
    for (const DefaultKey& key : kDefaultKeys)
        command[Index(KeyStroke_ST{key.modifiers, key.vk})] = key.command;
}

// An existing chord keeps its command when the same strokes are added again; changing it takes
// RemoveChord first.
bool KeyTable_ST::AddChord(KeyStroke_ST first, KeyStroke_ST second, int32_t commandId)
{
    if (FindChord(first, second))
        return false;
    chords.push_back(KeyChord_ST{first, second, commandId});
    return true;
}

bool KeyTable_ST::RemoveChord(KeyStroke_ST first, KeyStroke_ST second)
{
    // The command is a filler, as SameStrokes compares the strokes alone.
    KeyChord_ST wanted{first, second, 0};
    auto found = std::find_if(chords.begin(), chords.end(),
                              [&](const KeyChord_ST& chord) { return chord.SameStrokes(wanted); });
    if (found == chords.end())
        return false;
    chords.erase(found);
    return true;
}

bool KeyTable_ST::StartsChord(KeyStroke_ST first) const
{
    return std::any_of(chords.begin(), chords.end(), [&](const KeyChord_ST& chord) { return chord.first == first; });
}

// The pointer goes into chords and is good only until a chord is added or removed.
const KeyChord_ST* KeyTable_ST::FindChord(KeyStroke_ST first, KeyStroke_ST second) const
{
    for (const KeyChord_ST& chord : chords)
    {
        if (chord.first == first && chord.second == second)
            return &chord;
    }
    return nullptr;
}

// Assignability is checked first, so the letter case is reached with Shift alone; a plain letter
// is merely not assignable. A stroke that already has a one-stroke command still counts as free,
// because only chords are looked at.
int KeyTable_ST::ClassifyStroke(KeyStroke_ST stroke) const
{
    if (!IsAssignableKeyStroke(stroke))
        return stroke.modifiers == KEYMOD_SHIFT && stroke.vk >= 'A' && stroke.vk <= 'Z' ? KEY_STROKE_SHIFT_LETTER
                                                                                          : KEY_STROKE_NOT_ASSIGNABLE;
    return StartsChord(stroke) ? KEY_STROKE_STARTS_CHORD : KEY_STROKE_FREE;
}

void KeyTable_ST::LoadKeySection(int modifiers, const wchar_t* section)
{
    int count = ItemCount(section, KEY_SECTION_MAX_ITEMS);
    for (int i = 0; i < count; ++i)
    {
        // A gap in the numbering does not stop the loop; it reads as key 0 without a command.
        std::wstring text = g_Inifile.GetString(section, IniIndexedKey(L"item", i).c_str(), L"0,0");
        std::vector<std::wstring> fields = ItemFields(text, 2);
        KeyStroke_ST stroke{static_cast<uint8_t>(modifiers & 3), KeyCodeOf(fields[0])};
        int32_t commandId = CommandOf(fields[1]);
        // A stored 0 has to stay distinct from an entry never set, or the next save would drop the
        // item. "65,0" in the Ctrl section puts KEY_UNASSIGNED at 65 * 4 + 1 = 261. When a key is
        // listed twice, the later item wins.
        command[Index(stroke)] = commandId == 0 ? KEY_UNASSIGNED : commandId;
    }
}

void KeyTable_ST::SaveKeySection(int modifiers, const wchar_t* section) const
{
    std::vector<std::wstring> items;
    for (int vk = 0; vk < 256; ++vk)
    {
        int32_t value = command[vk * 4 + (modifiers & 3)];
        // Writes KEY_UNASSIGNED back as 0, the form LoadKeySection turns into the marker again.
        if (value != 0)
            items.push_back(std::to_wstring(vk) + L"," + std::to_wstring(value == KEY_UNASSIGNED ? 0 : value));
    }
    WriteItems(section, items);
}

void KeyTable_ST::LoadKeySections()
{
    for (int modifiers = 0; modifiers < 4; ++modifiers)
        LoadKeySection(modifiers, KeySectionName(modifiers));
}

void KeyTable_ST::SaveKeySections() const
{
    for (int modifiers = 0; modifiers < 4; ++modifiers)
        SaveKeySection(modifiers, KeySectionName(modifiers));
    // KeyAssignModel_ST::LoadFromIni takes a missing "Init" as no key map, so without this line
    // the saved sections would be ignored there.
    g_Inifile.WriteInt(1, KeySectionName(0), L"Init");
}

void KeyTable_ST::LoadChordSection(int modifiers, const wchar_t* section)
{
    int count = ItemCount(section, KEY_CHORD_SECTION_MAX_ITEMS);
    for (int i = 0; i < count; ++i)
    {
        std::wstring text = g_Inifile.GetString(section, IniIndexedKey(L"item", i).c_str(), L"0,0,0");
        std::vector<std::wstring> fields = ItemFields(text, 3);
        // AddChord refuses repeated strokes, so here the first of two equal items wins, unlike in
        // LoadKeySection.
        AddChord(KeyStroke_ST{static_cast<uint8_t>(modifiers & 3), KeyCodeOf(fields[0])},
                 KeyStroke_ST{0, KeyCodeOf(fields[1])}, CommandOf(fields[2]));
    }
}

void KeyTable_ST::SaveChordSection(int modifiers, const wchar_t* section) const
{
    std::vector<std::wstring> items;
    for (const KeyChord_ST& chord : chords)
    {
        // Each section takes only the chords whose first stroke has its modifiers. Their order is
        // kept within a section, but loading brings them back section by section, so the order
        // between different modifiers can change.
        if (chord.first.modifiers == (modifiers & 3))
            items.push_back(std::to_wstring(chord.first.vk) + L"," + std::to_wstring(chord.second.vk) + L"," +
                            std::to_wstring(chord.command));
    }
    WriteItems(section, items);
}

void KeyTable_ST::LoadChordSections()
{
    for (int modifiers = 0; modifiers < 4; ++modifiers)
        LoadChordSection(modifiers, ChordSectionName(modifiers));
}

const wchar_t* KeyTable_ST::KeySectionName(int modifiers)
{
    // The mask keeps the index within the four names.
    return kKeySections[modifiers & 3];
}

const wchar_t* KeyTable_ST::ChordSectionName(int modifiers)
{
    return kChordSections[modifiers & 3];
}
