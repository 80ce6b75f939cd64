// The one-stroke table and the chord list: indexes, the built-in keys, which strokes may
// carry a command, and the names the key page and the chord status show.
#include <gtest/gtest.h>

#include <set>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyTable.h"

namespace
{
// Exercises KeyTable_ST in memory, without a settings file. Index turns a stroke, a modifier mask
// plus a key code, into a slot of the command array, and Lookup reads that slot back, with 0 for
// no command. Chords live in a separate ordered list shared by AddChord, FindChord and
// RemoveChord; ClassifyStroke consults it after checking assignability.
constexpr uint8_t CTRL = KEYMOD_CTRL;
constexpr uint8_t SHIFT = KEYMOD_SHIFT;
constexpr uint8_t BOTH = KEYMOD_CTRL | KEYMOD_SHIFT;
constexpr uint8_t VK_F3_KEY = 114;

// Modifiers come first; both arguments are uint8_t, so swapped ones still compile and name a
// different stroke.
KeyStroke_ST Stroke(uint8_t modifiers, uint8_t vk)
{
    return KeyStroke_ST{modifiers, vk};
}
}

TEST(KeyTable, EntriesAreIndexedByKeyCodeAndModifiersAndEmptiedEntriesGiveNoCommand)
{
    KeyTable_ST table;
    EXPECT_EQ(0, KeyTable_ST::Index(Stroke(0, 0)));
    // The key code sits above two modifier bits: 65 * 4 + 3 = 263, and 255 * 4 + 3 = 1023 is the
    // largest index.
    EXPECT_EQ(65 * 4 + 3, KeyTable_ST::Index(Stroke(BOTH, 'A')));
    EXPECT_EQ(1023, KeyTable_ST::Index(Stroke(BOTH, 255)));
    // The search dialogs form the same index by hand.
    EXPECT_EQ((('K' << 2) | 2 | 1) & 0x3FF, KeyTable_ST::Index(Stroke(BOTH, 'K')));

    table.command[KeyTable_ST::Index(Stroke(CTRL, 'K'))] = CMD_GREP;
    // KEY_UNASSIGNED is a nonzero marker for an emptied slot; Lookup hides it and gives 0, as for
    // a slot that was never set.
    table.command[KeyTable_ST::Index(Stroke(SHIFT, 'K'))] = KEY_UNASSIGNED;
    EXPECT_EQ(CMD_GREP, table.Lookup(Stroke(CTRL, 'K')));
    EXPECT_EQ(0, table.Lookup(Stroke(SHIFT, 'K')));
    EXPECT_EQ(0, table.Lookup(Stroke(0, 'K')));
    EXPECT_EQ(0, table.Lookup(Stroke(BOTH, 'K')));
}

