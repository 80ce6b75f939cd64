// The application, display and version pages in a running sheet: what they show from the
// application state and the settings file (damaged values showing defaults), what the user
// changes, and what OK writes into both; Cancel writes nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <prsht.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/startup/SaveData.h"
#include "editor/core/drawing/BinDumpPainterD2D.h"
#include "editor/core/view/BinDump.h"
#include "editor/options/pages/PropAppSetting.h"
#include "editor/options/pages/PropAppVersion.h"
#include "editor/options/pages/PropDispSetting.h"
#include "editor/options/sheet/PropSheet.h"
#include "library/settings/Inifile.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/SteppedProbeClock.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Every test here prepares the global g_SaveData, hands RunPage a page and an action, and checks
// the results once the sheet has closed. RunPage queues that action with the DialogDriver before
// it starts the sheet, and the driver calls it when the dialog appears; it inspects and clicks the
// page's real controls, and then the sheet's closing button is pressed. What was accepted is
// checked twice, in g_SaveData and through g_Inifile, since the pages write to both.
class AppPagesTest : public WindowTest
{
protected:
    AppPagesTest()
    {
        // g_SaveData outlives a test, so the fields are set anew each time. Style 1 and 5
        // generations differ from the 0 and 1 that the page shows for damaged values, so a page
        // that ignored the state would be noticed.
        g_SaveData.colorStyle = 1;
        g_SaveData.backupGenerations = 5;
        g_SaveData.inputModeOverwrite = 0;
        g_SaveData.fontFamily = L"Noto Sans Mono CJK JP";
        g_SaveData.fontSize = 14;
        g_SaveData.fontWeight = 700;
        g_SaveData.fontItalic = 0;
        g_SaveData.renderBackend = 0;
        g_SaveData.hexChipRender = 1;
    }

    // Runs a sheet of the one page under its caption; the action works the page (then the
    // dialogs queued in "more"), then the sheet is left with closingButton.
    int RunPage(PropPageBase_CL& page, const wchar_t* caption, const std::function<void(DialogView&)>& action,
                int closingButton = PSBTN_OK)
    {
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&page, caption);
        // Queued before Run, because the sheet is worked and closed from inside that call.
        driver.OnNextDialog([&](DialogView& view) {
            // Kept in the fixture because the window no longer exists when the test checks its
            // caption.
            title = view.Title();
            DialogView pageView(SheetPage(view.Window(), 0));
            action(pageView);
            // A failed ASSERT inside the action returns only from the action, so the sheet is
            // still closed and Run can return.
            PressSheetButton(view.Window(), closingButton);
        });
        // These come after the sheet's own action in the queue, as the dialogs they answer are
        // opened from within it.
        for (DialogDriver::Action& next : more)
            driver.OnNextDialog(next);
        // A second RunPage in the same test must not queue these again.
        more.clear();
        return sheet.Run(parent.Window(), caption);
    }
    // The fallback of -99 is a value none of these tests stores, so it stands for a key that was
    // not written.
    static int Stored(const wchar_t* section, const wchar_t* key) { return g_Inifile.GetInt(section, key, -99); }

    // Declared first, so it is in place before the constructor body fills g_SaveData and is
    // destroyed after the other members.
    ScratchSettings settings;
    TestParentWindow parent{700, 600};
    DialogDriver driver;
    std::vector<DialogDriver::Action> more;
    std::wstring title;
};

