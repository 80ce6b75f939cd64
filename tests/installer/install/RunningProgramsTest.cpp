// The check for running editors and grep tools before a theme changes: which windows count,
// and the question, the closing and the waiting with stand-ins for the programs running as
// processes of their own.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "installer/install/RunningPrograms.h"
#include "library/sharedmemory/Mutex.h"
#include "tests/installer/install/InstallTestFixture.h"
#include "tests/support/HelperProcess.h"

using namespace installertest;

namespace
{
// The message box text is compared whole, so the line break and the full stop count as well.
const wchar_t QUESTION[] = L"実行中のCorvelnautもしくは、Siltmorranを検出しました。\r\n終了してもよろしいですか。";
const wchar_t EDITOR_TITLE[] = L"無題 - Corvelnaut";

// A running editor (holding the suite's running mark) or grep tool, which ignores the first
// closesIgnored WM_CLOSE messages.
class RunningProgram : public HelperProcess
{
public:
    RunningProgram(const wchar_t* kind, int closesIgnored) : HelperProcess(L"InstallerRunningTest")
    {
        started = Start(L"\"" + ProgramBesideTest(L"installer_program_standin.exe") + L"\" " + kind + L" " +
                        ReadyName() + L" " + QuitName() + L" " + std::to_wstring(closesIgnored)) &&
                  WaitReady();
    }
    bool started = false;
};

// Gives null when no such window exists, which is how the tests tell that the editor has gone.
HWND EditorWindow()
{
    return FindWindowW(L"MainWindowClass", EDITOR_TITLE);
}
}

