// The grep tool as a program: start-up files and log lines, a search driven through its
// window from outside, and the end on WM_CLOSE.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "grep/program/GrepStartup.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

#ifndef SILTMORRAN_EXE
#error "SILTMORRAN_EXE names the built program"
#endif

using namespace greptest;

namespace
{
// The build's path is a Linux path; Wine shows the root file system as drive Z:.
std::wstring ProgramPath()
{
    std::string path = SILTMORRAN_EXE;
    std::wstring wide(L"Z:");
    for (char c : path)
        wide.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return wide;
}

struct FindArgs
{
    DWORD process;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* args = reinterpret_cast<FindArgs*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == args->process && IsWindowVisible(window) && WindowText(window) == args->title)
    {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForWindow(DWORD process, const wchar_t* title, DWORD timeoutMs = 10000)
{
    FindArgs args = {process, title, nullptr};
    PumpUntil([&] {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&args));
        return args.found != nullptr;
    },
              timeoutMs);
    return args.found;
}

// A control's text in another process: GetWindowText does not ask the control there.
std::wstring ControlText(HWND control)
{
    wchar_t text[512] = L"";
    SendMessageW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

// The message of a message box: its static text that is not empty (the icon's is).
std::wstring BoxText(HWND box)
{
    for (HWND child = FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(box, child, L"Static", nullptr))
    {
        std::wstring text = ControlText(child);
        if (!text.empty())
            return text;
    }
    return L"";
}

std::wstring Utf16File(const std::wstring& path)
{
    std::string bytes = ReadFileBytes(path);
    if (bytes.size() < 2)
        return L"";
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

class Program : public testing::Test
{
protected:
    void SetUp() override
    {
        programFolder = scratch.File(L"prog");
        ASSERT_TRUE(MakeFolder(programFolder));
        ASSERT_TRUE(CopyFileW(ProgramPath().c_str(), (programFolder + L"\\Siltmorran.exe").c_str(), FALSE))
            << "cannot copy the program";
        ASSERT_TRUE(WriteFileBytes(programFolder + L"\\NoInstall.txt", ""));
        STARTUPINFOW startup = {sizeof(startup)};
        std::wstring command = L"\"" + programFolder + L"\\Siltmorran.exe\"";
        ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, programFolder.c_str(),
                                   &startup, &process));
        window = WaitForWindow(process.dwProcessId, L"Siltmorran");
        ASSERT_TRUE(window) << "the main dialog did not appear";
    }
    void TearDown() override
    {
        if (process.hProcess)
        {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    DWORD CloseAndWait()
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 10000));
        DWORD code = 1234;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    ScratchFolder scratch;
    std::wstring programFolder;
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
};
}

TEST_F(Program, StartsInItsOwnFolderAndEndsOnClose)
{
    std::wstring log = Utf16File(programFolder + L"\\logGrep.txt");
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
    EXPECT_NE(std::wstring::npos, Utf16File(programFolder + L"\\Siltmorran.ini").find(L"[WINDOW]"));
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

    HWND box = WaitForWindow(process.dwProcessId, L"検索結果");
    ASSERT_TRUE(box) << "no result message";
    EXPECT_EQ(L"3件見つかりました。", BoxText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5000));

    HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(3, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(L" 10 20", ControlText(patternEdit));
    EXPECT_EQ(0u, CloseAndWait());
    std::wstring settings = Utf16File(programFolder + L"\\Siltmorran.ini");
    EXPECT_NE(std::wstring::npos, settings.find(L"search_path=" + tree));
    EXPECT_NE(std::wstring::npos, settings.find(L"item0=1: 10 20"));
}
