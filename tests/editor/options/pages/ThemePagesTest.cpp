// The three theme pages in a running sheet, on a theme engine that lists theme folders of
// the test: choosing the theme for the next start, previewing and storing the picture's
// place, choice and transparency, and the voice switches, volume and test play.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/options/pages/PropThemeSetting.h"
#include "editor/options/pages/PropThemeSetting2.h"
#include "editor/options/pages/PropThemeSettingImage.h"
#include "editor/options/sheet/PropSheet.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "tests/editor/core/drawing/DrawingTestSupport.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/editor/options/theme/ThemeTestFiles.h"
#include "tests/support/BrowserLocation.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/ToneWave.h"
#include "tests/support/WindowSpy.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Loading a local page takes the browser control a moment, longer on a busy machine.
constexpr DWORD NAVIGATION_WAIT_MS = 10000;

// Each value is the position its page gets from the order of the AddPage calls in RunPages, and
// SheetPage and OpenSheetPage are given these values as indexes. Changing either order means
// changing the other.
enum ThemePage
{
    THEME_PAGE,
    IMAGE_PAGE,
    VOICE_PAGE,
};

// Each test gets a fresh engine that knows two themes: Alpha with pictures, voices and volume 9,
// Beta with volume 4 alone. A test seeds the settings, loads a theme, works the pages inside a
// running sheet, then compares the settings file and the engine once the sheet has closed.
class ThemePagesTest : public ThemeTest
{
protected:
    ThemePagesTest()
    {
        // The files and JSON entries are listed against their alphabetical order: b.png before
        // a.png, and the group holding zz before the one holding aa. The tests can therefore tell
        // a page that keeps the theme's order from one that sorts by file or voice name.
        WriteThemeFile(L"alpha", L"img\\b.png");
        WriteThemeFile(L"alpha", L"img\\a.png");
        CreateDirectoryW(m_root.File(L"alpha\\voice").c_str(), nullptr);
        EXPECT_TRUE(WriteToneWave(m_root.File(L"alpha\\voice\\zz.wav"), 100));
        EXPECT_TRUE(WriteToneWave(m_root.File(L"alpha\\voice\\aa.wav"), 100));
        WriteTheme(L"alpha", ThemeJson(R"("voiceVolume": 9,
            "images": [{"name": "all_normal", "folder": "img",
                        "image": [{"name": "Pic_B", "file": "b.png"}, {"name": "pic_a", "file": "a.png"}]}],
            "voices": [{"name": "edit_cut", "text": "切り取りの声", "folder": "voice",
                        "voice": [{"name": "zz", "file": "zz.wav"}]},
                       {"name": "app_start", "text": "起動の声", "folder": "voice",
                        "voice": [{"name": "aa", "file": "aa.wav"}]}])",
                                       "Alpha"));
        WriteTheme(L"beta", ThemeJson(R"("voiceVolume": 4)", "Beta"));
        for (const wchar_t* folder : {L"alpha", L"beta"})
            EXPECT_TRUE(WriteFileBytes(m_root.File(folder) + L"\\license.html", "<html><body>licence</body></html>"));
        // The folders have to be complete before this call, since it fills the engine's list from
        // them. The pages already exist by now, but they have been given the engine's address, so
        // they work with the filled list when a sheet runs.
        EXPECT_EQ(m_theme.EnumerateThemes(m_root.Path(), L"Corvelnaut"), S_OK);
    }
    // This runs before the fixture's members are destroyed, so messages still queued are
    // dispatched while the engine, the pages and the parent windows exist.
    void TearDown() override
    {
        // No window of a test may outlive it.
        PumpMessages();
    }

    // The position of a theme in the engine's list, as the page orders its entries.
    int Entry(const std::wstring& themeName) const
    {
        // The result is one higher than the list index because item 0 of the combo box stands for
        // no theme: a theme at index 0 is item 1. The comparison is exact, so Alpha and ALPHA are
        // different entries here, and a name not in the list gives -1.
        const std::vector<ThemeHeader_ST>& list = m_theme.ThemeList();
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (list[i].themeName == themeName)
                return static_cast<int>(i + 1);
        }
        return -1;
    }
    void LoadAlpha()
    {
        // The switches belong to the voice groups of the loaded theme, so the theme has to be
        // selected first. A failing assertion leaves this helper but not the test that called it.
        ASSERT_EQ(m_theme.SelectTheme(L"Alpha"), S_OK);
        m_theme.LoadVoiceGroupSwitches(g_Inifile);
    }
    // Runs a sheet of the three pages; the action works them, then the sheet is left.
    int RunPages(const std::function<void(HWND sheet)>& action, int closingButton = PSBTN_OK)
    {
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&themePage, L"テーマ設定");
        sheet.AddPage(&imagePage, L"テーマ設定(画像)");
        sheet.AddPage(&voicePage, L"テーマ設定(音声)");
        // The action has to be registered before Run, because Run returns after the sheet has been
        // closed and it is this action that closes it.
        driver.OnNextDialog([&](DialogView& view) {
            action(view.Window());
            // An ASSERT that fails inside a test's action returns from that lambda and no further,
            // so the button is still pressed here and a failed test does not leave the sheet open.
            PressSheetButton(view.Window(), closingButton);
        });
        return sheet.Run(parent.Window(), L"アプリ設定");
    }
    // The default text tells a key that is missing from one stored empty. The difference matters:
    // choosing no theme stores an empty name, while a cancelled sheet leaves the change key
    // missing.
    static std::wstring Setting(const wchar_t* key) { return g_Inifile.GetString(THEME_SECTION, key, L"(none)"); }
    // On the image page, 0 is the combo box of the position and 1 that of the pictures; the theme
    // page's choice is found with 0.
    static HWND Combo(HWND page, int nth = 0) { return FindChild(page, L"ComboBoxEx32", nth); }
    static HWND FindChild(HWND page, const wchar_t* className, int nth = 0)
    {
        return DialogView(page).ItemByClass(className, nth);
    }
    static void MoveTrackBar(HWND page, HWND trackBar, int position)
    {
        // TBM_SETPOS moves the thumb without telling the parent, so the page would not notice the
        // new value. The WM_HSCROLL that a user's drag would cause is sent by hand, with the
        // position in the high word and the track bar's handle as the sender.
        SendMessageW(trackBar, TBM_SETPOS, TRUE, position);
        SendMessageW(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(trackBar));
    }

    // Members are built in the order they are declared and destroyed in reverse. The image page's
    // initializer asks dumpView for its window, so dumpView has to stay above it.
    ScratchSettings settings;
    TestParentWindow parent{760, 640};
    TestParentWindow dumpView{300, 200};
    // Whether the browser control is on a page whose address holds the text.
    bool Shows(const wchar_t* text) const
    {
        // A part of the address is enough, so the tests do not depend on how the browser control
        // spells a local path.
        return BrowserLocation(themePage.Browser()).find(text) != std::wstring::npos;
    }

    // The page objects outlive the sheets that show them. A test can read their state after the
    // sheet has closed, and a loop can show the same objects in a second sheet.
    PropThemeSetting_CL themePage{&m_theme};
    // The second argument is the window the page makes redraw for a preview; tests count the
    // WM_SIZE messages that arrive there.
    PropThemeSettingImage_CL imagePage{&m_theme, dumpView.Window()};
    PropThemeSetting2_CL voicePage{&m_theme};
    DialogDriver driver;
};

