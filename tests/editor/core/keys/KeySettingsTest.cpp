// The eight key sections of the settings file, through a real file: round trip, emptied
// keys, left-over and damaged items, and counts that no real file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyTable.h"
#include "library/settings/Inifile.h"
#include "tests/support/ScratchSettings.h"

namespace
{
constexpr uint8_t CTRL = KEYMOD_CTRL;
constexpr uint8_t SHIFT = KEYMOD_SHIFT;
constexpr uint8_t BOTH = KEYMOD_CTRL | KEYMOD_SHIFT;

class KeySettings : public testing::Test
{
protected:
    std::wstring Item(const wchar_t* section, int index)
    {
        return g_Inifile.GetString(section, IniIndexedKey(L"item", index).c_str(), L"(none)");
    }
    int Count(const wchar_t* section) { return g_Inifile.GetInt(section, L"count", -99); }
    void WriteItems(const wchar_t* section, const wchar_t* count, const std::vector<std::wstring>& items)
    {
        if (count)
            g_Inifile.WriteString(section, L"count", count);
        for (size_t i = 0; i < items.size(); ++i)
            g_Inifile.WriteString(section, IniIndexedKey(L"item", static_cast<int>(i)).c_str(), items[i].c_str());
    }
    static KeyTable_ST Loaded()
    {
        KeyTable_ST table;
        table.LoadKeySections();
        table.LoadChordSections();
        return table;
    }
    static void SaveAll(const KeyTable_ST& table)
    {
        table.SaveKeySections();
        for (int modifiers = 0; modifiers < 4; ++modifiers)
            table.SaveChordSection(modifiers, KeyTable_ST::ChordSectionName(modifiers));
    }

    ScratchSettings settings;
};

void ExpectChords(const std::vector<KeyChord_ST>& expected, const std::vector<KeyChord_ST>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_TRUE(expected[i].SameStrokes(actual[i])) << "chord " << i;
        EXPECT_EQ(expected[i].command, actual[i].command) << "chord " << i;
    }
}
}

TEST_F(KeySettings, AllEightSectionsRoundTripThroughTheFile)
{
    KeyTable_ST table;
    // Assigned out of key order: the file lists keys by rising key code.
    table.command[KeyTable_ST::Index({0, 46})] = CMD_EDIT_DELETE;
    table.command[KeyTable_ST::Index({0, 8})] = CMD_EDIT_BACKSPACE;
    table.command[KeyTable_ST::Index({0, 36})] = KEY_UNASSIGNED;  // a removed default
    table.command[KeyTable_ST::Index({CTRL, 'S'})] = CMD_FILE_SAVE;
    table.command[KeyTable_ST::Index({SHIFT, 33})] = CMD_MOVE_PAGE_UP;
    table.command[KeyTable_ST::Index({BOTH, 'G'})] = CMD_GREP;
    // Chords of all four first-stroke states, interleaved.
    table.AddChord({CTRL, 'K'}, {0, 'L'}, CMD_COMPARE);
    table.AddChord({0, 112}, {0, 'A'}, CMD_FILE_NEW);
    table.AddChord({BOTH, 'Q'}, {0, 13}, CMD_VERSION_INFO);
    table.AddChord({CTRL, 'K'}, {0, 'B'}, 0);
    table.AddChord({SHIFT, '1'}, {0, '2'}, CMD_SUPPORT_SITE);
    table.AddChord({CTRL, 'E'}, {0, 'E'}, CMD_FILE_EXIT);
    SaveAll(table);

    EXPECT_EQ(3, Count(L"KEY_NORMAL"));
    EXPECT_EQ(L"8,342", Item(L"KEY_NORMAL", 0));
    EXPECT_EQ(L"36,0", Item(L"KEY_NORMAL", 1));
    EXPECT_EQ(L"46,341", Item(L"KEY_NORMAL", 2));
    EXPECT_EQ(1, g_Inifile.GetInt(L"KEY_NORMAL", L"Init", -1));
    EXPECT_EQ(L"83,303", Item(L"KEY_CTRL", 0));
    EXPECT_EQ(L"33,423", Item(L"KEY_SHIFT", 0));
    EXPECT_EQ(L"71,366", Item(L"KEY_CTRL_SHIFT", 0));
    EXPECT_EQ(3, Count(L"KEY_CTRL_CHORD"));
    EXPECT_EQ(L"75,76,380", Item(L"KEY_CTRL_CHORD", 0));
    EXPECT_EQ(L"75,66,0", Item(L"KEY_CTRL_CHORD", 1));
    EXPECT_EQ(L"69,69,307", Item(L"KEY_CTRL_CHORD", 2));
    EXPECT_EQ(L"112,65,300", Item(L"KEY_NORMAL_CHORD", 0));
    EXPECT_EQ(L"49,50,500", Item(L"KEY_SHIFT_CHORD", 0));
    EXPECT_EQ(L"81,13,501", Item(L"KEY_CTRL_SHIFT_CHORD", 0));

    KeyTable_ST loaded = Loaded();
    for (int i = 0; i < KEY_TABLE_SIZE; ++i)
        EXPECT_EQ(table.command[i], loaded.command[i]) << "entry " << i;
    // Chords come back section by section, each in its stored order.
    ExpectChords({{{0, 112}, {0, 'A'}, CMD_FILE_NEW},
                  {{CTRL, 'K'}, {0, 'L'}, CMD_COMPARE},
                  {{CTRL, 'K'}, {0, 'B'}, 0},
                  {{CTRL, 'E'}, {0, 'E'}, CMD_FILE_EXIT},
                  {{SHIFT, '1'}, {0, '2'}, CMD_SUPPORT_SITE},
                  {{BOTH, 'Q'}, {0, 13}, CMD_VERSION_INFO}},
                 loaded.chords);
}

