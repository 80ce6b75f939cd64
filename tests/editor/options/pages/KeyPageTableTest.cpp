// The key page's rules on its working copy of the key map: the order of the list, adding
// keys and sequences with their refusals, moving a command between keys, removing, and what
// reaches the model and the settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "editor/options/pages/KeyPageTable.h"
#include "library/settings/Inifile.h"
#include "tests/editor/options/support/KeyModelFixture.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// The fixture builds the default key model and loads it into a KeyPageTable_CL, the working copy
// that every test edits with AddOneStroke, AddTwoStroke, Assign and Remove. Results are read in
// two forms: Table() gives the raw command slots and the sequences, Entries() the list as the page
// shows it. The model and the settings file are touched only when SaveTo is called, which one test
// does before loading a second model from the file.
constexpr uint8_t CTRL = KEYMOD_CTRL;
constexpr uint8_t SHIFT = KEYMOD_SHIFT;

// Takes the key code as an int so that letters and VK_ constants can be passed without a cast at
// each call.
KeyStroke_ST Stroke(uint8_t modifiers, int vk)
{
    return KeyStroke_ST{modifiers, static_cast<uint8_t>(vk)};
}

// Serves as a search key: only the stroke is filled in, the kind and the command keep their
// initial values.
KeyPageEntry_ST OneStroke(uint8_t modifiers, int vk)
{
    KeyPageEntry_ST entry;
    entry.first = Stroke(modifiers, vk);
    return entry;
}

KeyPageEntry_ST TwoStroke(KeyStroke_ST first, int second)
{
    KeyPageEntry_ST entry;
    entry.kind = KEY_ENTRY_TWO_STROKE;
    entry.first = first;
    // The second stroke has no modifiers because the table stores it that way, even if Ctrl was
    // held when it was added.
    entry.second = Stroke(0, second);
    return entry;
}

class KeyPageTableTest : public testing::Test
{
protected:
    KeyPageTableTest()
    {
        BuildDefaultKeyModel(&model);
        work.Load(model);
    }
    // The raw slot tells two states apart that the list shows alike as command 0: a slot of 0
    // means the key is not listed at all, KEY_UNASSIGNED that it is listed without a function.
    int32_t Entry(KeyStroke_ST stroke) const { return work.Table().command[KeyTable_ST::Index(stroke)]; }
    // Takes a fresh list and returns a pointer into it, or null if the key is not listed. The
    // pointer holds only until the next Find, which replaces the list.
    const KeyPageEntry_ST* Find(const KeyPageEntry_ST& key)
    {
        entries = work.Entries();
        for (const KeyPageEntry_ST& entry : entries)
        {
            if (entry.SameKey(key))
                return &entry;
        }
        return nullptr;
    }

    KeyAssignModel_ST model;
    KeyPageTable_CL work;
    std::vector<KeyPageEntry_ST> entries;
};

TEST_F(KeyPageTableTest, ListsOneStrokeKeysByModifiersAndKeyCodeThenSequencesInTheirOrder)
{
    // Q is added before K on purpose: sequences must keep the order in which they were added, not
    // be sorted like the one-stroke keys.
    ASSERT_TRUE(work.AddTwoStroke(Stroke(CTRL, 'Q'), Stroke(0, 'B')) == KEY_ADD_ADDED);
    ASSERT_TRUE(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'A')) == KEY_ADD_ADDED);
    std::vector<KeyPageEntry_ST> list = work.Entries();
    // The default map lists 39 one-stroke keys; the two sequences follow at indexes 39 and 40.
    ASSERT_EQ(list.size(), 39u + 2u);
    // The defaults begin with Backspace, the lowest plain key code, and end with Ctrl+Shift+F3.
    EXPECT_EQ(KeyStrokeName(list.front().first), L"BackSpace");
    EXPECT_EQ(list.front().command, CMD_EDIT_BACKSPACE);
    for (size_t i = 1; i < 39; ++i)
    {
        const KeyStroke_ST a = list[i - 1].first, b = list[i].first;
        // Modifiers weigh more than the key code: plain Backspace is 0 * 256 + 8 = 8, and any key
        // with a modifier comes after all plain ones. The strict comparison also rules out a key
        // listed twice.
        EXPECT_LT(a.modifiers * 256 + a.vk, b.modifiers * 256 + b.vk) << "entry " << i;
        EXPECT_EQ(list[i].kind, KEY_ENTRY_ONE_STROKE);
    }
    EXPECT_EQ(KeyStrokeName(list[38].first), L"Ctrl + SHIFT + F3");
    EXPECT_TRUE(list[39].SameKey(TwoStroke(Stroke(CTRL, 'Q'), 'B')));
    EXPECT_TRUE(list[40].SameKey(TwoStroke(Stroke(CTRL, 'K'), 'A')));
    EXPECT_EQ(list[40].command, 0);
}

