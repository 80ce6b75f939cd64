// The grep tool as a program: start-up files and log lines, a search driven through its
// window from outside, the end on WM_CLOSE, and the hand-over of a hit to an editor stand-in
// (a running one holding the file in the registry, or one started from the program folder)
// and to the real editor, which must open the file and select the hit.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

#include "editor/app/registry/InstanceRegistry.h"
#include "editor/app/registry/SharedMemoryManager.h"
#include "grep/program/GrepStartup.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/grep/support/GrepProgramWindow.h"
#include "tests/support/HelperProcess.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

#if !defined(SILTMORRAN_EXE) || !defined(EDITOR_STANDIN_EXE)
#error "SILTMORRAN_EXE and EDITOR_STANDIN_EXE name the built programs"
#endif
#include "tests/editor/app/support/EditorProcess.h"

using namespace greptest;

namespace
{
class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        // Spaces and Japanese characters in the program folder reach the editor's command line.
        programFolder = scratch.File(L"プログラム フォルダ");
        ASSERT_TRUE(MakeFolder(programFolder));
        ASSERT_TRUE(ProgramProcess::Place(SILTMORRAN_EXE, programFolder, L"Siltmorran.exe")) << "cannot copy the program";
        ASSERT_TRUE(process.Start(programFolder, L"Siltmorran.exe")) << "CreateProcess error " << GetLastError();
        window = WaitForWindow(process.Id(), L"Siltmorran");
        ASSERT_TRUE(window) << "the main dialog did not appear";
    }
    DWORD CloseAndWait() { return process.CloseAndWait(window); }

    std::wstring SearchFromWindow(const std::wstring& folder, const wchar_t* hexPattern)
    {
        return GrepProgramWindow(process, window).Search(folder, hexPattern);
    }
    HWND List() { return GrepProgramWindow(process, window).List(); }
    void DoubleClickRow(int row) { GrepProgramWindow(process, window).DoubleClickRow(row); }

    // A folder with spaces and Japanese characters holding one file with DEADBEEF at 0x10.
    std::wstring MakeHitFile()
    {
        std::wstring tree = scratch.File(L"検索 データ");
        EXPECT_TRUE(MakeFolder(tree));
        std::vector<uint8_t> bytes(48, 0);
        bytes[16] = 0xDE, bytes[17] = 0xAD, bytes[18] = 0xBE, bytes[19] = 0xEF;
        EXPECT_TRUE(WriteBytes(tree + L"\\ヒット 1.bin", bytes));
        return tree;
    }

    bool PlaceEditorStandIn()
    {
        return CopyFileW(BuiltProgram(EDITOR_STANDIN_EXE).c_str(), (programFolder + L"\\Corvelnaut.exe").c_str(), FALSE);
    }
    // Waits until the editor's status bar shows the text in the part; its last text.
    std::wstring WaitForStatus(EditorProcess& editor, int part, const std::wstring& text)
    {
        std::wstring shown;
        PumpUntil(
            [&] {
                shown = editor.Status(part);
                return shown == text;
            },
            30000);
        return shown;
    }

    std::wstring StartedCommandLine() { return Utf16File(programFolder + L"\\commandline.txt", false); }
    std::wstring Log() { return Utf16File(programFolder + L"\\logGrep.txt"); }

    ScratchFolder scratch;
    std::wstring programFolder;
    ProgramProcess process;
    HWND window = nullptr;
};
}

TEST_F(Program, StartsInItsOwnFolderAndEndsOnClose)
{
    ExpectStartedIn(programFolder, L"Siltmorran.ini", L"logGrep.txt");
    EXPECT_EQ(0u, CloseAndWait());
    // The window's place was kept for the next start.
    EXPECT_NE(std::wstring::npos, Utf16File(programFolder + L"\\Siltmorran.ini").find(L"[WINDOW]"));
}

TEST_F(Program, SearchFromTheWindowReportsAndListsTheHits)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(WriteBytes(tree + L"\\a.dat", {0x10, 0x20, 0x10, 0x20}));
    ASSERT_TRUE(WriteBytes(tree + L"\\b.dat", {0x20, 0x10, 0x20}));

    EXPECT_EQ(L"3件見つかりました。", SearchFromWindow(tree, L"1020"));
    ASSERT_TRUE(List());
    EXPECT_EQ(3, SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
    HWND patternEdit = reinterpret_cast<HWND>(SendMessageW(GetDlgItem(window, 0x1108), CBEM_GETEDITCONTROL, 0, 0));
    EXPECT_EQ(L" 10 20", ControlText(patternEdit));
    EXPECT_EQ(0u, CloseAndWait());
    std::wstring settings = Utf16File(programFolder + L"\\Siltmorran.ini");
    EXPECT_NE(std::wstring::npos, settings.find(L"search_path=" + tree));
    EXPECT_NE(std::wstring::npos, settings.find(L"item0=1: 10 20"));
}