TEST_F(ThemePagesTest, ThemePageListsTheThemesAndMarksTheStoredOne)
{
    // Two themes whose names differ only in case: the one the engine loads is marked.
    WriteTheme(L"gamma", ThemeJson(R"("voiceVolume": 2)", "ALPHA"));
    // Adds a third header to the list, so the combo box holds four items: no theme, Alpha, Beta
    // and ALPHA.
    m_theme.ReadThemeHeader(m_root.File(L"gamma"), L"Corvelnaut");
    // The stored spelling matches neither Alpha nor ALPHA exactly, so the page has to find its
    // entry without regard to case and agree with the engine on which of the two is meant.
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, L"alpha");
    ASSERT_EQ(m_theme.SelectTheme(L"alpha"), S_OK);
    // The folder is taken from the engine instead of being written out, so the preview is compared
    // with the theme that was really loaded.
    const std::wstring loaded = m_theme.CurrentThemeFolder();
    MessageBoxRecorder boxes;
    RunPages(
        [&](HWND sheet) {
            HWND page = SheetPage(sheet, THEME_PAGE);
            HWND combo = Combo(page);
            const std::vector<std::wstring> items = ComboItems(combo);
            ASSERT_EQ(items.size(), 4u);
            EXPECT_EQ(Utf8(items[0]), Utf8(L"テーマ無し"));
            EXPECT_EQ(Utf8(items[Entry(L"Alpha")]), Utf8(L"Alpha - ver 1．0"));
            EXPECT_EQ(ComboSelection(combo), Entry(L"Alpha")) << "the first header named alpha in any case";
            EXPECT_EQ(themePage.PreviewPath(), loaded + L"\\license.html");
            // The licence page shows in the browser control below the choice.
            HWND browser = themePage.Browser().Window();
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(GetParent(browser), page);
            const RECT placed = RectInParent(browser);
            EXPECT_EQ(placed.left, 8);
            EXPECT_GT(placed.top, RectInParent(combo).top);
            const RECT themeGroup = RectInParent(DialogView(page).ItemByText(L"テーマ"));
            EXPECT_LE(themeGroup.bottom, placed.top) << "the group of the choice ends above the licence";
            ChooseComboItem(combo, 0);
            // The path changes at once with the choice, while the browser follows later. That is
            // why the path is compared directly and the address is waited for. Without a theme the
            // page comes from the program's own folder.
            EXPECT_EQ(themePage.PreviewPath(), GetModuleFolder() + L"\\theme_blank.html");
            // The control loads the page in its own time: wait for it with a generous bound.
            EXPECT_TRUE(PumpUntil([&] { return Shows(L"theme_blank.html"); }, NAVIGATION_WAIT_MS))
                << Utf8(BrowserLocation(themePage.Browser()));
            ChooseComboItem(combo, Entry(L"Beta"));
            EXPECT_EQ(themePage.PreviewPath(), m_root.File(L"beta") + L"\\license.html");
            EXPECT_TRUE(PumpUntil([&] { return Shows(L"beta"); }, NAVIGATION_WAIT_MS))
                << Utf8(BrowserLocation(themePage.Browser()));
        },
        PSBTN_CANCEL);
    // Two other themes were chosen before Cancel, yet the change key was not even created and no
    // notice appeared: choosing alone previews, and storing waits for the sheet to be confirmed.
    EXPECT_EQ(Setting(THEME_KEY_CHANGE), L"(none)");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ThemePagesTest, ChoosingAnotherThemeWritesItsDefaultsForTheNextStart)
{
    struct Case
    {
        const char* name;
        std::wstring chosen;  // "" for no theme
        std::wstring storedName;
        // The volume expected in the settings: 4 is what Beta's own file gives, and 15 is the
        // value stored when no theme supplies one.
        int volume;
    };
    const Case cases[] = {
        {"another theme", L"Beta", L"Beta", 4},
        {"no theme", L"", L"", 15},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second case starts from the file and engine the first one left, so each round sets
        // everything up again. The seeded values differ from the expected results, for example
        // position 3 against -1 and audio 0 against 1, so a key the page failed to reset would
        // show.
        LoadAlpha();
        g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, L"Alpha");
        g_Inifile.WriteInt(0, THEME_SECTION, THEME_KEY_CHANGE);
        g_Inifile.WriteInt(3, THEME_SECTION, THEME_KEY_DISP_POSITION);
        g_Inifile.WriteString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, L"pic_a");
        g_Inifile.WriteInt(1, THEME_SECTION, THEME_KEY_USE_USER_TRANSPARENCY);
        g_Inifile.WriteInt(0, THEME_SECTION, THEME_KEY_ENABLE_AUDIO);
        // Alpha's first group is switched off in the file and, through the load below, in the
        // engine. Finding it on again later proves that both places were reset.
        g_Inifile.WriteInt(0, THEME_GROUP_VOICE_SECTION, L"edit_cut");
        m_theme.LoadVoiceGroupSwitches(g_Inifile);
        ASSERT_EQ(m_theme.VoiceGroups()[0].enable, 0);
        MessageBoxRecorder boxes;
        // The answer to the notice is queued before the sheet runs, because the box opens while OK
        // is being handled inside Run.
        boxes.Expect(IDOK);
        RunPages([&](HWND sheet) {
            ChooseComboItem(Combo(SheetPage(sheet, THEME_PAGE)), c.chosen.empty() ? 0 : Entry(c.chosen));
        });
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(Utf8(boxes.Boxes().back().text), Utf8(L"変更したテーマは、次回起動時に適用されます。"));
        EXPECT_EQ(Utf8(boxes.Boxes().back().caption), Utf8(L"お知らせ"));
        EXPECT_EQ(boxes.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(Setting(THEME_KEY_NAME), c.storedName);
        EXPECT_EQ(Setting(THEME_KEY_CHANGE), L"1");
        EXPECT_EQ(Setting(THEME_KEY_VOLUME), std::to_wstring(c.volume));
        EXPECT_EQ(Setting(THEME_KEY_ENABLE_AUDIO), L"1");
        EXPECT_EQ(Setting(THEME_KEY_DISP_POSITION), L"-1");
        EXPECT_EQ(Setting(THEME_KEY_DISP_IMAGE_NAME), L"");
        EXPECT_EQ(Setting(THEME_KEY_USE_USER_TRANSPARENCY), L"0");
        EXPECT_EQ(Setting(THEME_KEY_USER_TRANSPARENCY), L"70");
        // The default of -1 is a value no switch has, so getting it back means that the key is
        // missing and not merely 0 or 1.
        EXPECT_EQ(g_Inifile.GetInt(THEME_GROUP_VOICE_SECTION, L"edit_cut", -1), -1) << "the section is gone";
        EXPECT_EQ(m_theme.VoiceGroups()[0].enable, 1);
        // The running theme stays.
        EXPECT_EQ(m_theme.CurrentThemeFolder(), m_root.File(L"alpha"));
    }
}