TEST_F(AppPagesTest, ApplicationPageShowsTheStateAndWritesTheChoices)
{
    PropAppSetting_CL page;
    const int result = RunPage(page, L"アプリ設定", [](DialogView& view) {
        // The page has two combo boxes of the same class, told apart by their order: colour style
        // first, then backup generations.
        HWND colors = view.ItemByClass(L"ComboBoxEx32", 0);
        HWND backups = view.ItemByClass(L"ComboBoxEx32", 1);
        EXPECT_EQ(ComboItems(colors), (std::vector<std::wstring>{L"ライトグレー", L"ホワイト", L"ブルー"}));
        EXPECT_EQ(ComboSelection(colors), 1);
        const std::vector<std::wstring> generations = {
            L"バックアップファイルを作成しない", L"第1世代(bak)まで作成する",   L"第2世代(bak2)まで作成する",
            L"第3世代(bak3)まで作成する",       L"第4世代(bak4)まで作成する", L"第5世代(bak5)まで作成する"};
        EXPECT_EQ(ComboItems(backups), generations);
        // The entry index is the number of generations itself, entry 0 being no backup, so 5
        // selects the last of six entries.
        EXPECT_EQ(ComboSelection(backups), 5);
        HWND overwrite = view.ItemByText(L"起動時の入力モードを上書きモードにする");
        EXPECT_FALSE(view.IsChecked(overwrite));
        EXPECT_TRUE(view.ItemByText(L"カラースタイル") && view.ItemByText(L"バックアップファイルの世代数") &&
                    view.ItemByText(L"編集"));

        ChooseComboItem(colors, 2);
        ChooseComboItem(backups, 0);
        view.Click(overwrite);
    });
    // Run gives a positive result for OK and 0 for Cancel, as the next test shows.
    EXPECT_GT(result, 0);
    EXPECT_EQ(page.Applied(), 1);
    EXPECT_EQ(g_SaveData.colorStyle, 2);
    EXPECT_EQ(g_SaveData.backupGenerations, 0);
    EXPECT_EQ(g_SaveData.inputModeOverwrite, 1);
    EXPECT_EQ(Stored(L"DISP_INFO", L"ColorStyle"), 2);
    // The backup count is stored in the display section beside the colour style; only the input
    // mode goes to EDIT.
    EXPECT_EQ(Stored(L"DISP_INFO", L"BackupGeneration"), 0);
    EXPECT_EQ(Stored(L"EDIT", L"InputModeOverwrite"), 1);
}

TEST_F(AppPagesTest, ApplicationPageShowsDefaultsForDamagedValuesAndCancelWritesNothing)
{
    // Both values lie outside their lists, which have three and six entries. The page must fall
    // back to entry 0 for the colour and entry 1, one generation, for the backups.
    g_SaveData.colorStyle = 7;
    g_SaveData.backupGenerations = -3;
    PropAppSetting_CL page;
    const int result = RunPage(
        page, L"アプリ設定",
        [](DialogView& view) {
            EXPECT_EQ(ComboSelection(view.ItemByClass(L"ComboBoxEx32", 0)), 0);
            EXPECT_EQ(ComboSelection(view.ItemByClass(L"ComboBoxEx32", 1)), 1);
            ChooseComboItem(view.ItemByClass(L"ComboBoxEx32", 0), 2);
        },
        PSBTN_CANCEL);
    EXPECT_EQ(result, 0);
    // The default was only shown: the damaged 7 stays in the state, and neither it nor the choice
    // made before Cancel reaches the file.
    EXPECT_EQ(g_SaveData.colorStyle, 7);
    EXPECT_EQ(Stored(L"DISP_INFO", L"ColorStyle"), -99);
}

