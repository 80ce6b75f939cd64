// The three programs in one folder, as scripts/run lays them out (and as they ship), with
// that folder as their one data folder: a hit double-clicked in the grep tool is selected in
// the editor that has the file open, and the editor's theme-install command starts the
// installer from the same folder.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/grep/support/GrepProgramWindow.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

#ifndef SUITE_LAYOUT
#error "SUITE_LAYOUT names the folder the build lays the programs out in"
#endif

using namespace greptest;

namespace
{
const wchar_t EDITOR_CLASS[] = L"MainWindowClass";
const wchar_t INSTALLER_TITLE[] = L"Corvelnaut - テーマインストーラ";

class SuiteFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        SetTestTimeLimit(120);
        // A copy of the laid-out folder: the data the programs write stays with the test.
        folder = scratch.File(L"スイート フォルダ");
        ASSERT_TRUE(MakeFolder(folder));
        const std::wstring layout = BuiltProgram(SUITE_LAYOUT);
        std::vector<std::wstring> copied;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((layout + L"\\*").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE) << "nothing laid out in " << SUITE_LAYOUT;
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                copied.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        for (const std::wstring& name : copied)
            ASSERT_TRUE(CopyFileW((layout + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE)) << Utf8(name);
    }

    // Starts the editor of the folder with the arguments and waits for its main window.
    HWND StartEditor(const std::wstring& arguments)
    {
        if (!editor.Start(folder, L"Corvelnaut.exe", arguments))
            return nullptr;
        return WaitForWindowOfClass(editor.Id(), EDITOR_CLASS, 60000);
    }
    std::wstring EditorStatus(HWND window, int part)
    {
        return RemoteStatusBarText(editor.Handle(), FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr), part);
    }
    bool WaitForEditorStatus(HWND window, int part, const std::wstring& text)
    {
        return PumpUntil([&] { return EditorStatus(window, part) == text; }, 30000);
    }
    // The data folder a program wrote into its log.
    bool LogNamesTheFolder(const wchar_t* logName)
    {
        return Utf16File(folder + L"\\" + logName).find(L"DataFolderPath = \"" + folder + L"\"") != std::wstring::npos;
    }

    ScratchFolder scratch;
    std::wstring folder;
    ProgramProcess editor;
};
}

TEST_F(SuiteFolder, AGrepHitIsSelectedInTheRunningEditorThatHasTheFile)
{
    const std::wstring tree = scratch.File(L"検索 データ");
    ASSERT_TRUE(MakeFolder(tree));
    std::vector<uint8_t> bytes(48, 0);
    bytes[16] = 0xDE, bytes[17] = 0xAD, bytes[18] = 0xBE, bytes[19] = 0xEF;
    const std::wstring file = tree + L"\\ヒット 1.bin";
    ASSERT_TRUE(WriteBytes(file, bytes));

    HWND editorWindow = StartEditor(L"\"" + file + L"\"");
    ASSERT_TRUE(editorWindow) << "the editor did not start";
    ASSERT_TRUE(WaitForEditorStatus(editorWindow, 1, L"48(Byte)")) << Utf8(EditorStatus(editorWindow, 1));
    ASSERT_EQ(L"0x00000000", EditorStatus(editorWindow, 0));

    ProgramProcess grep;
    ASSERT_TRUE(grep.Start(folder, L"Siltmorran.exe"));
    HWND grepWindow = WaitForWindow(grep.Id(), L"Siltmorran", 60000);
    ASSERT_TRUE(grepWindow) << "the grep tool did not start";
    const GrepProgramWindow driver(grep, grepWindow);
    ASSERT_EQ(L"1件見つかりました。", driver.Search(tree, L"DEADBEEF"));
    driver.DoubleClickRow(0);

    EXPECT_TRUE(WaitForEditorStatus(editorWindow, 0, L"0x00000010 - 0x00000013 (4 : 0x4)"))
        << Utf8(EditorStatus(editorWindow, 0));
    // The running editor took it: the grep tool started no other.
    const std::wstring grepLog = Utf16File(folder + L"\\logGrep.txt");
    EXPECT_EQ(std::wstring::npos, grepLog.find(L"Corvelnaut.exe")) << Utf8(grepLog);
    EXPECT_TRUE(LogNamesTheFolder(L"log.txt"));
    EXPECT_TRUE(LogNamesTheFolder(L"logGrep.txt"));
    EXPECT_EQ(0u, grep.CloseAndWait(grepWindow));
    EXPECT_EQ(0u, editor.CloseAndWait(editorWindow));
}

TEST_F(SuiteFolder, TheThemeInstallCommandStartsTheInstallerBesideTheEditor)
{
    HWND editorWindow = StartEditor(L"");
    ASSERT_TRUE(editorWindow) << "the editor did not start";
    PostMessageW(editorWindow, WM_COMMAND, CMD_THEME_INSTALL, 0);

    HWND installerWindow = WaitForWindow(0, INSTALLER_TITLE, 60000);
    ASSERT_TRUE(installerWindow) << "no installer appeared";
    DWORD id = 0;
    GetWindowThreadProcessId(installerWindow, &id);
    ProgramProcess installer;
    ASSERT_TRUE(installer.Attach(id));
    EXPECT_TRUE(LogNamesTheFolder(L"logCorvelnaut_Vesperlind.txt"))
        << Utf8(Utf16File(folder + L"\\logCorvelnaut_Vesperlind.txt"));
    EXPECT_EQ(0u, installer.CloseAndWait(installerWindow));
    EXPECT_EQ(0u, editor.CloseAndWait(editorWindow));
}
