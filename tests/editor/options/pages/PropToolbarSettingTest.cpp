// The toolbar page in a running sheet: the toolbar's commands with their images, the commands
// it offers, adding, separators, removing and resetting, and what OK and Cancel leave in the
// editor's toolbar list and the settings file.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/app/commands/ToolbarImages.h"
#include "editor/app/settings/DefaultToolbar.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/options/pages/PropToolbarSetting.h"
#include "editor/options/sheet/PropSheet.h"
#include "library/bars/ToolBar.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "tests/editor/options/support/KeyModelFixture.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// The page edits a copy of the command list: its buttons change what the lists show, while
// toolbarList and the settings change with OK. RunPage blocks until the sheet is closed, so the
// action checks the lists and the code after it checks the results.
class PropToolbarSettingTest : public WindowTest
{
protected:
    PropToolbarSettingTest()
    {
        BuildDefaultKeyModel(&model);
        GetDefaultToolbarCommands(toolbarList);
        // The toolbar needs its window before the images can be loaded into it, and the page later
        // borrows its image list.
        toolbar.Create(parent.Window(), 0x5600804E, 0x2846);
        imageCount = LoadToolbarImages(toolbar.Window(), GetModuleFolder());
    }

    // The windows of the running page, handed to the action. They are gone once the sheet closes,
    // so nothing should keep them beyond the action.
    struct PageView
    {
        HWND page;
        // A list view window, not to be confused with the fixture's toolbarList, which holds the
        // command numbers.
        HWND toolbarList;
        HWND functions;
        HWND groups;
        DialogView view;
        void Click(const wchar_t* text) const { view.Click(view.ItemByText(text)); }
    };

    int RunPage(const std::function<void(PageView&)>& action, int closingButton = PSBTN_OK)
    {
        // The page is local to this call and gets the address of the fixture's list, which is
        // where OK puts the result.
        PropToolbarSetting_CL page(&model, &toolbarList, toolbar.GetImageList());
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&page, L"ツールバー設定");
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) {
            HWND window = SheetPage(view.Window(), 0);
            DialogView pageView(window);
            PageView p = {window, pageView.ItemByClass(WC_LISTVIEWW, 0), pageView.ItemByClass(WC_LISTVIEWW, 1),
                          pageView.ItemByClass(L"ComboBoxEx32"), pageView};
            action(p);
            PressSheetButton(view.Window(), closingButton);
        });
        int result = sheet.Run(parent.Window(), L"アプリ設定");
        // Copied out because the page is destroyed when this function returns.
        applied = page.Applied();
        return result;
    }
    static std::vector<int> Stored()
    {
        std::vector<int> list;
        // A missing count reads as -1, so the loop does not run and the list comes back empty. A
        // missing item would show up as -1 in the list.
        const int count = g_Inifile.GetInt(TOOLBAR_SECTION, L"count", -1);
        for (int i = 0; i < count; ++i)
            list.push_back(g_Inifile.GetInt(TOOLBAR_SECTION, IniIndexedKey(L"item", i).c_str(), -1));
        return list;
    }

    ScratchSettings settings;
    // Declared before the toolbar created in it, so the toolbar object is destroyed while its
    // parent still exists.
    TestParentWindow parent{760, 640};
    KeyAssignModel_ST model;
    // Command numbers in toolbar order, with 0 for a separator.
    std::vector<int> toolbarList;
    ToolBar_CL toolbar;
    int imageCount = 0;
    int applied = 0;
};

TEST_F(PropToolbarSettingTest, ShowsTheToolbarAndOffersOnlyCommandsWithIconsNotOnIt)
{
    // Without the images the checks on icons and offered commands would mean nothing, so the test
    // stops here.
    ASSERT_GT(imageCount, 30) << "the image strip lies beside the test program";
    RunPage(
        [&](PageView& p) {
            // Separators count as rows of their own, such as the one in row 3.
            EXPECT_EQ(ListRows(p.toolbarList), 33);
            EXPECT_EQ(Utf8(ListCellText(p.toolbarList, 0, 0)), Utf8(L"新規作成"));
            EXPECT_EQ(ListImage(p.toolbarList, 0), 6);
            EXPECT_EQ(Utf8(ListCellText(p.toolbarList, 3, 0)), Utf8(L"-- セパレータ --"));
            EXPECT_EQ(ListImage(p.toolbarList, 3), 15);
            EXPECT_EQ(ListSelection(p.toolbarList), 0);
            EXPECT_EQ(ComboItems(p.groups).size(), 7u);
            EXPECT_EQ(ComboSelection(p.groups), 0);
            const std::vector<std::wstring> offered = {L"ダンプイメージの保存", L"印刷", L"印刷プレビュー"};
            EXPECT_EQ(ListColumn(p.functions), offered);
            EXPECT_EQ(ListImage(p.functions, 1), 14);
            EXPECT_EQ(ListSelection(p.functions), 0);
            // Every command of the edit group with an icon is on the toolbar; cut has none.
            ChooseComboItem(p.groups, 1);
            EXPECT_EQ(ListRows(p.functions), 0);
            ChooseComboItem(p.groups, 4);
            EXPECT_EQ(ListRows(p.functions), 0);
        },
        PSBTN_CANCEL);
    // The lists borrowed the toolbar's images: they are still there.
    EXPECT_EQ(ImageList_GetImageCount(toolbar.GetImageList()), imageCount);
}

