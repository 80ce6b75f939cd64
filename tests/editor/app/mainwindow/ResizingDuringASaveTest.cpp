// A Corvelnaut.exe process saving a 1 GiB file (opened in the restricted mode, its first byte
// deleted) while this program resizes its main window again and again, or minimises and
// restores it: the saved file holds exactly the edited bytes, round after round.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/PatternFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
constexpr int64_t FILE_BYTES = patternfile::GIB;
constexpr DWORD SAVE_TIMEOUT_MS = 60000;

// What the test does to the main window while the save runs.
enum class Disturbance
{
    Resize,
    MinimiseAndRestore,
};

class ResizingDuringASave : public WindowTest
{
protected:
    // The editor on the file in the restricted mode, which opens at once and keeps the file;
    // without backups, so that no round leaves a copy of 1 GiB behind.
    bool Start()
    {
        editor.Settings([](const Inifile_CL& ini) { ini.WriteInt(0, L"DISP_INFO", L"BackupGeneration"); });
        return editor.StartLarge(path, IDYES) && editor.WaitForSize(FILE_BYTES);
    }

    // Deletes the first byte, saves, and disturbs the window for as long as the save keeps it
    // disabled; the number of disturbances made during the save.
    int SaveWhile(Disturbance disturbance, int64_t sizeAfterDelete)
    {
        editor.Key(VK_DELETE);
        if (!editor.WaitForSize(sizeAfterDelete))
            return -1;
        editor.Command(CMD_FILE_SAVE);
        if (!PumpUntil([&] { return !IsWindowEnabled(editor.window); }, 30000))
            return -1;
        int made = 0;
        // A save that fails keeps the window disabled under its message: the bound ends the loop.
        const DWORD began = GetTickCount();
        while (!IsWindowEnabled(editor.window) && GetTickCount() - began < SAVE_TIMEOUT_MS)
        {
            if (disturbance == Disturbance::Resize)
            {
                // Heights and widths that change the rows and the bytes per row.
                const int step = made % 7;
                SetWindowPos(editor.window, nullptr, 0, 0, 560 + 90 * step, 420 + 70 * step,
                             SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            }
            else
            {
                ShowWindow(editor.window, made % 2 == 0 ? SW_MINIMIZE : SW_RESTORE);
            }
            ++made;
        }
        ShowWindow(editor.window, SW_RESTORE);
        return made;
    }

    ScratchFolder scratch;
    EditorProcess editor{scratch, L"editor"};
    std::wstring path = scratch.File(L"large.bin");
};
}

TEST_F(ResizingDuringASave, LeavesExactlyTheEditedBytesRoundAfterRound)
{
    SetTestTimeLimit(240);
    ASSERT_TRUE(patternfile::Write(path, FILE_BYTES));
    ASSERT_TRUE(Start());

    const Disturbance rounds[] = {Disturbance::Resize, Disturbance::MinimiseAndRestore, Disturbance::Resize,
                                  Disturbance::MinimiseAndRestore};
    int64_t deleted = 0;
    for (const Disturbance disturbance : rounds)
    {
        ++deleted;
        SCOPED_TRACE(testing::Message() << "round " << deleted);
        const int made = SaveWhile(disturbance, FILE_BYTES - deleted);
        ASSERT_GE(made, 0) << "the delete or the save did not begin";
        EXPECT_GE(made, 5) << "the window was hardly disturbed during the save";
        EXPECT_EQ(nullptr, WaitForWindow(editor.process.Id(), L"エラー", 0)) << "the save failed";
        EXPECT_EQ(nullptr, WaitForWindow(editor.process.Id(), L"エラーが発生しました", 0)) << "the save failed";
    }
    // The editor ends without asking: every save took all edits.
    EXPECT_EQ(0u, editor.Close());

    // Each round saved what the document read back from the last one: a block damaged in any
    // round stays in the file.
    EXPECT_EQ(-1, patternfile::FirstDifference(path, deleted, FILE_BYTES - deleted));
}
