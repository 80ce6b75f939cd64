// The Wine side of RunScriptTest.sh, which has started the editor (with a file) and the grep
// tool by scripts/run's own function, each in a run of its own: the editor gets an unsaved
// edit, the grep tool is closed, and once the grep tool's run has ended the editor must still
// run with its edit, and then end normally. The script names the folder where it marks the
// end of each run in SUITE_RUN_MARKS.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ProgramProcess.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// A program of the suite found by its window, started by someone else.
struct Running
{
    HWND window = nullptr;
    ProgramProcess process;

    bool Find(HWND found)
    {
        window = found;
        DWORD id = 0;
        if (found)
            GetWindowThreadProcessId(found, &id);
        return found && process.Attach(id);
    }
    bool Alive() const { return WaitForSingleObject(process.Handle(), 0) == WAIT_TIMEOUT && WindowAnswers(window); }
    std::wstring Status(int part) const
    {
        return RemoteStatusBarText(process.Handle(), FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr), part);
    }
};
}

TEST(RunScript, ClosingOneProgramLeavesTheOtherRunningWithItsEdits)
{
    SetTestTimeLimit(150);
    const wchar_t* marks = _wgetenv(L"SUITE_RUN_MARKS");
    ASSERT_TRUE(marks) << "run by RunScriptTest.sh, which names SUITE_RUN_MARKS";
    const std::wstring grepRunEnded = std::wstring(marks) + L"\\grep-run-ended";

    Running editor;
    Running grep;
    ASSERT_TRUE(editor.Find(WaitForWindowOfClass(0, L"MainWindowClass", 90000))) << "no editor";
    ASSERT_TRUE(grep.Find(WaitForWindow(0, L"Siltmorran", 90000))) << "no grep tool";
    ASSERT_TRUE(PumpUntil([&] { return editor.Status(1) == L"48(Byte)"; }, 30000)) << Utf8(editor.Status(1));

    // An edit the editor has not saved: the Delete key in its dump view.
    PostMessageW(FindWindowExW(editor.window, nullptr, L"BinDump", nullptr), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_TRUE(PumpUntil([&] { return editor.Status(1) == L"47(Byte)"; }, 30000)) << Utf8(editor.Status(1));

    EXPECT_EQ(0u, grep.process.CloseAndWait(grep.window));
    ASSERT_TRUE(PumpUntil([&] { return GetFileAttributesW(grepRunEnded.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000))
        << "the grep tool's run did not end";
    // Whatever the run's end does to the prefix has been done; give it time to land.
    PumpMessages(2000);
    ASSERT_TRUE(editor.Alive()) << "the editor ended with the grep tool's run";
    EXPECT_EQ(L"47(Byte)", editor.Status(1));

    // It ends normally: it asks about the edit, which is thrown away.
    PostMessageW(editor.window, WM_CLOSE, 0, 0);
    HWND question = WaitForWindow(editor.process.Id(), L"Corvelnaut");
    ASSERT_TRUE(question) << "the editor did not ask about its edit";
    EXPECT_NE(std::wstring::npos, BoxText(question).find(L"への変更を保存しますか")) << Utf8(BoxText(question));
    PostMessageW(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, editor.process.WaitForExit(30000));
}