TEST_F(KeyPageTableTest, AddingAOneStrokeKey)
{
    // Puts Ctrl+K in use as a first stroke, which the fourth case needs for its refusal.
    ASSERT_TRUE(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'L')) == KEY_ADD_ADDED);
    struct Case
    {
        const char* name;
        KeyStroke_ST stroke;
        KeyAddResult result;
        // The raw slot after the attempt; a refused key must leave it as it was.
        int32_t entryAfter;
    };
    // The cases share one table and run in order: the third finds Ctrl+Q already listed because
    // the first added it.
    const Case cases[] = {
        {"a free key is listed without a function", Stroke(CTRL, 'Q'), KEY_ADD_ADDED, KEY_UNASSIGNED},
        {"a key already listed", Stroke(CTRL, 'S'), KEY_ADD_EXISTS, CMD_FILE_SAVE},
        {"a key listed without a function", Stroke(CTRL, 'Q'), KEY_ADD_EXISTS, KEY_UNASSIGNED},
        {"the first stroke of a sequence", Stroke(CTRL, 'K'), KEY_ADD_REFUSED_STARTS_CHORD, 0},
        {"Shift and a letter", Stroke(SHIFT, 'A'), KEY_ADD_NOT_ASSIGNABLE, 0},
        {"a plain letter", Stroke(0, 'A'), KEY_ADD_NOT_ASSIGNABLE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(work.AddOneStroke(c.stroke), c.result);
        EXPECT_EQ(Entry(c.stroke), c.entryAfter);
    }
    const KeyPageEntry_ST* added = Find(OneStroke(CTRL, 'Q'));
    ASSERT_NE(added, nullptr);
    // The slot holds KEY_UNASSIGNED, but the list reports it as 0, no function.
    EXPECT_EQ(added->command, 0);
}

TEST_F(KeyPageTableTest, AddingATwoStrokeSequence)
{
    // A listed key without a function must block a sequence just as an assigned one does; the last
    // case relies on it.
    ASSERT_EQ(work.AddOneStroke(Stroke(CTRL, 'Q')), KEY_ADD_ADDED);
    struct Case
    {
        const char* name;
        KeyStroke_ST first;
        KeyStroke_ST second;
        KeyAddResult result;
    };
    // Run in order on one table. The second case equals the first because modifiers on the second
    // stroke are dropped, while a different second key on the same first stroke is accepted.
    const Case cases[] = {
        {"a new sequence", Stroke(CTRL, 'K'), Stroke(0, 'L'), KEY_ADD_ADDED},
        {"the same sequence, Ctrl held on the second key", Stroke(CTRL, 'K'), Stroke(CTRL, 'L'), KEY_ADD_EXISTS},
        {"a second sequence on the same first stroke", Stroke(CTRL, 'K'), Stroke(0, VK_RETURN), KEY_ADD_ADDED},
        {"the first stroke is a one-stroke key", Stroke(CTRL, 'S'), Stroke(0, 'A'), KEY_ADD_REFUSED_ONE_STROKE},
        {"... also one without a function", Stroke(CTRL, 'Q'), Stroke(0, 'A'), KEY_ADD_REFUSED_ONE_STROKE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(work.AddTwoStroke(c.first, c.second), c.result);
    }
    // Only the two accepted cases left a sequence behind.
    ASSERT_EQ(work.Table().chords.size(), 2u);
    EXPECT_EQ(work.Table().chords[0].second.modifiers, 0);
    EXPECT_EQ(work.Table().chords[0].command, 0);
}

TEST_F(KeyPageTableTest, AssigningACommandTakesItFromOneOtherKeyOnly)
{
    // Home and Shift+Home both move to the line start; the first in list order gives it up.
    ASSERT_EQ(work.AddOneStroke(Stroke(0, VK_F5)), KEY_ADD_ADDED);
    // Plain Home sorts before Shift+Home, so it is found first and loses the command. The search
    // stops there, which is why Shift+Home keeps it.
    EXPECT_TRUE(work.Assign(OneStroke(0, VK_F5), CMD_MOVE_LINE_START));
    EXPECT_EQ(Entry(Stroke(0, VK_F5)), CMD_MOVE_LINE_START);
    EXPECT_EQ(Entry(Stroke(0, VK_HOME)), KEY_UNASSIGNED) << "Home stays listed, without a function";
    EXPECT_EQ(Entry(Stroke(SHIFT, VK_HOME)), CMD_MOVE_LINE_START);
    const KeyPageEntry_ST* home = Find(OneStroke(0, VK_HOME));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->command, 0);

    // A second assignment of the same command to the same key changes nothing.
    EXPECT_FALSE(work.Assign(OneStroke(0, VK_F5), CMD_MOVE_LINE_START));
    EXPECT_EQ(Entry(Stroke(SHIFT, VK_HOME)), CMD_MOVE_LINE_START);
}

