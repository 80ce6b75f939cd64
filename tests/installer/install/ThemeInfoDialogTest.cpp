// The licence dialog under Xvfb: its texts and layout in both modes, the licence page in the
// browser control or, where the control cannot be made, a note with the page's path, and
// installing and uninstalling from its button.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/text/PathHelpers.h"
#include "library/windows/ClientLayout.h"
#include "tests/installer/install/InstallTestFixture.h"
#include "tests/support/BrowserLocation.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EscapeKey.h"

using namespace installertest;

namespace
{
// Passed as the dialog's list of control libraries. The named library does not exist, so the
// browser control cannot be made and the dialog has to fall back to its note, whatever the machine
// has installed.
const std::vector<AtlLibrary_ST> NO_ATL = {{L"no-such-atl.dll", L"AtlAxWinNone"}};

// A control that was given no font answers WM_GETFONT with null. GetObjectW then fails and the
// zeroed structure is returned.
LOGFONTW FontOf(HWND control)
{
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// The position is relative to the parent, as the dialog's layout is; what names the control in a
// failure, since the numbers alone would not tell which one is off.
void ExpectRect(HWND window, int x, int y, int width, int height, const char* what)
{
    RECT rect = RectInParent(window);
    EXPECT_EQ(x, rect.left) << what;
    EXPECT_EQ(y, rect.top) << what;
    EXPECT_EQ(width, rect.right - rect.left) << what;
    EXPECT_EQ(height, rect.bottom - rect.top) << what;
}

using ThemeDialog = InstallTest;
}

TEST_F(ThemeDialog, InstallModeShowsTheLicencePageAboveTheButton)
{
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
    HWND window = dialog.CreateModeless(0, 0, nullptr);
    ASSERT_TRUE(window);
    PumpMessages();
    EXPECT_EQ(L"テーマのインストール", WindowText(window));
    EXPECT_EQ(L"このテーマをインストールする", WindowText(dialog.ActionButton()->Window()));
    EXPECT_EQ(L"テーマ情報", WindowText(dialog.InfoGroup()->Window()));
    // Without a sizing border the layout checked below is the one the user keeps for as long as
    // the dialog is open.
    EXPECT_FALSE(StyleOf(window) & WS_THICKFRAME);
    // Minimised or maximised it would only hide the question or stretch a page of fixed size.
    EXPECT_FALSE(StyleOf(window) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // The button's font: the default GUI font at twice its size, thin.
    LOGFONTW normal = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(normal), &normal);
    LOGFONTW button = FontOf(dialog.ActionButton()->Window());
    // The default GUI font's height is normally negative, meaning character height, and doubling
    // keeps the sign: -11 gives -22.
    EXPECT_EQ(normal.lfHeight * 2, button.lfHeight);
    EXPECT_EQ(100, button.lfWeight);

    HWND page = dialog.Browser().Window();
    ASSERT_TRUE(page) << "the browser control was not created";
    EXPECT_EQ(window, GetParent(page));
    // The page and the note exclude each other; NO_ATL below tests the opposite case.
    EXPECT_EQ(nullptr, dialog.LicenceNote());
    // The control may report its location as a URL or as a path, so just the file name is looked
    // for.
    EXPECT_NE(std::wstring::npos, BrowserLocation(dialog.Browser()).find(L"license.html")) << Utf8(BrowserLocation(dialog.Browser()));

    RECT client;
    GetClientRect(window, &client);
    const SIZE unit = MeasureLayoutUnit(dialog.Font());
    const int W = client.right, H = client.bottom, u = unit.cx, v = unit.cy;
    // The layout is counted in units of the dialog's font. With a client area of 600 by 400 and a
    // unit of 6 by 12, the button begins at 400 - 6 - 36 = 358 and is 36 high, which leaves half a
    // unit below it. The group box ends at 346, and the browser runs from 12 to 340 inside it. The
    // divisions truncate, so an odd v has to be halved in the same places as in the dialog.
    const int buttonTop = H - v / 2 - 3 * v;
    ExpectRect(dialog.ActionButton()->Window(), u / 2, buttonTop, W - u, 3 * v, "button");
    ExpectRect(dialog.InfoGroup()->Window(), u / 2, 0, W - u, buttonTop - v, "group box");
    ExpectRect(page, u, v, W - 2 * u, buttonTop - 2 * v - v / 2, "browser");

    // The installed themes were read when the dialog opened.
    ASSERT_EQ(1u, dialog.InstalledThemes().ThemeList().size());
    // This is the theme that SetUp wrote to the data folder; the unpacked one must not appear, as
    // it is not installed yet.
    EXPECT_EQ(L"Installed", dialog.InstalledThemes().ThemeList()[0].themeName);
}

TEST_F(ThemeDialog, UninstallModeNamesItsAction)
{
    RecordingThemeDialog dialog(data.Theme(L"Installed"), THEME_DIALOG_UNINSTALL);
    HWND window = dialog.CreateModeless(0, 0, nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(L"テーマのアンインストール", WindowText(window));
    EXPECT_EQ(L"このテーマをアンインストールする", WindowText(dialog.ActionButton()->Window()));
    // The page shown is that of the theme about to be removed, recognised by its folder name in
    // the location.
    EXPECT_NE(std::wstring::npos, BrowserLocation(dialog.Browser()).find(L"Installed")) << Utf8(BrowserLocation(dialog.Browser()));
}

TEST_F(ThemeDialog, WithoutTheBrowserControlItSaysWhereTheLicenceIsAndStillInstalls)
{
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL, NO_ATL);
    HWND window = dialog.CreateModeless(0, 0, nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(nullptr, dialog.Browser().Window());
    // Stops the test when there is no note, because the next lines call through the pointer.
    ASSERT_TRUE(dialog.LicenceNote());
    EXPECT_EQ(L"ライセンスを表示できません。\r\n" + unpacked + L"\\license.html",
              WindowText(dialog.LicenceNote()->Window()));
    // The note takes the page's place.
    RECT client;
    GetClientRect(window, &client);
    const SIZE unit = MeasureLayoutUnit(dialog.Font());
    RECT rect = RectInParent(dialog.LicenceNote()->Window());
    EXPECT_EQ(unit.cx, rect.left);
    EXPECT_EQ(unit.cy, rect.top);
    // One unit is left free on either side, the same width the browser gets in the test above.
    EXPECT_EQ(client.right - 2 * unit.cx, rect.right - rect.left);
    bool logged = false;
    for (const std::wstring& line : log.Messages())
        logged = logged || line == L"ライセンスページを表示できません \"" + unpacked + L"\\license.html\"";
    EXPECT_TRUE(logged);
    // The modeless window is closed before a second dialog runs modally, so the driver has a
    // single dialog to deal with.
    DestroyWindow(window);

    RecordingThemeDialog modal(unpacked, THEME_DIALOG_INSTALL, NO_ATL);
    EXPECT_EQ(std::vector<std::wstring>{L"お知らせ: テーマのインストールが完了しました。"},
              WithBoxes({IDOK}, [&] { EXPECT_EQ(0, RunAndPress(modal)); }));
    EXPECT_TRUE(Installed(L"Spring"));
}

// A refused install says why in its message, in the words of the log's line, and still
// opens the log with the reader's trace lines.
TEST_F(ThemeDialog, FailedInstallSaysWhyAndOpensTheLogWithTheReadersLines)
{
    // The archive's theme.json, and the reason (every refusal's is in ThemeTargetTest).
    const std::pair<std::string, std::wstring> cases[] = {
        {ThemeJsonOf(L"..\\victim"), L"themeNameがフォルダ名として使えません \"..\\victim\""},
        {ThemeJsonOf(L"Spring", "1.0", "AnotherEditor"),
         L"テーマの確認に失敗しました。\"application\"がCorvelnautではありません。( \"AnotherEditor\" )"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Utf8(c.second));
        // The fixture's log lasts for the whole test; without this the second case could find the
        // lines of the first.
        log.Clear();
        // Writes over the theme.json that SetUp or the case before left. The folder is still there
        // the second time because a refused install does not take it away.
        ASSERT_TRUE(WriteThemeFolder(unpacked, c.first));
        RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
        std::vector<UINT> types;
        const std::vector<std::wstring> shown = WithBoxes({IDOK}, [&] { EXPECT_EQ(0, RunAndPress(dialog)); }, &types);
        ASSERT_EQ(1u, shown.size());
        // The box repeats the log's reason word for word after a line break, so c.second serves
        // for the box here and for the log below.
        EXPECT_EQ(L"お知らせ: テーマのインストールに失敗しました。\r\n" + c.second, shown[0]);
        const std::vector<std::wstring> lines = log.Messages();
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), c.second)) << "not in the log";
        EXPECT_EQ(std::vector<UINT>{MB_ICONHAND}, types);
        // RecordingThemeDialog records the path instead of opening a viewer. One entry also means
        // that the log was opened once and not twice.
        EXPECT_EQ(std::vector<std::wstring>{g_LogFile.path}, dialog.openedLogs);
        bool traced = false;
        // A result of 0 from find means the line begins with the reader's opening words; the rest
        // of the line is left open.
        for (const std::wstring& line : lines)
            traced = traced || line.find(L"★テーマファイルを読み込みます。") == 0;
        EXPECT_TRUE(traced);
        EXPECT_FALSE(Installed(L"Spring"));
        EXPECT_TRUE(FileExists(unpacked + L"\\theme.json")) << "the unpacked theme stays for the drop to remove";
    }
}