TEST_F(KeySettings, ShorterListsLeaveOldItemsThatAreNotRead)
{
    KeyTable_ST table;
    table.command[KeyTable_ST::Index({CTRL, 'A'})] = CMD_EDIT_SELECT_ALL;
    table.command[KeyTable_ST::Index({CTRL, 'B'})] = CMD_GREP;
    table.AddChord({CTRL, 'K'}, {0, 'L'}, CMD_COMPARE);
    table.AddChord({CTRL, 'K'}, {0, 'M'}, CMD_GREP);
    SaveAll(table);
    table.command[KeyTable_ST::Index({CTRL, 'A'})] = 0;
    table.RemoveChord({CTRL, 'K'}, {0, 'L'});
    SaveAll(table);

    EXPECT_EQ(L"66,366", Item(L"KEY_CTRL", 0));
    EXPECT_EQ(L"66,366", Item(L"KEY_CTRL", 1));  // left over from the longer list
    KeyTable_ST loaded = Loaded();
    EXPECT_EQ(0, loaded.command[KeyTable_ST::Index({CTRL, 'A'})]);
    EXPECT_EQ(CMD_GREP, loaded.command[KeyTable_ST::Index({CTRL, 'B'})]);
    ExpectChords({{{CTRL, 'K'}, {0, 'M'}, CMD_GREP}}, loaded.chords);
}

TEST_F(KeySettings, ItemsWithMissingCommasOrNoTextAreReadAsStored)
{
    struct Row
    {
        const wchar_t* text;
        int vk;
        int32_t entry;
    } rows[] = {
        {L"65,303", 65, 303},
        {L"65", 65, 65},            // one number gives key and command
        {L"321", 65, 321},          // the key code is the low 8 bits
        {L"66,3a", 66, 79},         // letters count by their distance from '0'
        {L"67,0", 67, KEY_UNASSIGNED},
        {L"", 0, KEY_UNASSIGNED},
    };
    for (const Row& row : rows)
    {
        WriteItems(L"KEY_CTRL", L"1", {row.text});
        KeyTable_ST table;
        table.LoadKeySection(CTRL, L"KEY_CTRL");
        EXPECT_EQ(row.entry, table.command[row.vk * 4 + CTRL]) << "row " << (&row - rows);
    }
    // A missing item reads as "0,0": key code 0 is marked unassigned, nothing else changes.
    g_Inifile.WriteString(L"KEY_SHIFT", L"count", L"1");
    KeyTable_ST table;
    table.LoadKeySection(SHIFT, L"KEY_SHIFT");
    EXPECT_EQ(KEY_UNASSIGNED, table.command[0 * 4 + SHIFT]);
}

TEST_F(KeySettings, ChordItemsWithMissingCommasAreReadAsStored)
{
    WriteItems(L"KEY_CTRL_CHORD", L"5", {L"75,76,380", L"75,77", L"78", L"75,76,999", L"300,301,302"});
    KeyTable_ST table;
    table.LoadChordSection(CTRL, L"KEY_CTRL_CHORD");
    // "75,77": the command has no text of its own and takes the whole item (the comma counts
    // as -4); "78" gives its number to all three fields; the repeated pair is skipped.
    ExpectChords({{{CTRL, 75}, {0, 76}, 380},
                  {{CTRL, 75}, {0, 77}, 74677},
                  {{CTRL, 78}, {0, 78}, 78},
                  {{CTRL, 300 & 0xFF}, {0, 301 & 0xFF}, 302}},
                 table.chords);
}

TEST_F(KeySettings, DamagedCountsAreBounded)
{
    // Two billion items would take hours to read; the sections stop where no real list can reach.
    WriteItems(L"KEY_NORMAL", L"2000000000", {L"46,341", L"8,342"});
    WriteItems(L"KEY_CTRL", L"-7", {L"65,327"});
    WriteItems(L"KEY_CTRL_CHORD", L"2000000000", {L"75,76,380"});
    WriteItems(L"KEY_SHIFT_CHORD", L"-1", {L"49,50,500"});
    KeyTable_ST table = Loaded();
    EXPECT_EQ(CMD_EDIT_DELETE, table.command[KeyTable_ST::Index({0, 46})]);
    EXPECT_EQ(CMD_EDIT_BACKSPACE, table.command[KeyTable_ST::Index({0, 8})]);
    EXPECT_EQ(KEY_UNASSIGNED, table.command[0]);  // the missing items read as "0,0"
    EXPECT_EQ(0, table.command[KeyTable_ST::Index({CTRL, 'A'})]);
    // Missing chord items read as "0,0,0" and, being one pair, are kept once.
    ExpectChords({{{CTRL, 75}, {0, 76}, 380}, {{CTRL, 0}, {0, 0}, 0}}, table.chords);
}

TEST_F(KeySettings, AKeySectionReadsAtMostOneItemPerKeyCode)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < KEY_SECTION_MAX_ITEMS; ++i)
        items.push_back(std::to_wstring(i) + L",300");
    items.push_back(L"5,301");  // item 256 lies beyond any real list
    WriteItems(L"KEY_CTRL", L"257", items);
    KeyTable_ST table;
    table.LoadKeySection(CTRL, L"KEY_CTRL");
    EXPECT_EQ(300, table.command[5 * 4 + CTRL]);
    EXPECT_EQ(300, table.command[255 * 4 + CTRL]);
}