TEST_F(KeyPageTableTest, SequencesGiveAndTakeCommandsInPlace)
{
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'A')), KEY_ADD_ADDED);
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'B')), KEY_ADD_ADDED);
    // New file has no key: the first sequence gets it.
    EXPECT_TRUE(work.Assign(TwoStroke(Stroke(CTRL, 'K'), 'A'), CMD_FILE_NEW));
    // Given to the second sequence, it leaves the first, which keeps its place.
    EXPECT_TRUE(work.Assign(TwoStroke(Stroke(CTRL, 'K'), 'B'), CMD_FILE_NEW));
    ASSERT_EQ(work.Table().chords.size(), 2u);
    EXPECT_EQ(work.Table().chords[0].second.vk, 'A');
    EXPECT_EQ(work.Table().chords[0].command, 0);
    EXPECT_EQ(work.Table().chords[1].command, CMD_FILE_NEW);
    // Save moves from Ctrl+S to a sequence; a one-stroke key is asked first.
    EXPECT_TRUE(work.Assign(TwoStroke(Stroke(CTRL, 'K'), 'A'), CMD_FILE_SAVE));
    // The command is taken from the one-stroke key, whose slot becomes KEY_UNASSIGNED and not 0,
    // so Ctrl+S stays on the list.
    EXPECT_EQ(Entry(Stroke(CTRL, 'S')), KEY_UNASSIGNED);
    // No function for a one-stroke key is kept as -1 so that the emptied key is saved.
    EXPECT_TRUE(work.Assign(OneStroke(CTRL, 'O'), 0));
    // Assign was given 0 but the slot holds KEY_UNASSIGNED; a plain 0 would mean that the key had
    // been removed.
    EXPECT_EQ(Entry(Stroke(CTRL, 'O')), KEY_UNASSIGNED);

    // Never two keys with one command after a move, never two commands on one key.
    std::vector<int32_t> seen;
    for (const KeyPageEntry_ST& entry : work.Entries())
    {
        if (entry.command == CMD_FILE_NEW || entry.command == CMD_FILE_SAVE)
            seen.push_back(entry.command);
    }
    // In list order: the first sequence, ending in A, now has Save and the second, ending in B,
    // has New. One entry for each shows that neither command was left behind on its former key.
    EXPECT_EQ(seen, (std::vector<int32_t>{CMD_FILE_SAVE, CMD_FILE_NEW}));
}

TEST_F(KeyPageTableTest, RemovingTakesTheKeyOffTheList)
{
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'A')), KEY_ADD_ADDED);
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'B')), KEY_ADD_ADDED);
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'C')), KEY_ADD_ADDED);
    // Takes out the middle of three, so the check below also shows that the others keep their
    // order.
    work.Remove(TwoStroke(Stroke(CTRL, 'K'), 'B'));
    work.Remove(OneStroke(0, VK_DELETE));
    EXPECT_EQ(Find(OneStroke(0, VK_DELETE)), nullptr);
    // Removal clears the slot to 0, unlike losing a command, which leaves KEY_UNASSIGNED.
    EXPECT_EQ(Entry(Stroke(0, VK_DELETE)), 0);
    ASSERT_EQ(work.Table().chords.size(), 2u);
    EXPECT_EQ(work.Table().chords[0].second.vk, 'A');
    EXPECT_EQ(work.Table().chords[1].second.vk, 'C');
    // Once the sequences are gone Ctrl+K can be a one-stroke key again.
    work.Remove(TwoStroke(Stroke(CTRL, 'K'), 'A'));
    // One remaining sequence is enough to keep Ctrl+K reserved as a first stroke.
    EXPECT_EQ(work.AddOneStroke(Stroke(CTRL, 'K')), KEY_ADD_REFUSED_STARTS_CHORD);
    work.Remove(TwoStroke(Stroke(CTRL, 'K'), 'C'));
    EXPECT_EQ(work.AddOneStroke(Stroke(CTRL, 'K')), KEY_ADD_ADDED);
}

