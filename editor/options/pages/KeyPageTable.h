#pragma once
// The key page's working copy of the key map and the rules by which the page changes it:
// adding one-stroke keys and two-stroke sequences, removing them, moving a command to another
// key and the refusal texts. Display-free; the page only shows what this holds.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/keys/KeyAssignModel.h"
#include "editor/core/keys/KeyTable.h"

constexpr int32_t KEY_ENTRY_ONE_STROKE = 0;
constexpr int32_t KEY_ENTRY_TWO_STROKE = 1;

// One row of the key list.
struct KeyPageEntry_ST
{
    int32_t kind = KEY_ENTRY_ONE_STROKE;
    KeyStroke_ST first;
    KeyStroke_ST second;  // zero for a one-stroke key
    int32_t command = 0;  // 0: no function (also for a removed key, stored as -1)

    bool SameKey(const KeyPageEntry_ST& other) const
    {
        return kind == other.kind && first == other.first && second == other.second;
    }
};
static_assert(sizeof(KeyPageEntry_ST) == 12, "kind, two strokes and a command");

// What adding a key came to.
enum KeyAddResult
{
    KEY_ADD_ADDED,
    KEY_ADD_EXISTS,
    // The first stroke of a new sequence is a one-stroke key (refusal type 1).
    KEY_ADD_REFUSED_ONE_STROKE,
    // A new one-stroke key begins existing sequences (refusal type 2).
    KEY_ADD_REFUSED_STARTS_CHORD,
    // A stroke that may carry no command; the capture dialog never delivers one.
    KEY_ADD_NOT_ASSIGNABLE,
};

class KeyPageTable_CL
{
public:
    // Copies the model's key map and groups.
    void Load(const KeyAssignModel_ST& model);

    // One-stroke keys (every entry not 0; modifier bits 0 to 3, then key codes rising),
    // then the sequences in list order.
    std::vector<KeyPageEntry_ST> Entries() const;

    KeyAddResult AddOneStroke(KeyStroke_ST stroke);
    KeyAddResult AddTwoStroke(KeyStroke_ST first, KeyStroke_ST second);
    void Remove(const KeyPageEntry_ST& entry);
    // Gives the key the command; a command other than 0 is first taken from one other key
    // that has it. Returns false when the key already had the command.
    bool Assign(const KeyPageEntry_ST& entry, int32_t command);
    void ResetToDefaults() { m_table.ResetToDefaults(); }

    // The working map into the model's key map and the key sections of the settings file.
    void SaveTo(KeyAssignModel_ST* model) const;

    const KeyTable_ST& Table() const { return m_table; }
    const std::vector<KeyCommandGroup_ST>& Groups() const { return m_groups; }

private:
    KeyTable_ST m_table;
    std::vector<KeyCommandGroup_ST> m_groups;
};

// The label of the command's item, empty for 0 or a command that no item has.
std::wstring CommandLabel(const KeyAssignModel_ST& model, int32_t command);
// The message that refuses a stroke: type 1 (KEY_ADD_REFUSED_ONE_STROKE) or type 2
// (KEY_ADD_REFUSED_STARTS_CHORD).
std::wstring KeyRefusalText(KeyAddResult refusal, KeyStroke_ST stroke, const KeyTable_ST& table,
                            const KeyAssignModel_ST& model);