// What counts is the choice standing at OK, not whether the combo box was touched: going to Beta
// and back to Alpha ends where it began, so there is no notice and no change mark.
TEST_F(ThemePagesTest, ReselectingTheThemeOfTheStartWritesNothing)
{
    LoadAlpha();
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, L"Alpha");
    MessageBoxRecorder boxes;
    RunPages([&](HWND sheet) {
        HWND combo = Combo(SheetPage(sheet, THEME_PAGE));
        ChooseComboItem(combo, Entry(L"Beta"));
        ChooseComboItem(combo, Entry(L"Alpha"));
    });
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Setting(THEME_KEY_CHANGE), L"(none)");
    EXPECT_EQ(Setting(THEME_KEY_NAME), L"Alpha");
}

// A choice is compared with the theme confirmed last, not with the one that is running. After Beta
// has been applied, OK alone brings no second notice, but going back to Alpha is a change again
// and brings one, although Alpha is the running theme throughout.
TEST_F(ThemePagesTest, TheLastConfirmedThemeIsStoredAndEachChangeTold)
{
    struct Case
    {
        const char* name;
        std::vector<std::wstring> steps;  // a theme to choose, or "apply"
        std::wstring stored;
        size_t notices;
    };
    const Case cases[] = {
        {"apply, then OK", {L"Beta", L"apply"}, L"Beta", 1},
        {"apply, the first theme again, OK", {L"Beta", L"apply", L"Alpha"}, L"Alpha", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadAlpha();
        g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, L"Alpha");
        MessageBoxRecorder boxes;
        // One answer is queued for each notice the case expects.
        for (size_t i = 0; i < c.notices; ++i)
            boxes.Expect(IDOK);
        // Each case has a page of its own, so the theme confirmed in one case cannot count as the
        // starting point of the next. It is the sheet's sole page, hence index 0 below.
        PropThemeSetting_CL page(&m_theme);
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&page, L"テーマ設定");
        driver.OnNextDialog([&](DialogView& view) {
            HWND combo = Combo(SheetPage(view.Window(), 0));
            for (const std::wstring& step : c.steps)
            {
                if (step == L"apply")
                    PressSheetButton(view.Window(), PSBTN_APPLYNOW);
                else
                    ChooseComboItem(combo, Entry(step));
            }
            PressSheetButton(view.Window(), PSBTN_OK);
        });
        sheet.Run(parent.Window(), L"アプリ設定");
        EXPECT_EQ(Setting(THEME_KEY_NAME), c.stored);
        EXPECT_EQ(boxes.Boxes().size(), c.notices);
    }
}

