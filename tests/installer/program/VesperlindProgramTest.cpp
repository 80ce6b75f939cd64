// The theme installer as a program: its files and log lines in its own folder, the themes it
// lists from there, one running copy, its about box and its end on WM_CLOSE.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/installer/InstallerTestFiles.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

#if !defined(VESPERLIND_EXE)
#error "VESPERLIND_EXE names the built program"
#endif

using namespace installertest;

namespace
{
const wchar_t TITLE[] = L"Corvelnaut - テーマインストーラ";
// The name the editor starts the installer by.
const wchar_t PROGRAM[] = L"Corvelnaut_Vesperlind.exe";

// Each test gets its own scratch folder with one theme, a copy of the program and a running first
// copy whose main dialog is in window; each test ends that copy itself with CloseAndWait. Members
// are destroyed in reverse order, so first goes before scratch, whose folder the program runs in.
class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        programFolder = scratch.File(L"プログラム フォルダ");
        ASSERT_TRUE(CreateDirectoryW(programFolder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((programFolder + L"\\theme").c_str(), nullptr));
        // The theme has to be on disk before Start, as the list test counts it right after the
        // program has come up.
        ASSERT_TRUE(WriteThemeFolder(programFolder + L"\\theme\\sakura", ThemeJsonOf(L"桜", "1.2")));
        ASSERT_TRUE(ProgramProcess::Place(VESPERLIND_EXE, programFolder, PROGRAM)) << "cannot copy the program";
        ASSERT_TRUE(first.Start(programFolder, PROGRAM));
        window = WaitForWindow(first.Id(), TITLE);
        ASSERT_TRUE(window) << "the main dialog did not appear";
        ASSERT_TRUE(first.WaitUntilIdle()) << "the installer did not finish starting";
    }
    std::wstring Log() { return Utf16File(programFolder + L"\\logCorvelnaut_Vesperlind.txt"); }

    ScratchFolder scratch;
    std::wstring programFolder;
    ProgramProcess first;
    HWND window = nullptr;
};
}

TEST_F(Program, StartsInItsOwnFolderListsItsThemesAndEndsOnClose)
{
    ExpectStartedIn(programFolder, L"Corvelnaut_Vesperlind.ini", L"logCorvelnaut_Vesperlind.txt");
    HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(1, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));

    // The ini is read only after the process has ended, so anything saved on closing is already in
    // it.
    EXPECT_EQ(0u, first.CloseAndWait(window));
    EXPECT_NE(std::wstring::npos, Utf16File(programFolder + L"\\Corvelnaut_Vesperlind.ini").find(L"[WINDOW]"));
}

TEST_F(Program, SecondCopyRestoresTheFirstAndEnds)
{
    // The window must really be minimised before the second copy starts, or the later check that
    // it is no longer iconic would pass without any restoring.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(window) != FALSE; }));
    ProgramProcess second;
    ASSERT_TRUE(second.Start(programFolder, PROGRAM));
    EXPECT_EQ(0u, second.WaitForExit());
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window); })) << "the first copy stayed minimised";
    EXPECT_EQ(window, FindWindowW(L"#32770", TITLE));
    // The inner find gives the place of the first start line and the outer one searches on from
    // the character after it, so a second start line is what would be found.
    EXPECT_EQ(std::wstring::npos, Log().find(L"★★★★★ アプリ起動 ★★★★★", Log().find(L"★★★★★ アプリ起動 ★★★★★") + 1))
        << "the second copy started up";
    EXPECT_EQ(0u, first.CloseAndWait(window));
}

TEST_F(Program, AboutBoxShowsTheVersion)
{
    // Posted, because a sent message would return only after its handler, which for a modal box
    // means after the box has closed.
    PostMessageW(window, WM_COMMAND, 121, 0);
    HWND about = WaitForWindow(first.Id(), L"バージョン情報 Vesperlind");
    ASSERT_TRUE(about);
    // The dots in the version are fullwidth characters; ASCII dots would not match.
    EXPECT_EQ(L"Vesperlind, Version 1．3．0", ControlText(GetDlgItem(about, 1000)));
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(about); }));
    EXPECT_EQ(0u, first.CloseAndWait(window));
}
