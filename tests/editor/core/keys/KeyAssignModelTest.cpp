// The key-assignment model: which key an item shows, its menu text, the rewriting of a real
// menu, and loading the key map from the settings file.
#include <gtest/gtest.h>

#include <windows.h>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "library/settings/Inifile.h"
#include "tests/support/ScratchSettings.h"

namespace
{
// Builds a small command model, gives it keys through the converter's KeyTable_ST and checks the
// texts that items and real Win32 menus then show. A change to the table reaches the items only
// through ApplyKeyTable, and a menu only through a following UpdateMenuTexts, so the tests call
// them in that order. LoadFromIni replaces the table from the settings and refreshes the items
// itself.
constexpr uint8_t CTRL = KEYMOD_CTRL;
constexpr uint8_t SHIFT = KEYMOD_SHIFT;
constexpr uint8_t BOTH = KEYMOD_CTRL | KEYMOD_SHIFT;

// The last two arguments of each item are its virtual key and modifiers. Both are 0, so no item
// shows a key until a table is applied. One item has an empty mnemonic, to cover texts without the
// bracketed letter.
KeyAssignModel_ST SmallModel()
{
    KeyAssignModel_ST model;
    KeyCommandGroup_ST file(L"ファイル", L"(&F)");
    file.AddItem(KeyCommandItem_ST(L"新規作成", CMD_FILE_NEW, 6, L"(&N)", 0, 0));
    file.AddItem(KeyCommandItem_ST(L"上書き保存", CMD_FILE_SAVE, 8, L"(&S)", 0, 0));
    KeyCommandGroup_ST move(L"移動", L"(&G)");
    move.AddItem(KeyCommandItem_ST(L"ファイル先頭へ移動", CMD_MOVE_FILE_TOP, 0, L"(&T)", 0, 0));
    move.AddItem(KeyCommandItem_ST(L"ページアップ", CMD_MOVE_PAGE_UP, 0, L"", 0, 0));
    move.AddItem(KeyCommandItem_ST(L"比較", CMD_COMPARE, 24, L"(&C)", 0, 0));
    model.AddGroup(file);
    model.AddGroup(move);
    return model;
}

KeyAssignModel_ST DefaultModel()
{
    KeyAssignModel_ST model = SmallModel();
    model.GetConverter().Table().ResetToDefaults();
    // Resetting the table does not change the items; this call copies the keys into them.
    model.ApplyKeyTable(model.GetConverter());
    return model;
}

// Reads by position, not by command, so popups and items with equal ids can be told apart. The
// buffer starts zeroed, so a failed call gives an empty string.
std::wstring MenuText(HMENU menu, UINT position)
{
    wchar_t buffer[260] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = 260;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return buffer;
}

// Owns a menu for the length of a test.
struct MenuHolder
{
    explicit MenuHolder(HMENU handle) : menu(handle) {}
    // DestroyMenu also destroys the submenus attached to the menu, so only the bar needs a holder.
    ~MenuHolder() { DestroyMenu(menu); }
    HMENU menu;
};
}

TEST(KeyAssignModel, GroupsAndItemsAreStampedWithTheirIndex)
{
    KeyAssignModel_ST model = SmallModel();
    ASSERT_EQ(2u, model.groups.size());
    for (int g = 0; g < 2; ++g)
    {
        EXPECT_EQ(g, model.groups[g].groupIndex);
        for (const KeyCommandItem_ST& item : model.groups[g].items)
            EXPECT_EQ(g, item.groupIndex);
    }
    EXPECT_EQ(L"比較", model.FindItem(CMD_COMPARE)->label);
    // A command that no group lists gives null, and so does 0, so callers must check before using
    // the result.
    EXPECT_EQ(nullptr, model.FindItem(CMD_RECENT_FILE_FIRST));
    EXPECT_EQ(nullptr, model.FindItem(0));
    model.ClearGroups();
    EXPECT_EQ(nullptr, model.FindItem(CMD_COMPARE));
}