TEST_F(ThemePagesTest, ImagePageShowsTheStoredChoiceAndPreviewsEachChange)
{
    LoadAlpha();
    g_Inifile.WriteInt(3, THEME_SECTION, THEME_KEY_DISP_POSITION);
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, L"PIC_A");
    g_Inifile.WriteInt(40, THEME_SECTION, THEME_KEY_USER_TRANSPARENCY);
    g_Inifile.WriteInt(1, THEME_SECTION, THEME_KEY_USE_USER_TRANSPARENCY);
    // Puts the stored values on the engine before the sheet opens, so the previews below start
    // from a known state.
    ApplyThemeImageSettings(m_theme, g_Inifile);
    WindowSpy spy;
    RunPages(
        [&](HWND sheet) {
            HWND page = OpenSheetPage(sheet, IMAGE_PAGE);
            HWND position = Combo(page, 0);
            HWND image = Combo(page, 1);
            HWND trackBar = FindChild(page, TRACKBAR_CLASSW);
            HWND check = DialogView(page).ItemByText(L"画像の透過度を指定する");
            ASSERT_NE(trackBar, nullptr);
            EXPECT_EQ(ComboCount(position), 10);
            // Item n stands for position n - 1, because item 0 is the stored value -1. Stored 3
            // therefore selects item 4, and the ten items cover -1 to 8.
            EXPECT_EQ(ComboSelection(position), 4);
            // Images in the map's order, by file name; the stored name matched in any case.
            const std::vector<std::wstring> images = ComboItems(image);
            ASSERT_EQ(images.size(), 3u);
            EXPECT_EQ(Utf8(images[0]), Utf8(L"起動時にランダムに決定する"));
            EXPECT_EQ(images[1], L"b.png");
            EXPECT_EQ(images[2], L"a.png");
            EXPECT_EQ(ComboSelection(image), 2);
            EXPECT_EQ(SendMessageW(trackBar, TBM_GETPOS, 0, 0), 40);
            EXPECT_EQ(SendMessageW(trackBar, TBM_GETRANGEMAX, 0, 0), 100);
            EXPECT_EQ(Utf8(WindowText(DialogView(page).ItemByText(L"透過度(40)"))), Utf8(L"透過度(40)"));
            EXPECT_TRUE(DialogView(page).IsChecked(check));

            // The window may have received WM_SIZE before this point, so only the increase from
            // here on is compared.
            const size_t redrawsBefore = spy.SentTo(dumpView.Window(), WM_SIZE).size();
            ChooseComboItem(position, 9);
            EXPECT_EQ(m_theme.AlignmentOverride(), 8);
            MoveTrackBar(page, trackBar, 25);
            // The track bar counts in percent and the engine in fractions: 25 becomes 0.25.
            EXPECT_FLOAT_EQ(m_theme.AlphaOverride(), 0.25f);
            EXPECT_NE(DialogView(page).ItemByText(L"透過度(25)"), nullptr);
            // The box was checked from the stored 1, so this click switches the user's
            // transparency off.
            DialogView(page).Click(check);
            EXPECT_EQ(m_theme.AlphaOverrideOn(), 0);
            ChooseComboItem(image, 1);
            EXPECT_EQ(m_theme.OverrideImageName(), L"Pic_B");
            // The start-up entry keeps the previewed picture until the page is applied.
            ChooseComboItem(image, 0);
            EXPECT_EQ(m_theme.OverrideImageName(), L"Pic_B");
            // Five changes were made: position, track bar, check box and two picture choices. Each
            // asks for one redraw, even the last, which leaves the engine's picture as it was.
            EXPECT_EQ(spy.SentTo(dumpView.Window(), WM_SIZE).size(), redrawsBefore + 5);
        },
        PSBTN_CANCEL);
    // Cancelled: nothing stored; the main window takes the previews back.
    EXPECT_EQ(Setting(THEME_KEY_USER_TRANSPARENCY), L"40");
    EXPECT_EQ(Setting(THEME_KEY_DISP_POSITION), L"3");
    // Cancelling does not itself undo the previews on the engine; reading the stored settings
    // again does. The picture's name comes back in the spelling of the file, PIC_A, and not in
    // that of the theme.
    ApplyThemeImageSettings(m_theme, g_Inifile);
    EXPECT_FLOAT_EQ(m_theme.AlphaOverride(), 0.4f);
    EXPECT_EQ(m_theme.AlignmentOverride(), 3);
    EXPECT_EQ(m_theme.OverrideImageName(), L"PIC_A");
}