TEST_F(Program, HitWithoutAnEditorStartsOneFromTheProgramFolderWithTheRange)
{
    ASSERT_TRUE(PlaceEditorStandIn());
    std::wstring tree = MakeHitFile();
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));

    DoubleClickRow(0);
    ASSERT_TRUE(PumpUntil([&] { return !StartedCommandLine().empty(); }, 30000)) << "no editor was started";
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(StartedCommandLine().c_str(), &argc);
    ASSERT_TRUE(argv);
    std::vector<std::wstring> args(argv, argv + argc);
    LocalFree(argv);
    ASSERT_EQ(4u, args.size()) << Utf8(StartedCommandLine());
    EXPECT_EQ(programFolder + L"\\Corvelnaut.exe", args[0]);
    EXPECT_EQ(tree + L"\\ヒット 1.bin", args[1]);
    EXPECT_EQ(L"/line=0000000000000010", args[2]);
    EXPECT_EQ(L"/size=0000000000000004", args[3]);

    std::wstring log = Log();
    EXPECT_NE(std::wstring::npos, log.find(L" : \"" + programFolder + L"\\Corvelnaut.exe\"\r\n"));
    EXPECT_NE(std::wstring::npos,
              log.find(L" : \"" + tree + L"\\ヒット 1.bin\" /line=0000000000000010 /size=0000000000000004\r\n"));
    EXPECT_EQ(0u, CloseAndWait());
}

TEST_F(Program, HitInAFileAnEditorHasGoesToThatEditor)
{
    ASSERT_TRUE(PlaceEditorStandIn());
    std::wstring tree = MakeHitFile();
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));

    // A stand-in holding the file in the editors' own registry.
    std::wstring record = scratch.File(L"received.txt");
    HelperProcess editor(L"GrepProgramTest");
    ASSERT_TRUE(editor.Start(L"\"" + BuiltProgram(EDITOR_STANDIN_EXE) + L"\" receiver " + REGISTRY_MAPPING_NAME + L" " +
                             REGISTRY_MUTEX_NAME + L" " + editor.ReadyName() + L" " + editor.QuitName() + L" \"" +
                             record + L"\" \"" + tree + L"\\ヒット 1.bin\""));
    ASSERT_TRUE(editor.WaitReady());

    DoubleClickRow(0);
    auto lines = [&] { return Utf16File(record, false); };
    ASSERT_TRUE(PumpUntil([&] { return lines().find(L"select") != std::wstring::npos; }, 30000)) << Utf8(lines());
    wchar_t sender[9];
    swprintf(sender, 9, L"%08X", HandleToULong(window));
    EXPECT_EQ(L"goto 00000000 00000010\nframe 574D4344 " + std::wstring(sender) +
                  L" 18000000" L"05000000" L"1000000000000000" L"0400000000000000\n"
                  L"select 0000000000000010 0000000000000004\n",
              lines());
    EXPECT_TRUE(StartedCommandLine().empty()) << "a second editor was started";
    EXPECT_EQ(0, editor.Quit());
    EXPECT_EQ(0u, CloseAndWait());
}

TEST_F(Program, AMissingEditorProgramIsLoggedNotShown)
{
    std::wstring tree = MakeHitFile();
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));
    DoubleClickRow(0);
    ASSERT_TRUE(PumpUntil([&] { return Log().find(L"エディタを起動できませんでした") != std::wstring::npos; }, 30000));
    // Nothing asks the user anything, and the program goes on.
    HWND shown = WaitForWindow(process.Id(), nullptr, 1000, window);
    EXPECT_FALSE(shown) << Utf8(WindowText(shown));
    EXPECT_EQ(0u, CloseAndWait());
}

// The hit at 0x10, four bytes long, as the editor's status bar shows it selected.
const wchar_t HIT_SELECTED[] = L"0x00000010 - 0x00000013 (4 : 0x4)";

TEST_F(Program, HitWithoutAnEditorStartsTheEditorWithTheFileOpenAndTheHitSelected)
{
    // The real editor beside the grep tool.
    EditorProcess editor(scratch, L"プログラム フォルダ");
    ASSERT_TRUE(editor.placed);
    std::wstring tree = MakeHitFile();
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));

    DoubleClickRow(0);
    ASSERT_TRUE(editor.Adopt()) << "no editor appeared";
    EXPECT_EQ(HIT_SELECTED, WaitForStatus(editor, 0, HIT_SELECTED));
    EXPECT_EQ(L"48(Byte)", editor.Status(1));
    EXPECT_EQ(L"ヒット 1.bin [ " + tree + L" ] - Corvelnaut", WindowText(editor.window));
    EXPECT_EQ(0u, editor.Close());
    EXPECT_EQ(0u, CloseAndWait());
}