TEST(KeyAssignModel, ItemsShowTheFirstKeyPlainBeforeModifiersAndMenuTextsFollow)
{
    KeyAssignModel_ST model = DefaultModel();
    // Page up is on PageUp and Shift+PageUp; file top on Ctrl+Home and Ctrl+Shift+Home.
    EXPECT_EQ(L"ページアップ\tPageUp", model.GetMenuText(*model.FindItem(CMD_MOVE_PAGE_UP)));
    EXPECT_EQ(L"ファイル先頭へ移動(&T)\tCtrl+Home", model.GetMenuText(*model.FindItem(CMD_MOVE_FILE_TOP)));
    EXPECT_EQ(L"上書き保存(&S)\tCtrl+S", model.GetMenuText(*model.FindItem(CMD_FILE_SAVE)));
    // No default key leads to this command, so the text ends without a tab.
    EXPECT_EQ(L"新規作成(&N)", model.GetMenuText(*model.FindItem(CMD_FILE_NEW)));

    // A key removed from the table leaves its item without a key on the next apply.
    KeyTable_ST& table = model.GetConverter().Table();
    table.command[KeyTable_ST::Index({CTRL, 'S'})] = KEY_UNASSIGNED;
    // 33 is the virtual key of PageUp. Both KEY_UNASSIGNED and 0 count as no key; with the plain
    // key gone, the item falls back to Shift+PageUp.
    table.command[KeyTable_ST::Index({0, 33})] = 0;
    model.ApplyKeyTable(model.GetConverter());
    EXPECT_EQ(L"上書き保存(&S)", model.GetMenuText(*model.FindItem(CMD_FILE_SAVE)));
    EXPECT_EQ(L"ページアップ\tShift+PageUp", model.GetMenuText(*model.FindItem(CMD_MOVE_PAGE_UP)));
}

TEST(KeyAssignModel, MenuKeyNamesPutShiftFirstAndNameJapaneseKeyboardPunctuation)
{
    // The items are built directly with a key, so no table takes part. The last row has modifiers
    // but no key and still shows the modifier prefix.
    struct Row
    {
        uint8_t modifiers;
        int vk;
        const wchar_t* key;
    } rows[] = {
        {BOTH, 'G', L"Shift+Ctrl+G"}, {SHIFT, 114, L"Shift+F3"},  {CTRL, 188, L"Ctrl+<"}, {CTRL, 190, L"Ctrl+>"},
        {CTRL, 192, L"Ctrl+@"},       {CTRL, 219, L"Ctrl+["},     {CTRL, 220, L"Ctrl+\\"}, {CTRL, 221, L"Ctrl+]"},
        {CTRL, 222, L"Ctrl+^"},       {CTRL, 226, L"Ctrl+_"},     {0, 8, L"BackSpace"},    {0, 46, L"Delete"},
        {0, 123, L"F12"},             {CTRL, '5', L"Ctrl+5"},     {SHIFT, 0, L"Shift+"},
    };
    for (const auto& row : rows)
    {
        KeyCommandItem_ST item(L"比較", CMD_COMPARE, 24, L"(&C)", row.vk, row.modifiers);
        EXPECT_EQ(std::wstring(L"比較(&C)\t") + row.key, item.GetMenuText()) << row.vk;
    }
}

TEST(KeyAssignModel, AChordHidesTheOneStrokeKeyAndTheLaterChordWins)
{
    KeyAssignModel_ST model = DefaultModel();
    KeyTable_ST& table = model.GetConverter().Table();
    table.AddChord({CTRL, 'K'}, {0, 'S'}, CMD_FILE_SAVE);
    table.AddChord({CTRL, 'K'}, {0, 'C'}, CMD_COMPARE);
    // Second chord for the same command: it was added after Ctrl+K, C and is the one shown.
    table.AddChord({BOTH, 'Q'}, {0, 'C'}, CMD_COMPARE);
    table.AddChord({CTRL, 'K'}, {0, 'N'}, 0);  // a chord without a function maps nothing
    model.ApplyKeyTable(model.GetConverter());
    // The model's GetMenuText knows the chords and writes them with spaces around the plus; the
    // item's own GetMenuText below knows only the one-stroke key.
    EXPECT_EQ(L"上書き保存(&S)\tCtrl + K + S", model.GetMenuText(*model.FindItem(CMD_FILE_SAVE)));
    EXPECT_EQ(L"比較(&C)\tCtrl + SHIFT + Q + C", model.GetMenuText(*model.FindItem(CMD_COMPARE)));
    EXPECT_EQ(L"新規作成(&N)", model.GetMenuText(*model.FindItem(CMD_FILE_NEW)));
    // The item itself still knows its one-stroke key.
    EXPECT_EQ(L"上書き保存(&S)\tCtrl+S", model.FindItem(CMD_FILE_SAVE)->GetMenuText());
}

