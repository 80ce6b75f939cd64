/*
 * Holds the editor's commands as two fixed lists, groups and items, and turns them into the key
 * model's groups. An item names its group by number, and that number is a position in the group
 * list, so the two lists are joined by index alone. AddCommandGroups walks the groups in order and
 * collects the matching items for each. The test item is left out unless the caller asks for it,
 * and HasTestModeFile gives an answer that can be passed for that.
 */
#include "editor/app/commands/CommandTable.h"

#include <windows.h>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "library/settings/Inifile.h"

namespace
{
// The values count from 0 and must follow the order of CommandGroups(): WATCH_GROUP is 4, and the
// fifth name there is ウオッチ. Changing one order without the other puts items under the wrong
// heading.
enum Group : int32_t
{
    FILE_GROUP,
    EDIT_GROUP,
    SEARCH_GROUP,
    MOVE_GROUP,
    WATCH_GROUP,
    SETTINGS_GROUP,
    HELP_GROUP,
};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// between calls.
const std::vector<CommandGroupEntry_ST>& CommandGroups()
{
    static const std::vector<CommandGroupEntry_ST> groups = {
        {L"ファイル", L"(&F)"}, {L"編集", L"(&E)"},   {L"検索", L"(&S)"},   {L"移動", L"(&G)"},
        {L"ウオッチ", L"(&W)"}, {L"設定", L"(&S)"},   {L"ヘルプ", L"(&H)"},
    };
    return groups;
}

// Labels and suffixes are string literals, so the entries own nothing and their pointers hold for
// the whole run.
const std::vector<CommandTableEntry_ST>& CommandTable()
{
    // Image indexes 0 to 14 are the common controls' standard small images, 15 and above
    // the editor's own strip; 0 also stands for "no icon of its own".
    static const std::vector<CommandTableEntry_ST> table = {
        {FILE_GROUP, CMD_FILE_NEW, L"新規作成", L"(&N)", 6},
        {FILE_GROUP, CMD_FILE_OPEN, L"開く", L"(&O)", 7},
        {FILE_GROUP, CMD_FILE_SAVE_AS, L"名前を付けて保存", L"(&A)", 0},
        {FILE_GROUP, CMD_FILE_SAVE, L"上書き保存", L"(&S)", 8},
        {FILE_GROUP, CMD_FILE_SAVE_DUMP_IMAGE, L"ダンプイメージの保存", L"(&S)", 8},
        {FILE_GROUP, CMD_FILE_PRINT, L"印刷", L"", 14},
        {FILE_GROUP, CMD_FILE_PRINT_SETUP, L"印刷設定", L"", 0},
        {FILE_GROUP, CMD_FILE_PRINT_PREVIEW, L"印刷プレビュー", L"(&P)", 9},
        {FILE_GROUP, CMD_FILE_EXIT, L"アプリケーションの終了", L"", 0},
        {EDIT_GROUP, CMD_EDIT_UNDO, L"元に戻す", L"", 3},
        {EDIT_GROUP, CMD_EDIT_REDO, L"やり直し", L"", 4},
        {EDIT_GROUP, CMD_EDIT_CUT, L"切り取り", L"(&X)", 0},
        {EDIT_GROUP, CMD_EDIT_COPY, L"コピー", L"(&C)", 1},
        {EDIT_GROUP, CMD_EDIT_PASTE, L"貼り付け", L"(&P)", 2},
        {EDIT_GROUP, CMD_EDIT_FILL, L"敷き詰め", L"", 30},
        {EDIT_GROUP, CMD_EDIT_SELECT_ALL, L"全て選択", L"(&A)", 0},
        {EDIT_GROUP, CMD_EDIT_READ_ONLY, L"編集禁止", L"", 0},
        {EDIT_GROUP, CMD_EDIT_TEXT_INPUT, L"テキスト入力", L"(&T)", 0},
        {EDIT_GROUP, CMD_EDIT_TOGGLE_OVERWRITE, L"追加／上書き", L"", 0},
        {EDIT_GROUP, CMD_EDIT_DELETE, L"削除", L"", 0},
        {EDIT_GROUP, CMD_EDIT_BACKSPACE, L"バックスペース", L"", 0},
        {SEARCH_GROUP, CMD_SEARCH, L"検索", L"(&S)", 12},
        {SEARCH_GROUP, CMD_SEARCH_PREV, L"前検索", L"(&P)", 18},
        {SEARCH_GROUP, CMD_SEARCH_NEXT, L"次検索", L"(&N)", 17},
        {SEARCH_GROUP, CMD_MISMATCH_SEARCH, L"不一致検索", L"", 26},
        {SEARCH_GROUP, CMD_MISMATCH_PREV, L"不一致前検索", L"", 28},
        {SEARCH_GROUP, CMD_MISMATCH_NEXT, L"不一致次検索", L"", 27},
        {SEARCH_GROUP, CMD_REPLACE, L"置換", L"(&R)", 13},
        {SEARCH_GROUP, CMD_COMPARE, L"比較", L"(&C)", 24},
        {SEARCH_GROUP, CMD_GREP, L"GREP", L"(&G)", 38},
        {MOVE_GROUP, CMD_MOVE_FILE_TOP, L"ファイル先頭へ移動", L"(&T)", 0},
        {MOVE_GROUP, CMD_MOVE_FILE_END, L"ファイル末尾へ移動", L"(&E)", 0},
        {MOVE_GROUP, CMD_MOVE_GOTO_ADDRESS, L"指定アドレスへ移動", L"(&G)", 16},
        {MOVE_GROUP, CMD_MOVE_GOTO_RELATIVE, L"相対アドレスへ移動", L"(&J)", 0},
        {MOVE_GROUP, CMD_MOVE_LINE_START, L"行の先頭へ移動", L"", 0},
        {MOVE_GROUP, CMD_MOVE_LINE_END, L"行の末尾へ移動", L"", 0},
        {MOVE_GROUP, CMD_MOVE_HALF_PAGE_DOWN, L"半ページダウン", L"", 0},
        {MOVE_GROUP, CMD_MOVE_HALF_PAGE_UP, L"半ページアップ", L"", 0},
        {MOVE_GROUP, CMD_MOVE_PAGE_UP, L"ページアップ", L"", 0},
        {MOVE_GROUP, CMD_MOVE_PAGE_DOWN, L"ページダウン", L"", 0},
        {WATCH_GROUP, CMD_WATCH_ADD, L"ウオッチデータ追加", L"(&W)", 19},
        {WATCH_GROUP, CMD_WATCH_PREV, L"前のウオッチデータ位置", L"(&P)", 21},
        {WATCH_GROUP, CMD_WATCH_NEXT, L"次のウオッチデータ位置", L"(&N)", 20},
        {WATCH_GROUP, CMD_WATCH_LOAD, L"ウオッチデータの読み込み", L"(&L)", 0},
        {WATCH_GROUP, CMD_WATCH_SAVE, L"ウオッチデータの保存", L"(&S)", 0},
        {SETTINGS_GROUP, CMD_APP_SETTINGS, L"アプリ設定", L"(&A)", 25},
        {SETTINGS_GROUP, CMD_EXTENSION_SETTINGS, L"拡張子別設定", L"(&E)", 0},
        {SETTINGS_GROUP, CMD_STRUCT_EDIT, L"構造体編集", L"(&S)", 0},
        {HELP_GROUP, CMD_SUPPORT_SITE, L"サポートサイト", L"(&S)", 23},
        {HELP_GROUP, CMD_VERSION_INFO, L"バージョン情報", L"(&V)...", 0},
        {HELP_GROUP, CMD_TEST_WINDOW_SIZE, L"テスト用ウインドウサイズ設定", L"", 0},
    };
    return table;
}

void AddCommandGroups(KeyAssignModel_ST* model, bool withTestCommand)
{
    const std::vector<CommandGroupEntry_ST>& groups = CommandGroups();
    for (size_t g = 0; g < groups.size(); ++g)
    {
        KeyCommandGroup_ST group(groups[g].name, groups[g].suffix);
        for (const CommandTableEntry_ST& entry : CommandTable())
        {
            // Each group scans the whole table, so the rows need not be sorted by group; only the
            // order among rows of one group matters. With g = 4 just the five watch rows pass.
            if (entry.group != static_cast<int32_t>(g))
                continue;
            if (entry.command == CMD_TEST_WINDOW_SIZE && !withTestCommand)
                continue;
            group.AddItem(KeyCommandItem_ST(entry.label, entry.command, entry.imageIndex, entry.suffix, 0, 0));
        }
        // Handed over after the inner loop, with its items already in it.
        model->AddGroup(group);
    }
}

// Only the existence of the name counts: the content is not read, and a folder of that name would
// do as well. The path comes from g_Inifile, so the settings must be set up before this is called.
bool HasTestModeFile()
{
    std::wstring path = g_Inifile.GetFolder() + L"\\TestMode.txt";
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