TEST_F(ThemePagesTest, ImagePageStoresItsValuesAndSetsThemOnTheEngine)
{
    LoadAlpha();
    // Damaged values select the first entries and the default transparency.
    g_Inifile.WriteInt(42, THEME_SECTION, THEME_KEY_DISP_POSITION);
    g_Inifile.WriteInt(900, THEME_SECTION, THEME_KEY_USER_TRANSPARENCY);
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, L"gone");
    RunPages([&](HWND sheet) {
        HWND page = OpenSheetPage(sheet, IMAGE_PAGE);
        EXPECT_EQ(ComboSelection(Combo(page, 0)), 0);
        EXPECT_EQ(ComboSelection(Combo(page, 1)), 0);
        EXPECT_EQ(SendMessageW(FindChild(page, TRACKBAR_CLASSW), TBM_GETPOS, 0, 0), 70);
        ChooseComboItem(Combo(page, 0), 6);
        ChooseComboItem(Combo(page, 1), 2);
        // No value is stored for this box, so it starts unchecked and the click turns it on.
        DialogView(page).Click(DialogView(page).ItemByText(L"画像の透過度を指定する"));
        MoveTrackBar(page, FindChild(page, TRACKBAR_CLASSW), 55);
    });
    // Item 6 is stored as position 5. The picture is stored by its name in the theme, pic_a,
    // although the list shows its file name, a.png.
    EXPECT_EQ(Setting(THEME_KEY_DISP_POSITION), L"5");
    EXPECT_EQ(Setting(THEME_KEY_DISP_IMAGE_NAME), L"pic_a");
    EXPECT_EQ(Setting(THEME_KEY_USE_USER_TRANSPARENCY), L"1");
    EXPECT_EQ(Setting(THEME_KEY_USER_TRANSPARENCY), L"55");
    EXPECT_EQ(m_theme.AlignmentOverride(), 5);
    EXPECT_EQ(m_theme.OverrideImageName(), L"pic_a");
    EXPECT_EQ(m_theme.AlphaOverrideOn(), 1);
    EXPECT_FLOAT_EQ(m_theme.AlphaOverride(), 0.55f);
}