TEST_F(Program, HitInAFileTheEditorHasIsSelectedInThatEditor)
{
    std::wstring tree = MakeHitFile();
    EditorProcess editor(scratch, L"editor");
    ASSERT_TRUE(editor.Start(L"\"" + tree + L"\\ヒット 1.bin\""));
    ASSERT_EQ(L"48(Byte)", WaitForStatus(editor, 1, L"48(Byte)"));
    ASSERT_EQ(L"0x00000000", editor.Status(0));
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));

    DoubleClickRow(0);
    EXPECT_EQ(HIT_SELECTED, WaitForStatus(editor, 0, HIT_SELECTED));
    // It went to the running editor: no start of another was tried.
    EXPECT_EQ(std::wstring::npos, Log().find(L"エディタを起動")) << Utf8(Log());
    EXPECT_EQ(0u, editor.Close());
    EXPECT_EQ(0u, CloseAndWait());
}

// Whether first lies above second among the top-level windows.
bool Above(HWND first, HWND second)
{
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
    {
        if (window == first)
            return true;
        if (window == second)
            return false;
    }
    return false;
}

// The editor that has the file comes to the front with the hit, from behind the grep tool and
// from its minimised state alike.
TEST_F(Program, HitBringsTheEditorThatHasTheFileToTheFront)
{
    std::wstring tree = MakeHitFile();
    EditorProcess editor(scratch, L"editor");
    ASSERT_TRUE(editor.Start(L"\"" + tree + L"\\ヒット 1.bin\""));
    ASSERT_EQ(L"48(Byte)", WaitForStatus(editor, 1, L"48(Byte)"));
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));

    const struct
    {
        const char* name;
        int show;
    } cases[] = {{"behind the grep tool", SW_SHOWNOACTIVATE}, {"minimised", SW_MINIMIZE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShowWindow(editor.window, c.show);
        // The user works in the grep tool: it is in front, the editor behind it.
        SetForegroundWindow(window);
        SetWindowPos(editor.window, window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window && Above(window, editor.window); }));

        DoubleClickRow(0);
        // The editor's thread raises its window when it takes the activation.
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == editor.window && Above(editor.window, window); },
                              30000))
            << "the editor stays behind: foreground " << (GetForegroundWindow() == editor.window) << ", above "
            << Above(editor.window, window);
        EXPECT_FALSE(IsIconic(editor.window));
        EXPECT_EQ(HIT_SELECTED, WaitForStatus(editor, 0, HIT_SELECTED));
    }
    EXPECT_EQ(0u, editor.Close());
    EXPECT_EQ(0u, CloseAndWait());
}

// The editor that had the file was killed and left its record in use: the hit is not taken as
// handed over to it; a new editor starts, opens the file (which the dead record does not hold)
// and selects the hit.
TEST_F(Program, HitInAFileOfAKilledEditorGoesToANewEditorThatOpensIt)
{
    // Two editors start; one that does not come is waited for as long as Adopt allows.
    SetTestTimeLimit(90);
    std::wstring tree = MakeHitFile();
    EditorProcess killed(scratch, L"killed editor");
    ASSERT_TRUE(killed.Start(L"\"" + tree + L"\\ヒット 1.bin\""));
    ASSERT_EQ(L"48(Byte)", WaitForStatus(killed, 1, L"48(Byte)"));
    // Other programs keep the registry, and so the dead record, after the killed editor has gone.
    SharedMemoryManager_CL others;
    ASSERT_NE(others.OpenWithoutSlot(), nullptr);
    killed.process.Terminate();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(killed.window); }, 30000));

    EditorProcess editor(scratch, L"プログラム フォルダ");
    ASSERT_TRUE(editor.placed);
    ASSERT_EQ(L"1件見つかりました。", SearchFromWindow(tree, L"DEADBEEF"));
    DoubleClickRow(0);
    ASSERT_TRUE(editor.Adopt()) << "no editor was started";
    EXPECT_EQ(HIT_SELECTED, WaitForStatus(editor, 0, HIT_SELECTED));
    EXPECT_EQ(L"ヒット 1.bin [ " + tree + L" ] - Corvelnaut", WindowText(editor.window));
    EXPECT_EQ(0u, editor.Close());
    EXPECT_EQ(0u, CloseAndWait());
}