TEST(RunningPrograms, EditorsByClassAndNameGrepToolsByTitle)
{
    struct Case
    {
        const wchar_t* className;
        const wchar_t* title;
        bool counted;
    };
    // The class is compared without regard to case, but the editor's name in the title is not:
    // "mainwindowCLASS" counts and "- corvelnaut" does not. The grep tool is the reverse: any
    // class will do, its title must be the whole name, and case is ignored. The installer's own
    // title contains the editor's name, yet its dialog class #32770 keeps it from counting as an
    // editor.
    const Case cases[] = {
        {L"MainWindowClass", L"無題 - Corvelnaut", true},
        {L"mainwindowCLASS", L"a.bin [ C:\\data ] - Corvelnaut", true},
        {L"MainWindowClass", L"Corvelnaut", true},
        {L"MainWindowClass", L"無題 - corvelnaut", false},
        {L"MainWindowClass", L"メモ帳", false},
        {L"OtherWindowClass", L"無題 - Corvelnaut", false},
        {L"#32770", L"Corvelnaut - テーマインストーラ", false},
        {L"#32770", L"Siltmorran", true},
        {L"AnyClass", L"siltmorran", true},
        {L"#32770", L"Siltmorran - 検索", false},
        {L"MainWindowClass", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.counted, IsSuiteProgramWindow(c.className, c.title)) << Utf8(c.className) << " " << Utf8(c.title);
}

using RunningProgramCheck = InstallTest;

// Written in the "caption: text" form in which WithBoxes returns each box.
const std::wstring ASKED = std::wstring(L"お知らせ: ") + QUESTION;
const std::wstring INSTALLED = L"お知らせ: テーマのインストールが完了しました。";

TEST_F(RunningProgramCheck, NothingRunningAsksNothing)
{
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
    std::vector<UINT> types;
    // One box in the list means the question was not shown, since WithBoxes records the boxes in
    // the order they came.
    EXPECT_EQ(std::vector<std::wstring>{INSTALLED},
              WithBoxes({IDOK}, [&] { EXPECT_TRUE(dialog.InstallTheme()); }, &types));
    EXPECT_EQ(std::vector<UINT>{MB_ICONINFORMATION}, types);
    EXPECT_TRUE(Installed(L"Spring"));
}

TEST_F(RunningProgramCheck, CancelLeavesTheEditorRunningAndInstallsNothing)
{
    RunningProgram editor(L"editor", 0);
    ASSERT_TRUE(editor.started);
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
    std::vector<UINT> types;
    // IDCANCEL answers the question and IDOK the notice that follows it. The answers are used up
    // in order, so they must match the sequence of the expected texts.
    EXPECT_EQ((std::vector<std::wstring>{ASKED, L"お知らせ: テーマのインストールをキャンセルしました。"}),
              WithBoxes({IDCANCEL, IDOK}, [&] { EXPECT_FALSE(dialog.InstallTheme()); }, &types));
    EXPECT_EQ((std::vector<UINT>{MB_OKCANCEL | MB_ICONINFORMATION, MB_ICONINFORMATION}), types);
    EXPECT_FALSE(Installed(L"Spring"));
    EXPECT_TRUE(FileExists(unpacked + L"\\theme.json"));
    EXPECT_TRUE(EditorWindow()) << "the editor was closed";
    // OpenMutexW opens an existing mutex and does not create one, so a handle shows that some
    // process still has the mark.
    HANDLE mark = OpenMutexW(SYNCHRONIZE, FALSE, SUITE_MUTEX_NAME);
    EXPECT_TRUE(mark) << "the stand-in holds the suite's running mark";
    if (mark)
        CloseHandle(mark);
}

TEST_F(RunningProgramCheck, OkClosesTheEditorAndInstallsOnceItHasGone)
{
    RunningProgram editor(L"editor", 0);
    ASSERT_TRUE(editor.started);
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
    const DWORD start = GetTickCount();
    EXPECT_EQ((std::vector<std::wstring>{ASKED, INSTALLED}),
              WithBoxes({IDOK, IDOK}, [&] { EXPECT_TRUE(dialog.InstallTheme()); }));
    // The subtraction is unsigned and stays right when the tick count wraps. Staying below the
    // full wait shows that the install went on as soon as the window was gone, and did not sleep
    // through the whole period.
    EXPECT_LT(GetTickCount() - start, ThemeInfoDialog_CL::CLOSE_WAIT_MS) << "waited although the editor had gone";
    EXPECT_FALSE(EditorWindow());
    EXPECT_TRUE(Installed(L"Spring"));
    EXPECT_EQ(0, editor.Quit());
}

TEST_F(RunningProgramCheck, EditorThatStaysOpenIsAskedAboutAgainAfterTheWait)
{
    // As an editor whose user keeps it open when it asks to save: the first WM_CLOSE is refused.
    RunningProgram editor(L"editor", 1);
    ASSERT_TRUE(editor.started);
    RecordingThemeDialog dialog(unpacked, THEME_DIALOG_INSTALL);
    const DWORD start = GetTickCount();
    EXPECT_EQ((std::vector<std::wstring>{ASKED, ASKED, INSTALLED}),
              WithBoxes({IDOK, IDOK, IDOK}, [&] { EXPECT_TRUE(dialog.InstallTheme()); }));
    // The tick count advances in coarse steps, so a full wait can read slightly short; the 100 ms
    // margin absorbs that.
    EXPECT_GE(GetTickCount() - start, ThemeInfoDialog_CL::CLOSE_WAIT_MS - 100);
    EXPECT_TRUE(Installed(L"Spring"));
}

TEST_F(RunningProgramCheck, GrepToolIsFoundByItsTitleBeforeAnUninstall)
{
    RunningProgram grep(L"grep", 0);
    ASSERT_TRUE(grep.started);
    // The same dialog object serves both attempts below, so a cancelled uninstall must leave it
    // fit to be run again.
    RecordingThemeDialog dialog(data.Theme(L"Installed"), THEME_DIALOG_UNINSTALL);
    EXPECT_EQ((std::vector<std::wstring>{ASKED, L"お知らせ: テーマのアンインストールをキャンセルしました。"}),
              WithBoxes({IDCANCEL, IDOK}, [&] { EXPECT_FALSE(dialog.UninstallTheme()); }));
    EXPECT_TRUE(Installed(L"Installed"));
    // A null class name matches windows of any class, in keeping with the rule that the title
    // alone identifies this tool.
    EXPECT_TRUE(FindWindowW(nullptr, L"Siltmorran"));

    // Closed at the next attempt.
    EXPECT_EQ((std::vector<std::wstring>{ASKED, L"お知らせ: テーマのアンインストールが完了しました。"}),
              WithBoxes({IDOK, IDOK}, [&] { EXPECT_TRUE(dialog.UninstallTheme()); }));
    EXPECT_FALSE(FileExists(data.Theme(L"Installed")));
    EXPECT_EQ(0, grep.Quit());
}
