// A Corvelnaut.exe saving a 1 GiB file while commands arrive with lParam 1, as another
// program (or a control) may send them: a second save, an undo and a paste wait until the
// save has ended, the file then holds exactly the edited bytes, and the held commands run
// afterwards in order (the paste lands in the document, not in the file).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorClipboard.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/PatternFile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
const wchar_t SAVE_TITLE[] = L"ファイルの保存中 - Corvelnaut";
}

class CommandsDuringASave : public WindowTest
{
protected:
    ScratchFolder scratch;
    EditorProcess editor{scratch, L"editor"};
};

TEST_F(CommandsDuringASave, WithLParamOneWaitForTheSaveWhichWritesExactlyTheEditedBytes)
{
    SetTestTimeLimit(180);
    const std::wstring path = scratch.File(L"large.bin");
    ASSERT_TRUE(patternfile::Write(path, patternfile::GIB));
    const std::string pasted = "\xC3\x5A\x0F";
    EditorClipboard clipboard(pasted);
    ASSERT_TRUE(clipboard.IsPut());
    editor.Settings([](const Inifile_CL& ini) { ini.WriteInt(0, L"DISP_INFO", L"BackupGeneration"); });
    // Opened directly: no work copy of a gibibyte.
    ASSERT_TRUE(editor.StartLarge(path, IDYES));
    ASSERT_TRUE(editor.WaitForSize(patternfile::GIB));
    editor.Key(VK_DELETE);
    ASSERT_TRUE(editor.WaitForSize(patternfile::GIB - 1));

    editor.Command(CMD_FILE_SAVE);
    for (int command : {CMD_FILE_SAVE, CMD_EDIT_UNDO, CMD_EDIT_PASTE})
        PostMessageW(editor.window, WM_COMMAND, static_cast<WPARAM>(command), 1);
    // The document keeps its size for as long as the save's progress dialog stands.
    ASSERT_TRUE(editor.Box(SAVE_TITLE, 20000)) << "no save";
    std::wstring duringSave;
    EXPECT_TRUE(editor.WatchSizeWhile(editor.process.Id(), SAVE_TITLE, patternfile::GIB - 1, 120000, &duringSave));
    EXPECT_EQ(EditorProcess::SizeText(patternfile::GIB - 1), duringSave) << "a command ran during the save";

    // Then the held commands ran in turn: the second save found nothing to save, the undo
    // nothing to undo after a save, and the paste put its bytes at the caret.
    EXPECT_TRUE(editor.WaitForSize(patternfile::GIB - 1 + static_cast<int64_t>(pasted.size())))
        << Utf8(editor.Status(1));
    EXPECT_EQ(nullptr, WaitForWindow(editor.process.Id(), L"エラー", 0));
    EXPECT_EQ(-1, patternfile::FirstDifference(path, 1, patternfile::GIB - 1));
}