TEST_F(ThemePagesTest, APictureWithAJapaneseNameChosenOnThePageIsDrawn)
{
    // The start-up picture is red; the one the user chooses, named in Japanese, green.
    CreateDirectoryW(m_root.File(L"pictures").c_str(), nullptr);
    CreateDirectoryW(m_root.File(L"pictures\\img").c_str(), nullptr);
    ASSERT_TRUE(WriteSolidPicture(m_root.File(L"pictures\\img\\start.png"), 40, 20, 0xFFFF0000));
    ASSERT_TRUE(WriteSolidPicture(m_root.File(L"pictures\\img\\haru.png"), 40, 20, 0xFF00FF00));
    // The Japanese name belongs to a second group, not to all_normal, so the page has to offer and
    // the engine has to find pictures beyond the start-up group.
    WriteTheme(L"pictures", ThemeJson(R"("images": [
        {"name": "all_normal", "folder": "img", "image": [{"name": "start", "file": "start.png"}]},
        {"name": "others", "folder": "img", "image": [{"name": "春の絵", "file": "haru.png"}]}])",
                                      "Pictures"));
    ASSERT_EQ(m_theme.ReadThemeHeader(m_root.File(L"pictures"), L"Corvelnaut"), S_OK);
    ASSERT_EQ(m_theme.SelectTheme(L"Pictures"), S_OK);
    // Makes the red picture the current one first, so a green pixel at the end can come from
    // nothing but the user's choice.
    ASSERT_EQ(m_theme.PickBackgroundImage(), "start");
    RunPages([&](HWND sheet) {
        HWND images = Combo(OpenSheetPage(sheet, IMAGE_PAGE), 1);
        const std::vector<std::wstring> items = ComboItems(images);
        // The item is looked up by its file name, so the test does not rely on the order in which
        // the pictures of two groups are listed.
        const auto chosen = std::find(items.begin(), items.end(), L"haru.png");
        ASSERT_NE(chosen, items.end());
        ChooseComboItem(images, static_cast<int>(chosen - items.begin()));
    });
    EXPECT_EQ(Utf8(Setting(THEME_KEY_DISP_IMAGE_NAME)), Utf8(L"春の絵"));
    // As the main window does after the sheet: the stored settings, then a paint.
    ApplyThemeImageSettings(m_theme, g_Inifile);
    GdiplusCanvas canvas(100, 50);
    m_theme.DrawImage(canvas.context, false, 0, 0, 100, 50, m_theme.BackgroundImageName());
    // Opaque green shows that the chosen picture was drawn, and without any transparency, since
    // none was switched on.
    EXPECT_EQ(canvas.At(80, 40), 0xFF00FF00u);
}