TEST_F(AppPagesTest, DisplayPageTakesTheFontDialogsChoiceAndWritesFontEngineAndDrawing)
{
    EXPECT_EQ(PropDispSetting_CL::FontDescription(L"X", 9, 400, 1), L"\"X\", Point 9pt, Weight 400, italic");
    // The font dialog: first cancelled (nothing changes), then 10 points confirmed.
    more.push_back([](DialogView& font) { font.Click(font.Item(IDCANCEL)); });
    more.push_back([](DialogView& font) {
        HWND sizes = font.Item(cmb3);
        // The search starts at -1 to cover the whole list, and the exact form keeps "10" from
        // matching a longer entry that begins with it.
        const LRESULT entry =
            SendMessageW(sizes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"10"));
        ASSERT_GE(entry, 0);
        SendMessageW(sizes, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the dialog would not learn of the new size.
        SendMessageW(font.Window(), WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        font.Click(font.Item(IDOK));
    });
    std::wstring chosenFamily;
    PropDispSetting_CL page;
    RunPage(page, L"表示設定", [&](DialogView& view) {
        // No italic suffix here, since fontItalic is 0; the description above, made with 1, ends
        // in it.
        const std::wstring shown = L"\"Noto Sans Mono CJK JP\", Point 14pt, Weight 700";
        ASSERT_TRUE(view.ItemByText(shown.c_str()));
        HWND engines = view.ItemByClass(L"ComboBoxEx32");
        EXPECT_EQ(ComboItems(engines), (std::vector<std::wstring>{L"GDI+", L"Direct2D"}));
        EXPECT_EQ(ComboSelection(engines), 0);
        HWND text = view.ItemByText(L"従来の描画（DrawText）");
        HWND chip = view.ItemByText(L"高速描画（チップ blit）");
        EXPECT_FALSE(view.IsChecked(text));
        EXPECT_TRUE(view.IsChecked(chip));

        HWND button = view.ItemByText(L"フォントの選択");
        // Each click opens one font dialog and takes the next action in "more": this one is
        // cancelled, the second confirms 10 points.
        view.Click(button);
        EXPECT_TRUE(view.ItemByText(shown.c_str())) << "a cancelled dialog changes nothing";
        view.Click(button);
        EXPECT_FALSE(view.ItemByText(shown.c_str()));
        ChooseComboItem(engines, 1);
        // The two drawing buttons exclude each other, so choosing this one clears the chip drawing
        // and stores hex_chip_render as 0.
        view.Click(text);
    });
    // The sheet itself and the two font dialogs.
    EXPECT_EQ(driver.Done(), 3u);
    EXPECT_EQ(g_SaveData.fontSize, 10);
    EXPECT_EQ(Stored(L"DISP_INFO", L"font"), 10);
    EXPECT_EQ(Stored(L"DISP_INFO", L"font_weight"), 700);
    EXPECT_EQ(Stored(L"DISP_INFO", L"font_italic"), 0);
    // The family that comes back depends on the fonts installed, so it is only required to be
    // non-empty and the same in the file and the state.
    EXPECT_FALSE(g_Inifile.GetString(L"DISP_INFO", L"font_family", L"").empty());
    EXPECT_EQ(g_Inifile.GetString(L"DISP_INFO", L"font_family", L""), g_SaveData.fontFamily);
    EXPECT_EQ(g_SaveData.renderBackend, 1);
    EXPECT_EQ(Stored(L"DISP_INFO", L"render_backend"), 1);
    EXPECT_EQ(g_SaveData.hexChipRender, 0);
    EXPECT_EQ(Stored(L"DISP_INFO", L"hex_chip_render"), 0);
}

TEST_F(AppPagesTest, DisplayPageShowsTheDefaultEngineForADamagedValue)
{
    // The list has two engines, so 9 matches none and entry 0, GDI+, is shown.
    g_SaveData.renderBackend = 9;
    g_SaveData.hexChipRender = 0;
    PropDispSetting_CL page;
    RunPage(
        page, L"表示設定",
        [](DialogView& view) {
            EXPECT_EQ(ComboSelection(view.ItemByClass(L"ComboBoxEx32")), 0);
            EXPECT_TRUE(view.IsChecked(view.ItemByText(L"従来の描画（DrawText）")));
        },
        PSBTN_CANCEL);
    EXPECT_EQ(g_SaveData.renderBackend, 9) << "cancel leaves the state";
}

TEST_F(AppPagesTest, DisplayPageShowsTheEngineTheDumpDrawsWith)
{
    // A Direct2D whose probe page fails to draw leaves the dump on GDI+, and the page says so
    // beside the chosen engine.
    class FailingPainter : public BinDumpPainterD2D_CL
    {
    protected:
        EndDrawFunction ProbeEndDraw() const override { return SteppedProbeClock::EndDraw(clock, E_FAIL); }
        // However long the page takes here, it fails, and is not given up as slow.
        Direct2DProbeTiming_ST ProbeTiming() const override { return SteppedProbeClock::Timing(clock); }
        // Shared by both overrides, so the probe's drawing and its timing run on one clock.
        const std::shared_ptr<SteppedProbeClock> clock = SteppedProbeClock::Every(0);
    };
    BinDump_CL dumpView;
    // The page reads the engine in use from this global pointer to a local view; it has to be
    // cleared before the test ends, or later tests would find it dangling.
    g_SaveData.dumpView = &dumpView;
    g_SaveData.renderBackend = 1;
    struct Case
    {
        bool refused;
        const wchar_t* shown;
    } cases[] = {{false, L"使用中：GDI+"}, {true, L"使用中：GDI+（Direct2Dで描画できないため）"}};
    for (const Case& c : cases)
    {
        if (c.refused)
            dumpView.UseDirect2DIfItDraws(std::make_unique<FailingPainter>());
        PropDispSetting_CL page;
        RunPage(
            page, L"表示設定",
            [&](DialogView& view) {
                // The choice still reads Direct2D in both passes; only the text beside it tells
                // that GDI+ is drawing.
                EXPECT_EQ(ComboSelection(view.ItemByClass(L"ComboBoxEx32")), 1);
                EXPECT_TRUE(view.ItemByText(c.shown)) << Utf8(c.shown);
            },
            PSBTN_CANCEL);
    }
    g_SaveData.dumpView = nullptr;
}

TEST_F(AppPagesTest, VersionPageShownAloneShowsItsTextsAndWritesTheNoticeSwitch)
{
    EXPECT_EQ(VersionPageText(), L"Version : 1．3．0");
    // A stored 1 ticks "do not notify", so despite the key's name 1 means silence. The click below
    // unticks it, and 0 is written. WriteInt takes the value first, before section and key.
    g_Inifile.WriteInt(1, L"VERSION", L"notify");
    PropAppVersion_CL page;
    RunPage(page, L"バージョン情報", [](DialogView& view) {
        HWND notify = view.ItemByText(L"バージョンアップの通知をしない");
        EXPECT_TRUE(view.IsChecked(notify));
        for (const wchar_t* text :
             {L"Version : 1．3．0", L"サポートサイト", L"\x3000\x3000サポートサイトへ\x3000\x3000",
              L"zipファイルの解凍には、zlibを利用しています。ライセンスはzlib/libpng Licenseに準じます。",
              L"バージョンアップの通知", L"バージョン情報", L"このプログラムに含まれているライブラリのライセンスについて"})
            EXPECT_TRUE(view.ItemByText(text)) << Utf8(text);
        // The icon is a button with the caption "OK", which is how it is found here; its style
        // then proves it is not the sheet's own OK button.
        HWND icon = view.ItemByText(L"OK");
        ASSERT_TRUE(icon);
        EXPECT_TRUE(GetWindowLongPtrW(icon, GWL_STYLE) & BS_ICON);
        RECT rect = {};
        GetWindowRect(icon, &rect);
        EXPECT_EQ(rect.right - rect.left, 36);
        EXPECT_EQ(rect.bottom - rect.top, 36);
        // The licence note sits inside its group, below the version group.
        RECT note = {};
        RECT group = {};
        // Both rectangles are in screen coordinates, so they can be compared directly.
        GetWindowRect(view.ItemByText(L"zipファイルの解凍には、zlibを利用しています。ライセンスはzlib/libpng Licenseに準じます。"), &note);
        GetWindowRect(view.ItemByText(L"このプログラムに含まれているライブラリのライセンスについて"), &group);
        EXPECT_GT(note.top, group.top);
        EXPECT_LT(note.bottom, group.bottom);
        EXPECT_TRUE(GetWindowLongPtrW(view.ItemByText(L"zipファイルの解凍には、zlibを利用しています。ライセンスはzlib/libpng Licenseに準じます。"), GWL_STYLE) & WS_BORDER);
        view.Click(notify);
    });
    EXPECT_EQ(title.find(L"バージョン情報") != std::wstring::npos, true) << Utf8(title);
    EXPECT_EQ(page.Applied(), 1);
    EXPECT_EQ(Stored(L"VERSION", L"notify"), 0);
}
}