TEST(KeyTable, DefaultsAreTheBuiltInKeysAndNothingElse)
{
    struct Row
    {
        uint8_t modifiers;
        uint8_t vk;
        int32_t command;
    };
    const Row rows[] = {
        {CTRL, 'O', CMD_FILE_OPEN},
        {CTRL, 'S', CMD_FILE_SAVE},
        {CTRL, 'P', CMD_FILE_PRINT_PREVIEW},
        {CTRL, 'Z', CMD_EDIT_UNDO},
        {CTRL, 'Y', CMD_EDIT_REDO},
        {CTRL, 'X', CMD_EDIT_CUT},
        {CTRL, 'C', CMD_EDIT_COPY},
        {CTRL, 'V', CMD_EDIT_PASTE},
        {CTRL, 'A', CMD_EDIT_SELECT_ALL},
        {0, 117, CMD_EDIT_READ_ONLY},
        {CTRL, 'T', CMD_EDIT_TEXT_INPUT},
        {0, 46, CMD_EDIT_DELETE},
        {0, 8, CMD_EDIT_BACKSPACE},
        {0, 45, CMD_EDIT_TOGGLE_OVERWRITE},
        {CTRL, 'F', CMD_SEARCH},
        {SHIFT, VK_F3_KEY, CMD_SEARCH_PREV},
        {0, VK_F3_KEY, CMD_SEARCH_NEXT},
        {CTRL, 'N', CMD_MISMATCH_SEARCH},
        {SHIFT, 115, CMD_MISMATCH_PREV},
        {0, 115, CMD_MISMATCH_NEXT},
        {BOTH, 'G', CMD_GREP},
        {CTRL, 'R', CMD_REPLACE},
        {CTRL, 36, CMD_MOVE_FILE_TOP},
        {BOTH, 36, CMD_MOVE_FILE_TOP},
        {CTRL, 35, CMD_MOVE_FILE_END},
        {BOTH, 35, CMD_MOVE_FILE_END},
        {CTRL, 'G', CMD_MOVE_GOTO_ADDRESS},
        {0, 33, CMD_MOVE_PAGE_UP},
        {SHIFT, 33, CMD_MOVE_PAGE_UP},
        {0, 34, CMD_MOVE_PAGE_DOWN},
        {SHIFT, 34, CMD_MOVE_PAGE_DOWN},
        {0, 36, CMD_MOVE_LINE_START},
        {SHIFT, 36, CMD_MOVE_LINE_START},
        {0, 35, CMD_MOVE_LINE_END},
        {SHIFT, 35, CMD_MOVE_LINE_END},
        {CTRL, 'J', CMD_MOVE_GOTO_RELATIVE},
        {CTRL, 'W', CMD_WATCH_ADD},
        {BOTH, VK_F3_KEY, CMD_WATCH_PREV},
        {CTRL, VK_F3_KEY, CMD_WATCH_NEXT},
    };
    KeyTable_ST table;
    // Dirtied first, so the reset must clear as well as fill. Slot 7 is key code 1 with both
    // modifiers (1 * 4 + 3), which no row lists.
    table.command[7] = CMD_GREP;
    table.AddChord(Stroke(CTRL, 'K'), Stroke(0, 'L'), CMD_GREP);
    table.ResetToDefaults();

    std::set<int> listed;
    for (const Row& row : rows)
    {
        KeyStroke_ST stroke = Stroke(row.modifiers, row.vk);
        // The int casts print numbers; a uint8_t would be streamed as a character.
        EXPECT_EQ(row.command, table.Lookup(stroke)) << "vk " << int(row.vk) << " modifiers " << int(row.modifiers);
        listed.insert(KeyTable_ST::Index(stroke));
    }
    // Reads command directly, because Lookup would also turn a leftover KEY_UNASSIGNED into 0 and
    // let it pass.
    for (int i = 0; i < KEY_TABLE_SIZE; ++i)
    {
        if (!listed.count(i))
        {
            EXPECT_EQ(0, table.command[i]) << "entry " << i << " is no built-in key";
        }
    }
    EXPECT_TRUE(table.chords.empty());
}

// Two strokes identify a chord; the command is not part of its identity. New chords go to the end,
// and removal keeps the order of the rest.
TEST(KeyTable, ChordsKeepTheirOrderAndNeverRepeat)
{
    KeyTable_ST table;
    EXPECT_TRUE(table.AddChord(Stroke(CTRL, 'K'), Stroke(0, 'L'), CMD_GREP));
    EXPECT_TRUE(table.AddChord(Stroke(CTRL, 'K'), Stroke(0, 'M'), CMD_COMPARE));
    EXPECT_TRUE(table.AddChord(Stroke(0, 112), Stroke(0, 'A'), CMD_FILE_NEW));
    // The same two strokes with another command are the same chord.
    EXPECT_FALSE(table.AddChord(Stroke(CTRL, 'K'), Stroke(0, 'L'), CMD_FILE_OPEN));
    ASSERT_EQ(3u, table.chords.size());
    // The refused AddChord must not have replaced the first command.
    EXPECT_EQ(CMD_GREP, table.FindChord(Stroke(CTRL, 'K'), Stroke(0, 'L'))->command);

    // The first stroke matches but the second does not, so nothing is removed.
    EXPECT_FALSE(table.RemoveChord(Stroke(CTRL, 'K'), Stroke(0, 'N')));
    EXPECT_TRUE(table.RemoveChord(Stroke(CTRL, 'K'), Stroke(0, 'L')));
    ASSERT_EQ(2u, table.chords.size());
    EXPECT_EQ(CMD_COMPARE, table.chords[0].command);
    EXPECT_EQ(CMD_FILE_NEW, table.chords[1].command);
    EXPECT_EQ(nullptr, table.FindChord(Stroke(CTRL, 'K'), Stroke(0, 'L')));
}