TEST_F(ThemePagesTest, NamesThatWouldWriteTheirOwnLinesNeverReachTheSettingsFile)
{
    CreateDirectoryW(m_root.File(L"hostile").c_str(), nullptr);
    CreateDirectoryW(m_root.File(L"hostile\\voice").c_str(), nullptr);
    ASSERT_TRUE(WriteToneWave(m_root.File(L"hostile\\voice\\v.wav"), 100));
    WriteThemeFile(L"hostile", L"img\\a.png");
    // The doubled backslashes reach the JSON as escapes, so the first parsed name holds real line
    // breaks around a section header. As keys of a settings file, the next three would read as a
    // section, as a key with a value, and with a semicolon inside. The last one is ordinary and
    // has to survive.
    const char* const groupNames[] = {"g\\r\\n[VERSION]\\r\\nnotify", "[x]", "a=b", "c;d", "plain"};
    std::string voices, images;
    int voice = 0;
    for (const char* name : groupNames)
    {
        // The voices are numbered v1 to v5, so they have distinct names while sharing one sound
        // file.
        const std::string number = std::to_string(++voice);
        voices += std::string(voices.empty() ? "" : ", ") + "{\"name\": \"" + name +
                  "\", \"folder\": \"voice\", \"voice\": [{\"name\": \"v" + number + "\", \"file\": \"v.wav\"}]}";
        images += std::string(images.empty() ? "" : ", ") + "{\"name\": \"" + name + "\", \"file\": \"a.png\"}";
    }
    WriteTheme(L"hostile", ThemeJson("\"voices\": [" + voices + "], \"images\": [{\"name\": \"all_normal\", " +
                                         "\"folder\": \"img\", \"image\": [" + images + "]}]",
                                     "Hostile"));
    ASSERT_EQ(m_theme.ReadThemeHeader(m_root.File(L"hostile"), L"Corvelnaut"), S_OK);
    // The load reports failure but still leaves the theme usable with the entries that passed,
    // which is what the pages below show.
    EXPECT_EQ(m_theme.SelectTheme(L"Hostile"), E_FAIL) << "the names are reported";
    EXPECT_EQ(Errors().size(), 9u);  // four groups, four images, and the failed load
    RunPages([&](HWND sheet) {
        HWND list = FindChild(OpenSheetPage(sheet, VOICE_PAGE), WC_LISTVIEWW);
        // Of the five groups, plain alone remains. The picture list likewise holds two items, the
        // start-up entry and plain.
        ASSERT_EQ(ListRows(list), 1);
        ListView_SetCheckState(list, 0, FALSE);
        HWND images = Combo(OpenSheetPage(sheet, IMAGE_PAGE), 1);
        ASSERT_EQ(ComboCount(images), 2);
        ChooseComboItem(images, 1);
    });
    // Read back as the next start reads the file.
    wchar_t names[4096] = L"";
    // Windows writes the section names one after another, each ended by a zero, with one more zero
    // after the last. The loop steps over each name and its zero and stops at the returned length
    // or at an empty name.
    const DWORD length = GetPrivateProfileSectionNamesW(names, 4096, settings.Path().c_str());
    std::vector<std::wstring> sections;
    for (const wchar_t* name = names; name < names + length && *name; name += wcslen(name) + 1)
        sections.push_back(name);
    // Exactly these two sections may exist; a VERSION section would mean that a name had been
    // written with its line breaks.
    EXPECT_EQ(sections, (std::vector<std::wstring>{THEME_SECTION, THEME_GROUP_VOICE_SECTION}));
    wchar_t keys[4096] = L"";
    GetPrivateProfileSectionW(THEME_GROUP_VOICE_SECTION, keys, 4096, settings.Path().c_str());
    EXPECT_EQ(std::wstring(keys), L"plain=0");
    EXPECT_EQ(Setting(THEME_KEY_DISP_IMAGE_NAME), L"plain");
}

TEST_F(ThemePagesTest, VoicePageStoresTheSwitchesAndTheVolume)
{
    LoadAlpha();
    // The stored 12 differs from Alpha's own 9, which shows that the user's volume takes
    // precedence over the theme's.
    g_Inifile.WriteInt(12, THEME_SECTION, THEME_KEY_VOLUME);
    RunPages([&](HWND sheet) {
        HWND page = OpenSheetPage(sheet, VOICE_PAGE);
        HWND list = FindChild(page, WC_LISTVIEWW);
        ASSERT_EQ(ListRows(list), 2);
        EXPECT_EQ(Utf8(ListCellText(list, 0, 1)), Utf8(L"切り取りの声"));
        EXPECT_EQ(Utf8(ListCellText(list, 1, 1)), Utf8(L"起動の声"));
        // Nothing is stored for the two groups, and a group without a stored switch counts as on.
        EXPECT_TRUE(ListView_GetCheckState(list, 0));
        EXPECT_TRUE(ListView_GetCheckState(list, 1));
        HWND trackBar = FindChild(page, TRACKBAR_CLASSW);
        EXPECT_EQ(SendMessageW(trackBar, TBM_GETPOS, 0, 0), 12);
        EXPECT_EQ(SendMessageW(trackBar, TBM_GETRANGEMAX, 0, 0), 20);
        EXPECT_NE(DialogView(page).ItemByText(L"再生音量(12)"), nullptr);
        EXPECT_TRUE(DialogView(page).IsChecked(DialogView(page).ItemByText(L"テーマの音声を鳴らす")));

        ListView_SetCheckState(list, 0, FALSE);
        // The page holds the switches in the order of the rows, so clearing row 0 gives 0 and 1.
        // The engine does not have to change before the page is applied.
        EXPECT_EQ(voicePage.Switches(), (std::vector<int>{0, 1}));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, 0x3021))) << "the sheet heard of the change";
        MoveTrackBar(page, trackBar, 18);
        EXPECT_NE(DialogView(page).ItemByText(L"再生音量(18)"), nullptr);
        DialogView(page).Click(DialogView(page).ItemByText(L"テーマの音声を鳴らす"));
    });
    EXPECT_EQ(Setting(THEME_KEY_ENABLE_AUDIO), L"0");
    EXPECT_EQ(Setting(THEME_KEY_VOLUME), L"18");
    // Each switch is stored under its group's name, including the one left on, so both keys exist
    // after OK.
    EXPECT_EQ(g_Inifile.GetInt(THEME_GROUP_VOICE_SECTION, L"edit_cut", -1), 0);
    EXPECT_EQ(g_Inifile.GetInt(THEME_GROUP_VOICE_SECTION, L"app_start", -1), 1);
    EXPECT_EQ(m_theme.VoiceGroups()[0].enable, 0);
    EXPECT_EQ(m_theme.VoiceEnabled(), 0);
    EXPECT_EQ(m_theme.VoiceVolume(), 18);
}

