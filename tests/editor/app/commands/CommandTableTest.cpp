// The editor's command items as the main window builds them into the key-assignment model.
#include <gtest/gtest.h>

#include <set>

#include "editor/app/commands/CommandTable.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "tests/support/ScratchSettings.h"

namespace
{
// Builds a fresh model at each call in a fixed order: the command groups first, so that the key
// table has items to apply to, then the default keys, then the table applied. The tests read the
// result back as a menu would show it: group order, items, and texts with their keys. The last
// test takes the testMode flag from a file in a scratch settings folder, and the extra command
// comes and goes with it.
KeyAssignModel_ST ModelWithDefaults(bool testMode)
{
    KeyAssignModel_ST model;
    AddCommandGroups(&model, testMode);
    model.GetConverter().Table().ResetToDefaults();
    model.ApplyKeyTable(model.GetConverter());
    return model;
}
}

TEST(CommandTable, GroupsAndItemsStandInMenuOrder)
{
    KeyAssignModel_ST model = ModelWithDefaults(false);
    const wchar_t* names[] = {L"ファイル", L"編集", L"検索", L"移動", L"ウオッチ", L"設定", L"ヘルプ"};
    const wchar_t* suffixes[] = {L"(&F)", L"(&E)", L"(&S)", L"(&G)", L"(&W)", L"(&S)", L"(&H)"};
    // Stops the test on a wrong group count, because the loop and the reads of groups 0 and 6
    // index without a check.
    ASSERT_EQ(7u, model.groups.size());
    for (size_t g = 0; g < 7; ++g)
    {
        EXPECT_EQ(names[g], model.groups[g].name);
        EXPECT_EQ(suffixes[g], model.groups[g].suffix);
    }
    std::vector<int> file, help;
    for (const KeyCommandItem_ST& item : model.groups[0].items)
        file.push_back(item.command);
    for (const KeyCommandItem_ST& item : model.groups[6].items)
        help.push_back(item.command);
    EXPECT_EQ((std::vector<int>{CMD_FILE_NEW, CMD_FILE_OPEN, CMD_FILE_SAVE_AS, CMD_FILE_SAVE, CMD_FILE_SAVE_DUMP_IMAGE,
                                CMD_FILE_PRINT, CMD_FILE_PRINT_SETUP, CMD_FILE_PRINT_PREVIEW, CMD_FILE_EXIT}),
              file);
    EXPECT_EQ((std::vector<int>{CMD_SUPPORT_SITE, CMD_VERSION_INFO}), help);

    // Every command stands once; commands outside the model have no item.
    std::set<int> seen;
    // insert gives false for a number already in the set, so a command listed twice fails even
    // when its two items stand in different groups.
    for (const KeyCommandGroup_ST& group : model.groups)
        for (const KeyCommandItem_ST& item : group.items)
            EXPECT_TRUE(seen.insert(item.command).second) << item.command;
    for (int command : {CMD_RECENT_FILE_FIRST, CMD_THEME_INSTALL, CMD_ENCODING_SJIS, CMD_EDIT_FILL_RUN, CMD_REPLACE_ALL})
        EXPECT_EQ(nullptr, model.FindItem(command)) << command;
}

TEST(CommandTable, DefaultKeysGiveTheMenuTexts)
{
    KeyAssignModel_ST model = ModelWithDefaults(false);
    // A tab and the keys follow the name only when the command has a default key: saving ends in a
    // tab and Ctrl+S, a new file has neither.
    struct Row
    {
        int command;
        const wchar_t* text;
    } rows[] = {
        {CMD_FILE_SAVE, L"上書き保存(&S)\tCtrl+S"},
        {CMD_MOVE_PAGE_UP, L"ページアップ\tPageUp"},
        {CMD_FILE_NEW, L"新規作成(&N)"},
        {CMD_GREP, L"GREP(&G)\tShift+Ctrl+G"},
        {CMD_SEARCH_PREV, L"前検索(&P)\tShift+F3"},
        {CMD_WATCH_PREV, L"前のウオッチデータ位置(&P)\tShift+Ctrl+F3"},
        {CMD_VERSION_INFO, L"バージョン情報(&V)..."},
        {CMD_EDIT_TOGGLE_OVERWRITE, L"追加／上書き\tInsert"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, model.GetMenuText(*model.FindItem(row.command))) << row.command;
}

TEST(CommandTable, TheTestCommandNeedsTestModeTxtInTheDataFolder)
{
    ScratchSettings settings;
    EXPECT_FALSE(HasTestModeFile());
    EXPECT_EQ(nullptr, ModelWithDefaults(HasTestModeFile()).FindItem(CMD_TEST_WINDOW_SIZE));

    ASSERT_TRUE(WriteFileBytes(settings.Folder().File(L"TestMode.txt"), ""));
    EXPECT_TRUE(HasTestModeFile());
    // The flag goes in when the groups are added, so the model has to be built again after the
    // file appears.
    KeyAssignModel_ST model = ModelWithDefaults(HasTestModeFile());
    const KeyCommandItem_ST* item = model.FindItem(CMD_TEST_WINDOW_SIZE);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(6, item->groupIndex);
    EXPECT_EQ(L"テスト用ウインドウサイズ設定", item->label);
}