// Ctrl + K starts a chord because of the AddChord below. Ctrl + O is bound by the defaults and
// still comes out free, so a caller that cares about one-stroke bindings has to check the table
// separately.
TEST(KeyTable, ClassifyStrokeLooksAtAssignabilityThenChordsButNotTheTable)
{
    KeyTable_ST table;
    table.ResetToDefaults();
    // A bare L is accepted as the second stroke, although it could not carry a command by itself.
    table.AddChord(Stroke(CTRL, 'K'), Stroke(0, 'L'), CMD_GREP);
    struct Row
    {
        KeyStroke_ST stroke;
        int expected;
    } rows[] = {
        {Stroke(CTRL, 'K'), KEY_STROKE_STARTS_CHORD},
        {Stroke(CTRL, 'O'), KEY_STROKE_FREE},  // a one-stroke key: not this question's business
        {Stroke(SHIFT, 'Q'), KEY_STROKE_SHIFT_LETTER},
        {Stroke(0, 'Q'), KEY_STROKE_NOT_ASSIGNABLE},
        {Stroke(0, 13), KEY_STROKE_NOT_ASSIGNABLE},
        {Stroke(SHIFT, '1'), KEY_STROKE_FREE},
        {Stroke(BOTH, 'Q'), KEY_STROKE_FREE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, table.ClassifyStroke(row.stroke)) << "vk " << int(row.stroke.vk) << " modifiers " << int(row.stroke.modifiers);
}

// The rows straddle the limits: with Shift, 64 and 91 pass while 65 and 90 fail; bare, 112 and 123
// pass while 111 and 124 fail. Code 91 passes here although IsModifierKey also accepts it, so
// assignability alone does not rule out modifier keys.
TEST(KeyStrokes, WhichStrokesMayCarryACommand)
{
    struct Row
    {
        uint8_t modifiers;
        uint8_t vk;
        bool assignable;
    } rows[] = {
        {CTRL, 'A', true},  {BOTH, 'A', true},   {CTRL, 13, true},    {CTRL, 37, true},   // Ctrl: anything
        {SHIFT, 'A', false}, {SHIFT, 'Z', false}, {SHIFT, '@', true}, {SHIFT, '[', true},  // around A-Z
        {SHIFT, '5', true},  {SHIFT, 9, true},                                             // Shift: the rest
        {0, 8, true},        {0, 33, true},       {0, 34, true},      {0, 35, true},    {0, 36, true},
        {0, 45, true},       {0, 46, true},       {0, 112, true},     {0, 123, true},
        {0, 111, false},     {0, 124, false},     {0, 'A', false},    {0, '0', false},  {0, 37, false},  // arrows
        {0, 9, false},       {0, 13, false},      {0, 27, false},     {0, 32, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.assignable, IsAssignableKeyStroke(Stroke(row.modifiers, row.vk)))
            << "vk " << int(row.vk) << " modifiers " << int(row.modifiers);
}

// Windows gives Shift, Ctrl and Alt the codes 16 to 18, the Windows keys 91 and 92, and the left
// and right variants 160 to 165.
TEST(KeyStrokes, ModifierKeys)
{
    for (int vk : {16, 17, 18, 91, 92, 160, 161, 162, 163, 164, 165})
        EXPECT_TRUE(IsModifierKey(vk)) << vk;
    // Mostly the direct neighbours of those ranges, where a limit that is off by one would show.
    for (int vk : {15, 19, 20, 90, 93, 159, 166, int('K'), 0})
        EXPECT_FALSE(IsModifierKey(vk)) << vk;
}

// Function keys count up from 112, so 114 gives F3. Letters and digits have codes equal to their
// characters; 188 is 0xBC and therefore appears as U+00BC.
TEST(KeyStrokes, NamesPutCtrlBeforeShiftAndNameSpecialKeys)
{
    struct Row
    {
        uint8_t modifiers;
        uint8_t vk;
        const wchar_t* name;
    } rows[] = {
        {BOTH, VK_F3_KEY, L"Ctrl + SHIFT + F3"},
        {CTRL, 'K', L"Ctrl + K"},
        {SHIFT, 33, L"SHIFT + PageUp"},
        {0, 8, L"BackSpace"},
        {0, 34, L"PageDown"},
        {0, 35, L"End"},
        {0, 36, L"Home"},
        {0, 45, L"Insert"},
        {0, 46, L"Delete"},
        {0, 112, L"F1"},
        {0, 123, L"F12"},
        {CTRL, '7', L"Ctrl + 7"},
        {CTRL, 188, L"Ctrl + \u00bc"},  // the key page names punctuation keys by their code
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.name, KeyStrokeName(Stroke(row.modifiers, row.vk)));
    // The strokes are joined by the same separator that follows a modifier, so the text does not
    // mark where the first one ends.
    EXPECT_EQ(L"Ctrl + K + L", KeyChordName(Stroke(CTRL, 'K'), Stroke(0, 'L')));
}