// Both pages have changes when OK is pressed. The voice page still shows Alpha's groups and
// volume, so writing them would put Alpha's switches and its volume 9 over the defaults just
// stored for Beta.
TEST_F(ThemePagesTest, AThemeChangeInTheSameSheetKeepsTheVoicePageFromWriting)
{
    LoadAlpha();
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, L"Alpha");
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    RunPages([&](HWND sheet) {
        HWND list = FindChild(OpenSheetPage(sheet, VOICE_PAGE), WC_LISTVIEWW);
        ListView_SetCheckState(list, 1, FALSE);
        ChooseComboItem(Combo(OpenSheetPage(sheet, THEME_PAGE)), Entry(L"Beta"));
    });
    EXPECT_EQ(Setting(THEME_KEY_NAME), L"Beta");
    // This is Beta's volume, so the voice page did not write over it.
    EXPECT_EQ(Setting(THEME_KEY_VOLUME), L"4");
    EXPECT_EQ(g_Inifile.GetInt(THEME_GROUP_VOICE_SECTION, L"app_start", -1), -1);
    EXPECT_EQ(m_theme.VoiceGroups()[1].enable, 1);

    // Until the next start every later sheet's voice page writes nothing either.
    PropThemeSetting2_CL later(&m_theme);
    HWND owner = nullptr;
    PropSheet_CL sheet(&owner);
    sheet.AddPage(&later, L"テーマ設定(音声)");
    driver.OnNextDialog([](DialogView& view) {
        ListView_SetCheckState(FindChild(SheetPage(view.Window(), 0), WC_LISTVIEWW), 0, FALSE);
        PressSheetButton(view.Window(), PSBTN_OK);
    });
    sheet.Run(parent.Window(), L"アプリ設定");
    // The page did receive the apply, so the missing key and the unchanged switch below come from
    // its decision not to write, not from an apply that failed to reach it.
    EXPECT_EQ(later.Applied(), 1);
    EXPECT_EQ(g_Inifile.GetInt(THEME_GROUP_VOICE_SECTION, L"edit_cut", -1), -1);
    EXPECT_EQ(m_theme.VoiceGroups()[0].enable, 1);
}

// The voice aa comes first by name, although its group is second in the list and switched off.
// Test play thus looks at all the theme's voices and does not consult the switches.
TEST_F(ThemePagesTest, TestPlayTakesTheFirstVoiceByNameWhateverTheSwitches)
{
    LoadAlpha();
    g_Inifile.WriteInt(0, THEME_GROUP_VOICE_SECTION, L"app_start");
    m_theme.LoadVoiceGroupSwitches(g_Inifile);
    RunPages(
        [&](HWND sheet) {
            HWND page = OpenSheetPage(sheet, VOICE_PAGE);
            EXPECT_FALSE(ListView_GetCheckState(FindChild(page, WC_LISTVIEWW), 1));
            // The spaces belong to the button's caption, and the wide ones to that of the stop
            // button below, so the lookup text has to contain them.
            DialogView(page).Click(DialogView(page).ItemByText(L" テスト再生 "));
            EXPECT_EQ(voicePage.TestVoicePath(), m_root.File(L"alpha\\voice\\aa.wav"));
            DialogView(page).Click(DialogView(page).ItemByText(L"\x3000\x3000停止\x3000\x3000"));
        },
        PSBTN_CANCEL);
}

// With no voices to choose from, the button answers with a notice and leaves the path of the test
// voice empty.
TEST_F(ThemePagesTest, TestPlayWithoutVoicesSaysSo)
{
    ASSERT_EQ(m_theme.SelectTheme(L"Beta"), S_OK);
    MessageBoxRecorder boxes;
    // The notice opens while the click is being handled, so its answer has to be queued before the
    // sheet runs.
    boxes.Expect(IDOK);
    RunPages(
        [&](HWND sheet) {
            HWND page = OpenSheetPage(sheet, VOICE_PAGE);
            EXPECT_EQ(ListRows(FindChild(page, WC_LISTVIEWW)), 0);
            DialogView(page).Click(DialogView(page).ItemByText(L" テスト再生 "));
        },
        PSBTN_CANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Utf8(boxes.Boxes()[0].text), Utf8(L"このテーマには音声ファイルがありません。"));
    EXPECT_EQ(Utf8(boxes.Boxes()[0].caption), Utf8(L"お知らせ"));
    EXPECT_EQ(voicePage.TestVoicePath(), L"");
}
}