TEST(KeyAssignModel, UpdateMenuTextsRewritesModelItemsOneLevelDeep)
{
    KeyAssignModel_ST model = DefaultModel();
    MenuHolder bar(CreateMenu());
    HMENU file = CreatePopupMenu();
    HMENU nested = CreatePopupMenu();
    // This command is in the model, so its unchanged text after the update shows that popups
    // inside popups are not visited.
    AppendMenuW(nested, MF_STRING, CMD_FILE_NEW, L"新規");
    AppendMenuW(file, MF_STRING, CMD_FILE_SAVE, L"保存");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, CMD_RECENT_FILE_FIRST, L"01: C:\\a.bin");
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), L"その他");
    AppendMenuW(bar.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"ファイル(&F)");
    AppendMenuW(bar.menu, MF_STRING, CMD_MOVE_PAGE_UP, L"上");

    // Rewrites the items of the bar and of the popups directly in it. Popup titles and commands
    // unknown to the model, such as the recent file, keep their texts.
    model.UpdateMenuTexts(bar.menu);
    EXPECT_EQ(L"ファイル(&F)", MenuText(bar.menu, 0));
    EXPECT_EQ(L"ページアップ\tPageUp", MenuText(bar.menu, 1));
    EXPECT_EQ(L"上書き保存(&S)\tCtrl+S", MenuText(file, 0));
    EXPECT_EQ(L"01: C:\\a.bin", MenuText(file, 2));
    EXPECT_EQ(L"その他", MenuText(file, 3));
    EXPECT_EQ(L"新規", MenuText(nested, 0));
    EXPECT_EQ(L"上書き保存(&S)\tCtrl+S", model.FindItem(CMD_FILE_SAVE)->menuText);
    // Changing the text must not lose the command id, or the menu item would stop working.
    EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(CMD_FILE_SAVE));

    // New keys reach the menu on the next rewrite.
    model.GetConverter().Table().command[KeyTable_ST::Index({CTRL, 'S'})] = 0;
    // 113 is F2. Ctrl+S was cleared just before, so F2 is now the only key of the save command.
    model.GetConverter().Table().command[KeyTable_ST::Index({0, 113})] = CMD_FILE_SAVE;
    model.ApplyKeyTable(model.GetConverter());
    model.UpdateMenuTexts(bar.menu);
    EXPECT_EQ(L"上書き保存(&S)\tF2", MenuText(file, 0));
}

TEST(KeyAssignModel, LoadFromIniNeedsInitAndAKeySection)
{
    ScratchSettings settings;
    KeyAssignModel_ST model = DefaultModel();
    // The settings hold no Init value yet, so nothing is loaded. Init alone is not enough either,
    // as the next load shows.
    EXPECT_EQ(0, model.LoadFromIni());
    g_Inifile.WriteInt(1, L"KEY_NORMAL", L"Init");
    EXPECT_EQ(0, model.LoadFromIni());
    // The model is left as it was.
    EXPECT_EQ(CMD_FILE_SAVE, model.GetConverter().Table().Lookup({CTRL, 'S'}));
    EXPECT_EQ(L"上書き保存(&S)\tCtrl+S", model.GetMenuText(*model.FindItem(CMD_FILE_SAVE)));

    // A fresh table without the defaults, so just the entries set here reach the settings.
    KeyTable_ST stored;
    stored.command[KeyTable_ST::Index({0, 113})] = CMD_FILE_SAVE;
    stored.command[KeyTable_ST::Index({CTRL, 'S'})] = KEY_UNASSIGNED;
    stored.AddChord({CTRL, 'K'}, {0, 'C'}, CMD_COMPARE);
    stored.SaveKeySections();
    // Chords are stored apart from the one-stroke keys, in a section chosen by the modifiers of
    // the first stroke, and need this second call.
    stored.SaveChordSection(CTRL, KeyTable_ST::ChordSectionName(CTRL));

    EXPECT_EQ(1, model.LoadFromIni());
    const KeyTable_ST& loaded = model.GetConverter().Table();
    EXPECT_EQ(CMD_FILE_SAVE, loaded.Lookup({0, 113}));
    EXPECT_EQ(KEY_UNASSIGNED, loaded.command[KeyTable_ST::Index({CTRL, 'S'})]);
    EXPECT_EQ(0, loaded.Lookup({0, 33}));  // the defaults are gone
    // No ApplyKeyTable call comes before this: a successful load has already given the items their
    // new keys.
    EXPECT_EQ(L"上書き保存(&S)\tF2", model.GetMenuText(*model.FindItem(CMD_FILE_SAVE)));
    EXPECT_EQ(L"比較(&C)\tCtrl + K + C", model.GetMenuText(*model.FindItem(CMD_COMPARE)));
    // The defaults had two keys for this item; neither was stored, so it shows none.
    EXPECT_EQ(L"ページアップ", model.GetMenuText(*model.FindItem(CMD_MOVE_PAGE_UP)));
}
