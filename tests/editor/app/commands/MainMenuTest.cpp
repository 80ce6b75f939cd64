// Menu 102 as the editor loads it, with the key model's texts, and its recent-file items.
#include <gtest/gtest.h>

#include <windows.h>

#include "editor/app/commands/CommandTable.h"
#include "editor/app/commands/RecentFilesMenu.h"
#include "editor/app/resources/EditorResource.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Loads the menu resource of the running program and reads it back by position through the Windows
// menu functions, with 0 standing for a separator. Each fixture test gets its own menu and model:
// one checks the bare resource, one lets the model write its texts over it, and one rebuilds the
// recent files behind the file popup's fixed items. MAIN_MENU_FILE_ITEMS tells the rebuild where
// that fixed part ends. The last test needs no menu and checks how a single long path is
// shortened.
constexpr int SEP = 0;

std::wstring TextAt(HMENU menu, int position)
{
    wchar_t text[512] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 512, MF_BYPOSITION);
    return text;
}

// A row that opens a submenu is entered as -1, having no command number of its own, so the lists
// show its place too.
std::vector<int> IdsOf(HMENU menu)
{
    std::vector<int> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetSubMenu(menu, i) ? -1 : static_cast<int>(GetMenuItemID(menu, i)));
    return ids;
}

class MainMenu : public testing::Test
{
protected:
    MainMenu() : menu(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU)))
    {
        AddCommandGroups(&model, false);
        model.GetConverter().Table().ResetToDefaults();
        model.ApplyKeyTable(model.GetConverter());
    }
    // No window owns this menu, so it is destroyed here, and its submenus go with it.
    ~MainMenu() override { DestroyMenu(menu); }
    HMENU Popup(int index) { return GetSubMenu(menu, index); }

    HMENU menu;
    KeyAssignModel_ST model;
};
}

TEST_F(MainMenu, PopupsHoldTheirItemsInOrder)
{
    ASSERT_TRUE(menu);
    const wchar_t* titles[] = {L"ファイル(&F)", L"編集(&E)", L"検索(&S)", L"移動(&J)", L"ウオッチ(&W)", L"設定(&S)", L"ヘルプ(&H)"};
    ASSERT_EQ(7, GetMenuItemCount(menu));
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(titles[i], TextAt(menu, i));
        EXPECT_TRUE(Popup(i));
    }
    EXPECT_EQ((std::vector<int>{300, 301, SEP, 302, 303, SEP, 308, SEP, 304, 305, 306, SEP, 307, SEP}), IdsOf(Popup(0)));
    // Fourteen rows, separators included. The constant must follow when a row is added to or taken
    // from this popup, since the recent files start at that position.
    EXPECT_EQ(MAIN_MENU_FILE_ITEMS, GetMenuItemCount(Popup(0)));
    EXPECT_EQ((std::vector<int>{320, 321, SEP, 322, 323, 324, SEP, 329, SEP, 325, SEP, 327, SEP, 328}), IdsOf(Popup(1)));
    EXPECT_EQ((std::vector<int>{360, 361, 362, SEP, 363, 364, 365, SEP, 400, SEP, 380, SEP, 366}), IdsOf(Popup(2)));
    EXPECT_EQ((std::vector<int>{420, 421, SEP, 422, 429}), IdsOf(Popup(3)));
    EXPECT_EQ((std::vector<int>{440, SEP, 441, 442, SEP, 443, 444}), IdsOf(Popup(4)));
    EXPECT_EQ((std::vector<int>{460, SEP, 463, SEP, -1}), IdsOf(Popup(5)));
    EXPECT_EQ((std::vector<int>{500, SEP, 501}), IdsOf(Popup(6)));

    HMENU encodings = GetSubMenu(Popup(5), 4);
    EXPECT_EQ(L"文字エンコード(&M)", TextAt(Popup(5), 4));
    const wchar_t* names[] = {L"ASCII", L"EUC", L"JIS", L"SJIS", L"UCS-2", L"UCS-4", L"UTF-7", L"UTF-8",
                              L"UTF-16(LE)", L"UTF-16(BE)", L"UTF-32(LE)", L"UTF-32(BE)"};
    ASSERT_EQ(12, GetMenuItemCount(encodings));
    // The encodings need consecutive command numbers in menu order: SJIS, at position 3, must be
    // CMD_ENCODING_ASCII + 3.
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(CMD_ENCODING_ASCII + i, static_cast<int>(GetMenuItemID(encodings, i)));
        EXPECT_EQ(names[i], TextAt(encodings, i));
    }
}

