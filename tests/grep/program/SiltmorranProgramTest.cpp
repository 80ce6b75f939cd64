// The grep tool as a program: start-up files and log lines, a search driven through its
// window from outside, and the end on WM_CLOSE.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "grep/program/GrepStartup.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

#ifndef SILTMORRAN_EXE
#error "SILTMORRAN_EXE names the built program"
#endif

using namespace greptest;

namespace
{
class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Ready()) << "cannot copy the program";
        programFolder = program.Folder();
        ASSERT_TRUE(program.Start());
        window = program.WaitForWindowTitled(L"Siltmorran");
        ASSERT_TRUE(window) << "the main dialog did not appear";
    }
    DWORD CloseAndWait()
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return program.WaitForExit();
    }

    ScratchFolder scratch;
    ProgramProcess program{WinePathOf(SILTMORRAN_EXE), scratch.File(L"prog")};
    std::wstring programFolder;
    HWND window = nullptr;
};
}

TEST_F(Program, StartsInItsOwnFolderAndEndsOnClose)
{
    std::wstring log = ReadUtf16File(programFolder + L"\\logGrep.txt");
    EXPECT_NE(std::wstring::npos, log.find(L"Inifile新規作成 = "));
    EXPECT_NE(std::wstring::npos, log.find(L"★★★★★ アプリ起動 ★★★★★"));
    EXPECT_NE(std::wstring::npos, log.find(L"DataFolderPath = \"" + programFolder + L"\""));
    EXPECT_EQ(std::string("\xFF\xFE", 2), ReadFileBytes(programFolder + L"\\Siltmorran.ini").substr(0, 2));

    HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, SUITE_MUTEX_NAME);
    EXPECT_TRUE(running) << "the suite's running mark is missing";
    if (running)
        CloseHandle(running);

    EXPECT_EQ(0u, CloseAndWait());
    // The window's place was kept for the next start.
    EXPECT_NE(std::wstring::npos, ReadUtf16File(programFolder + L"\\Siltmorran.ini").find(L"[WINDOW]"));
}

TEST_F(Program, SearchFromTheWindowReportsAndListsTheHits)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(WriteBytes(tree + L"\\a.dat", {0x10, 0x20, 0x10, 0x20}));
    ASSERT_TRUE(WriteBytes(tree + L"\\b.dat", {0x20, 0x10, 0x20}));

    // Controls are numbered in creation order from 0x1100: search, close, label, filter,
    // label, path, browse, check box, then the pattern box.
    HWND path = GetDlgItem(window, 0x1105);
    HWND patternBox = GetDlgItem(window, 0x1108);
    ASSERT_TRUE(path);
    ASSERT_TRUE(patternBox);
    HWND patternEdit = reinterpret_cast<HWND>(SendMessageW(patternBox, CBEM_GETEDITCONTROL, 0, 0));
    ASSERT_TRUE(patternEdit);
    SendMessageW(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(tree.c_str()));
    SendMessageW(patternEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1020"));
    PostMessageW(GetDlgItem(window, 0x1100), BM_CLICK, 0, 0);

    HWND box = program.WaitForWindowTitled(L"検索結果");
    ASSERT_TRUE(box) << "no result message";
    EXPECT_EQ(L"3件見つかりました。", MessageBoxText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5000));

    HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(3, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(L" 10 20", RemoteControlText(patternEdit));
    EXPECT_EQ(0u, CloseAndWait());
    std::wstring settings = ReadUtf16File(programFolder + L"\\Siltmorran.ini");
    EXPECT_NE(std::wstring::npos, settings.find(L"search_path=" + tree));
    EXPECT_NE(std::wstring::npos, settings.find(L"item0=1: 10 20"));
}