TEST_F(PropToolbarSettingTest, AddsMovesAndRemovesCommandsAndSeparators)
{
    RunPage([&](PageView& p) {
        // Print goes before Open (row 1).
        ClickListRow(p.toolbarList, 1);
        ClickListRow(p.functions, 1);
        p.Click(L"<< 追加");
        EXPECT_EQ(Utf8(ListCellText(p.toolbarList, 1, 0)), Utf8(L"印刷"));
        // A command goes in before the selected row and becomes the selection itself. The 33 rows
        // are now 34.
        EXPECT_EQ(ListSelection(p.toolbarList), 1);
        EXPECT_EQ(ListColumn(p.functions), (std::vector<std::wstring>{L"ダンプイメージの保存", L"印刷プレビュー"}));
        // With no row selected, two separators go to the end.
        ClearListSelection(p.toolbarList);
        p.Click(L"セパレータ");
        // The last row was 33, so a separator added at the end gets row 34.
        EXPECT_EQ(ListSelection(p.toolbarList), 34);
        // The new separator is selected now and has to be deselected, or the next one would go in
        // before it.
        ClearListSelection(p.toolbarList);
        p.Click(L"セパレータ");
        EXPECT_EQ(ListRows(p.toolbarList), 36);
        // Open moves to the end: removed, it is offered again and added with no row selected.
        ClickListRow(p.toolbarList, 2);
        p.Click(L">> 削除");
        EXPECT_EQ(ListSelection(p.toolbarList), 2) << "the row that took its place";
        // Open comes back at the top of the offered commands, not after those already there.
        EXPECT_EQ(ListColumn(p.functions), (std::vector<std::wstring>{L"開く", L"ダンプイメージの保存", L"印刷プレビュー"}));
        ClearListSelection(p.toolbarList);
        ClickListRow(p.functions, 0);
        p.Click(L"<< 追加");
        // Cut, removed, is never offered again.
        const int cut = 7;
        // Print took the place Open had, so Cut stands in row 7 as in the default toolbar. The
        // ASSERT keeps the test from removing some other command.
        ASSERT_EQ(Utf8(ListCellText(p.toolbarList, cut, 0)), Utf8(L"切り取り"));
        ClickListRow(p.toolbarList, cut);
        p.Click(L">> 削除");
        ChooseComboItem(p.groups, 1);
        EXPECT_EQ(ListRows(p.functions), 0);
    });
    EXPECT_EQ(applied, 1);
    std::vector<int> expected;
    GetDefaultToolbarCommands(expected);
    // The same changes made on the plain list, in an order that keeps the indexes simple: Open out
    // and Print in at 1 leave Cut at 7. The two separators and Open then follow at the end.
    expected.erase(expected.begin() + 1);                                     // Open
    expected.insert(expected.begin() + 1, CMD_FILE_PRINT);                    // Print before it was
    expected.erase(expected.begin() + 7);                                     // Cut
    expected.insert(expected.end(), {0, 0, CMD_FILE_OPEN});
    EXPECT_EQ(toolbarList, expected);
    EXPECT_EQ(Stored(), expected);
}

TEST_F(PropToolbarSettingTest, ResetAsksAndBringsTheBuiltInToolbarBack)
{
    // A short list instead of the default, so that a reset is visible: 3 rows become 33.
    toolbarList = {CMD_FILE_OPEN, 0, CMD_GREP};
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);
    boxes.Expect(IDYES);
    RunPage([&](PageView& p) {
        const HWND reset = p.view.ItemByText(L"\x3000\x3000全て初期状態に戻す\x3000\x3000");
        p.view.Click(reset);
        EXPECT_EQ(ListRows(p.toolbarList), 3);
        // New is not on the short toolbar, so it is offered until the reset puts it back.
        EXPECT_EQ(ListColumn(p.functions)[0], L"新規作成");
        p.view.Click(reset);
        EXPECT_EQ(ListRows(p.toolbarList), 33);
        // What is on the toolbar again is no longer offered.
        EXPECT_EQ(ListColumn(p.functions), (std::vector<std::wstring>{L"ダンプイメージの保存", L"印刷", L"印刷プレビュー"}));
    });
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Utf8(boxes.Boxes()[0].caption), Utf8(L"ユーザー確認"));
    // Masks out the icon and the buttons, so other flags of the box do not matter.
    EXPECT_EQ(boxes.Boxes()[0].type & (MB_ICONMASK | MB_TYPEMASK), static_cast<UINT>(MB_ICONWARNING | MB_YESNO));
    std::vector<int> defaults;
    GetDefaultToolbarCommands(defaults);
    EXPECT_EQ(toolbarList, defaults);
    EXPECT_EQ(Stored(), defaults);
}

TEST_F(PropToolbarSettingTest, CancelLeavesTheToolbarList)
{
    RunPage(
        [&](PageView& p) {
            // Removes New and adds a separator, so the row count is the same as before; the
            // comparison of the whole list below would still notice either change.
            ClickListRow(p.toolbarList, 0);
            p.Click(L">> 削除");
            p.Click(L"セパレータ");
        },
        PSBTN_CANCEL);
    EXPECT_EQ(applied, 0);
    std::vector<int> defaults;
    GetDefaultToolbarCommands(defaults);
    EXPECT_EQ(toolbarList, defaults);
    // No count was written, so Cancel left the section without a stored toolbar.
    EXPECT_EQ(g_Inifile.GetInt(TOOLBAR_SECTION, L"count", -1), -1);
}
}