TEST_F(ThemeDialog, UninstallDeletesTheThemeOrReportsWhatStayed)
{
    struct Case
    {
        bool readOnlyFile;
        const wchar_t* message;
        UINT icon;
    };
    const Case cases[] = {
        {false, L"お知らせ: テーマのアンインストールが完了しました。", MB_ICONINFORMATION},
        {true, L"お知らせ: テーマのアンインストールに失敗しました。", MB_ICONHAND},
    };
    for (const Case& c : cases)
    {
        // Written anew for each case, because the first one deletes the theme.
        const std::wstring folder = data.Theme(L"Installed");
        ASSERT_TRUE(WriteThemeFolder(folder, ThemeJsonOf(L"Installed")));
        ASSERT_TRUE(WriteFileBytes(folder + L"\\voice.wav", "RIFF"));
        if (c.readOnlyFile)
        {
            ASSERT_TRUE(SetFileAttributesW((folder + L"\\voice.wav").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        RecordingThemeDialog dialog(folder, THEME_DIALOG_UNINSTALL);
        std::vector<UINT> types;
        EXPECT_EQ(std::vector<std::wstring>{c.message},
                  WithBoxes({IDOK}, [&] { EXPECT_EQ(0, RunAndPress(dialog)); }, &types));
        EXPECT_EQ(std::vector<UINT>{c.icon}, types);
        // A failed install opens the log, a failed uninstall does not.
        EXPECT_TRUE(dialog.openedLogs.empty());
        // The flag serves as the expected value too: the file is still there exactly when it was
        // read-only.
        EXPECT_EQ(c.readOnlyFile, FileExists(folder + L"\\voice.wav"));
        if (c.readOnlyFile)
            SetFileAttributesW((folder + L"\\voice.wav").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(ThemeDialog, UninstallNeverDeletesAFolderOutsideTheThemesFolder)
{
    const std::wstring outside = scratch.File(L"outside");
    ASSERT_TRUE(WriteThemeFolder(outside, ThemeJsonOf(L"Outside")));
    // The path is built from the themes folder, but its two ".." parts climb out again and on to
    // the scratch folder's outside theme. A check that merely compared the beginning of the text
    // would take it for an installed theme.
    RecordingThemeDialog dialog(data.Theme(L"..\\..\\") + GetFileNameOfPath(scratch.Path()) + L"\\outside",
                                THEME_DIALOG_UNINSTALL);
    EXPECT_EQ(std::vector<std::wstring>{L"お知らせ: テーマのアンインストールに失敗しました。"},
              WithBoxes({IDOK}, [&] { EXPECT_FALSE(dialog.UninstallTheme()); }));
    EXPECT_TRUE(FileExists(outside + L"\\theme.json"));
}

TEST_F(ThemeDialog, ClosingTheDialogDoesNothing)
{
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
    DialogDriver driver;
    // Registered before DoModal, which does not return until the dialog has closed.
    driver.OnNextDialog([](DialogView& view) { view.Close(); });
    EXPECT_EQ(0, dialog.DoModal(0, 0, nullptr));
    EXPECT_FALSE(Installed(L"Spring"));
    EXPECT_TRUE(FileExists(unpacked + L"\\theme.json"));
}

TEST_F(ThemeDialog, EscClosesItWithoutInstallingOrUninstalling)
{
    for (int mode : {THEME_DIALOG_INSTALL, THEME_DIALOG_UNINSTALL})
    {
        SCOPED_TRACE(mode == THEME_DIALOG_INSTALL ? "install" : "uninstall");
        const std::wstring folder = mode == THEME_DIALOG_INSTALL ? unpacked : data.Theme(L"Installed");
        std::unique_ptr<RecordingThemeDialog> dialog;
        EscapeFromEveryKind(
            [&] {
                // Each run gets a dialog of its own. The pointer lives outside the lambda, so the
                // dialog lasts until the next run replaces it or the loop pass ends.
                dialog.reset(new RecordingThemeDialog(folder, mode));
                return dialog->DoModal(0, 0, nullptr);
            },
            nullptr,
            [&](const std::wstring&, INT_PTR result) {
                // Pressing the action button also ends the dialog with 0, so the result cannot
                // show whether anything was done. The three folder checks after it do.
                EXPECT_EQ(0, result);
                EXPECT_FALSE(Installed(L"Spring"));
                EXPECT_TRUE(Installed(L"Installed"));
                EXPECT_TRUE(FileExists(unpacked + L"\\theme.json"));
            });
    }
}