TEST_F(KeyPageTableTest, SavingWritesTheModelAndTheKeySections)
{
    ScratchSettings settings;
    // Prepares each state that has to survive saving: a removed key, a key without a function, a
    // sequence with a command and one without.
    work.Remove(OneStroke(0, VK_DELETE));
    ASSERT_EQ(work.AddOneStroke(Stroke(CTRL, 'Q')), KEY_ADD_ADDED);
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'L')), KEY_ADD_ADDED);
    ASSERT_TRUE(work.Assign(TwoStroke(Stroke(CTRL, 'K'), 'L'), CMD_FILE_NEW));
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL | SHIFT, 'K'), Stroke(0, 'M')), KEY_ADD_ADDED);
    // Until this call the model still holds the defaults; it updates the model and writes the
    // settings file together.
    work.SaveTo(&model);

    const KeyTable_ST& saved = model.GetConverter().Table();
    EXPECT_EQ(saved.command[KeyTable_ST::Index(Stroke(0, VK_DELETE))], 0);
    EXPECT_EQ(saved.command[KeyTable_ST::Index(Stroke(CTRL, 'Q'))], KEY_UNASSIGNED);
    EXPECT_EQ(saved.chords.size(), 2u);

    EXPECT_EQ(g_Inifile.GetInt(L"KEY_NORMAL", L"Init", -1), 1);
    // Key code of the first stroke, key code of the second, command: K is 75, L is 76, and 300 is
    // the command assigned above, CMD_FILE_NEW. The first stroke's modifiers are not in the item,
    // as the section name carries them.
    EXPECT_EQ(g_Inifile.GetString(L"KEY_CTRL_CHORD", L"item0", L""), L"75,76,300");
    // Items are numbered within their section, so this one is item0 again; 77 is M, and the
    // closing 0 says no function.
    EXPECT_EQ(g_Inifile.GetString(L"KEY_CTRL_SHIFT_CHORD", L"item0", L""), L"75,77,0");
    // A modifier combination without sequences still gets its section, with a count of 0.
    EXPECT_EQ(g_Inifile.GetInt(L"KEY_NORMAL_CHORD", L"count", -1), 0);

    // Reloaded as the main window does after the sheet: the key without a function stays
    // unassigned, the deleted key is gone, the sequence carries its command.
    KeyAssignModel_ST reloaded;
    // The command groups are added before loading, and FindItem below looks the command up among
    // them.
    AddCommandGroups(&reloaded, false);
    ASSERT_EQ(reloaded.LoadFromIni(), 1);
    const KeyTable_ST& table = reloaded.GetConverter().Table();
    EXPECT_EQ(table.command[KeyTable_ST::Index(Stroke(CTRL, 'Q'))], KEY_UNASSIGNED);
    EXPECT_EQ(table.command[KeyTable_ST::Index(Stroke(0, VK_DELETE))], 0);
    EXPECT_EQ(table.command[KeyTable_ST::Index(Stroke(CTRL, 'S'))], CMD_FILE_SAVE);
    ASSERT_EQ(table.chords.size(), 2u);
    EXPECT_EQ(table.chords[0].command, CMD_FILE_NEW);
    // The menu text is made from the loaded keys, so it shows the sequence beside the command.
    EXPECT_NE(reloaded.GetMenuText(*reloaded.FindItem(CMD_FILE_NEW)).find(L"Ctrl + K + L"), std::wstring::npos);
}

TEST_F(KeyPageTableTest, RefusalTexts)
{
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, 'L')), KEY_ADD_ADDED);
    ASSERT_TRUE(work.Assign(TwoStroke(Stroke(CTRL, 'K'), 'L'), CMD_FILE_NEW));
    // A second sequence on Ctrl+K, without a function: the refusal must list both, this one with
    // empty brackets.
    ASSERT_EQ(work.AddTwoStroke(Stroke(CTRL, 'K'), Stroke(0, VK_RETURN)), KEY_ADD_ADDED);

    // The function names in the text come from the model, the keys that stand in the way from the
    // working table.
    EXPECT_EQ(Utf8(KeyRefusalText(KEY_ADD_REFUSED_STARTS_CHORD, Stroke(CTRL, 'K'), work.Table(), model)),
              Utf8(L"登録できません。\r\n\r\n[!] Ctrl + K は 2ストロークの 1 打目です\r\n\r\n"
                   L"    登録済み:\r\n"
                   L"      Ctrl + K + L  (新規作成)\r\n"
                   L"      Ctrl + K + \r  ()\r\n"
                   L"\r\n1ストロークには使えません。\r\n先に上記 2ストロークを削除してください。"));
    EXPECT_EQ(Utf8(KeyRefusalText(KEY_ADD_REFUSED_ONE_STROKE, Stroke(CTRL, 'S'), work.Table(), model)),
              Utf8(L"登録できません。\r\n\r\n[!] Ctrl + S は既に 1ストロークで登録されています\r\n\r\n"
                   L"    キー: Ctrl + S\r\n    機能: 上書き保存\r\n    種別: 1ストローク\r\n\r\n"
                   L"2ストロークの 1 打目には使えません。\r\n先に上記の割当を削除してください。"));
    ASSERT_EQ(work.AddOneStroke(Stroke(CTRL, 'Q')), KEY_ADD_ADDED);
    // A key without a function leaves the name empty, but the line itself stays in the text.
    EXPECT_NE(KeyRefusalText(KEY_ADD_REFUSED_ONE_STROKE, Stroke(CTRL, 'Q'), work.Table(), model)
                  .find(L"    機能: \r\n"),
              std::wstring::npos);
}
}