TEST_F(MainMenu, TheKeyModelWritesItsItemsAndLeavesTheOthers)
{
    model.UpdateMenuTexts(menu);
    EXPECT_EQ(L"新規作成(&N)", TextAt(Popup(0), 0));
    EXPECT_EQ(L"上書き保存(&S)\tCtrl+S", TextAt(Popup(0), 4));
    EXPECT_EQ(L"元に戻す\tCtrl+Z", TextAt(Popup(1), 0));
    EXPECT_EQ(L"GREP(&G)\tShift+Ctrl+G", TextAt(Popup(2), 12));
    // Theme installation and the encodings have no item in the model, so the texts from the
    // resource stay.
    EXPECT_EQ(L"テーマのインストール(&T)", TextAt(Popup(5), 2));
    EXPECT_EQ(L"SJIS", TextAt(GetSubMenu(Popup(5), 4), 3));
    // Every item of the model that the menu shows carries the model's text.
    for (int p = 0; p < 7; ++p)
    {
        HMENU popup = Popup(p);
        for (int i = 0; i < GetMenuItemCount(popup); ++i)
        {
            // Separators and submenu rows come through here as well, with 0 and -1, and are passed
            // over along with commands the model does not hold.
            const KeyCommandItem_ST* item = model.FindItem(static_cast<int>(GetMenuItemID(popup, i)));
            if (item && !GetSubMenu(popup, i))
            {
                EXPECT_EQ(model.GetMenuText(*item), TextAt(popup, i)) << item->command;
            }
        }
    }
}

TEST_F(MainMenu, RecentFilesFollowTheFilePopupsOwnItems)
{
    HMENU file = Popup(0);
    RebuildRecentFilesMenu(menu, MAIN_MENU_FILE_ITEMS, {}, nullptr);
    ASSERT_EQ(MAIN_MENU_FILE_ITEMS, GetMenuItemCount(file));
    EXPECT_EQ(0u, GetMenuItemID(file, MAIN_MENU_FILE_ITEMS - 1));  // ends with its separator

    // More entries than the settings file should hold: only ten items, never reaching the
    // numbers of other commands.
    std::vector<std::wstring> history;
    for (int i = 0; i < 12; ++i)
        history.push_back(L"C:\\data\\file" + std::to_wstring(i) + L".bin");
    RebuildRecentFilesMenu(menu, MAIN_MENU_FILE_ITEMS, history, nullptr);
    ASSERT_EQ(MAIN_MENU_FILE_ITEMS + 10, GetMenuItemCount(file));
    // With 14 fixed rows, entry i stands at position 14 + i and is labelled i + 1: the last, i =
    // 9, stands at 23 and begins with 10.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(static_cast<UINT>(CMD_RECENT_FILE_FIRST + i), GetMenuItemID(file, MAIN_MENU_FILE_ITEMS + i));
        wchar_t number[8];
        swprintf(number, 8, L"%02d: ", i + 1);
        EXPECT_EQ(number + history[i], TextAt(file, MAIN_MENU_FILE_ITEMS + i));
    }
    EXPECT_EQ(L"10: C:\\data\\file9.bin", TextAt(file, MAIN_MENU_FILE_ITEMS + 9));

    // A rebuild replaces the old items.
    RebuildRecentFilesMenu(menu, MAIN_MENU_FILE_ITEMS, {L"C:\\x.bin"}, nullptr);
    ASSERT_EQ(MAIN_MENU_FILE_ITEMS + 1, GetMenuItemCount(file));
    EXPECT_EQ(L"01: C:\\x.bin", TextAt(file, MAIN_MENU_FILE_ITEMS));
}

TEST(RecentFileText, LongPathsKeepTheirStartAndEndAroundAnEllipsis)
{
    std::wstring name = L"最後のファイル.bin";
    // The 4 counts the drive prefix of three characters and the second backslash. With a name of
    // 11 characters, 244 fill characters bring the path to 259, the longest that fits MAX_PATH
    // with its terminator.
    std::wstring path = L"C:\\" + std::wstring(259 - 4 - name.size(), L'長') + L"\\" + name;
    ASSERT_EQ(259u, path.size());
    std::wstring text = RecentFileMenuText(3, path);
    EXPECT_EQ(0u, text.find(L"03: C:\\"));
    EXPECT_NE(std::wstring::npos, text.find(L"..."));
    EXPECT_EQ(text.size() - name.size(), text.rfind(name));
    // The number prefix and the ellipsis add 7 characters, so a text below 259 means that at least
    // 8 characters of the path were dropped.
    EXPECT_LT(text.size(), path.size());

    EXPECT_EQ(L"01: C:\\a.bin", RecentFileMenuText(1, L"C:\\a.bin"));
}
