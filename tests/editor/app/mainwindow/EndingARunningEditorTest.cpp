// Corvelnaut.exe processes told to end from here, as other programs and the system tell
// them: WM_CLOSE right after a save began (as the theme installer sends it) waits for the
// save, whatever the user would have answered, and the file holds the edit, with or without
// backups; the end of the session asks the save question and ends the editor only when let
// go, and while a job runs its answer waits for the job; a close while a dialog is open never
// destroys the window under it (an editing dialog is closed first, any other waited for).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/FileHeldForReading.h"
#include "tests/editor/app/support/SessionQuery.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Large enough that the save still runs when the close arrives and is answered, small enough
// to be opened without the question about the restricted mode.
constexpr int64_t LARGE_BYTES = 96LL << 20;
const wchar_t EDITOR_CAPTION[] = L"Corvelnaut";

std::string Pattern(int64_t size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + (i >> 12));
    return bytes;
}

std::wstring Question(const wchar_t* name)
{
    return L"\"" + std::wstring(name) + L"\"への変更を保存しますか？";
}

// An editor of the test's own on a file of the given bytes, with its first byte deleted.
class EndingAnEditor : public WindowTest
{
protected:
    void StartWithAnEdit(const wchar_t* name, const std::string& bytes)
    {
        path = scratch.File(name);
        original = bytes;
        ASSERT_TRUE(editor.StartOn(path, original));
        editor.Key(VK_DELETE);
        ASSERT_TRUE(editor.WaitForSize(static_cast<int64_t>(original.size()) - 1));
    }
    std::string Edited() const { return original.substr(1); }
    // Files the save made beside the file and did not remove.
    bool SaveLeftovers() const
    {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(scratch.File(L"Corvelnaut-*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return false;
        FindClose(search);
        return true;
    }

    ScratchFolder scratch;
    EditorProcess editor{scratch, L"editor"};
    std::wstring path;
    std::string original;
};

struct SaveCloseCase
{
    const char* name;
    int answer;  // to the save question, should it come while the save runs
    int generations;
};

// A case's name in the test's name.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class ACloseRightAfterASaveBegan : public EndingAnEditor, public testing::WithParamInterface<SaveCloseCase>
{
};
}

TEST_P(ACloseRightAfterASaveBegan, WaitsForTheSaveAndTheFileHoldsTheEdit)
{
    SetTestTimeLimit(120);
    const SaveCloseCase& c = GetParam();
    editor.Settings([&](const Inifile_CL& ini) { ini.WriteInt(c.generations, L"DISP_INFO", L"BackupGeneration"); });
    StartWithAnEdit(L"large.bin", Pattern(LARGE_BYTES));

    editor.Command(CMD_FILE_SAVE);
    PostMessageW(editor.window, WM_CLOSE, 0, 0);
    int questions = 0;
    const bool ended = PumpUntil(
        [&] {
            if (HWND box = WaitForWindow(editor.process.Id(), EDITOR_CAPTION, 0))
            {
                ++questions;
                PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(c.answer), 0);
                PumpUntil([&] { return !IsWindow(box); });
            }
            return WaitForSingleObject(editor.process.Handle(), 0) == WAIT_OBJECT_0;
        },
        60000);
    EXPECT_EQ(0, questions) << "asked while the save ran";
    ASSERT_TRUE(ended) << "the editor stays";
    EXPECT_EQ(0u, editor.process.WaitForExit(0));

    const std::string saved = ReadFileBytes(path);
    EXPECT_TRUE(saved == Edited()) << "the file holds " << saved.size() << " bytes, not the edit";
    if (c.generations > 0)
    {
        EXPECT_TRUE(ReadFileBytes(path + L".bak") == original) << "the backup does not hold the old file";
    }
    else
    {
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((path + L".bak").c_str()));
    }
    EXPECT_FALSE(SaveLeftovers());
}

INSTANTIATE_TEST_SUITE_P(EditorProcess, ACloseRightAfterASaveBegan,
                         testing::Values(SaveCloseCase{"yes", IDYES, 1}, SaveCloseCase{"no", IDNO, 1},
                                         SaveCloseCase{"cancel", IDCANCEL, 1},
                                         SaveCloseCase{"no_without_backups", IDNO, 0}),
                         CaseName<SaveCloseCase>);

namespace
{
struct SessionCase
{
    const char* name;
    int answer;
    LRESULT ends;  // the editor's answer: TRUE lets the session end
    bool saved;
};

class TheEndOfTheSession : public EndingAnEditor, public testing::WithParamInterface<SessionCase>
{
};
}

TEST_P(TheEndOfTheSession, AsksAsClosingDoesAndEndsTheEditorOnlyWhenLetGo)
{
    SetTestTimeLimit(60);
    const SessionCase& c = GetParam();
    StartWithAnEdit(L"session.bin", Pattern(0x3000));

    SessionQuery query(editor.window);
    EXPECT_EQ(Question(L"session.bin"), editor.Answer(EDITOR_CAPTION, c.answer));
    ASSERT_TRUE(query.Wait(20000));
    EXPECT_EQ(c.ends, query.Answer());
    EXPECT_TRUE(ReadFileBytes(path) == (c.saved ? Edited() : original));

    ASSERT_TRUE(EndSession(editor.window, c.ends == TRUE));
    if (c.ends == TRUE)
    {
        EXPECT_EQ(0u, editor.process.WaitForExit(20000));
        // The window's place was kept as closing keeps it.
        EXPECT_FALSE(editor.Setting(L"DISP_INFO", L"WindowRect").empty());
    }
    else
    {
        EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), editor.process.WaitForExit(1000));
        EXPECT_TRUE(IsWindowVisible(editor.window));
        // The edit is still there to be saved: the next end of the session asks again.
        SessionQuery again(editor.window);
        EXPECT_EQ(Question(L"session.bin"), editor.Answer(EDITOR_CAPTION, IDCANCEL));
        EXPECT_TRUE(again.Wait(20000));
    }
    EXPECT_TRUE(ReadFileBytes(path) == (c.saved ? Edited() : original));
}

INSTANTIATE_TEST_SUITE_P(EditorProcess, TheEndOfTheSession,
                         testing::Values(SessionCase{"yes_saves", IDYES, TRUE, true},
                                         SessionCase{"no_ends_without_saving", IDNO, TRUE, false},
                                         SessionCase{"cancel_keeps_the_session", IDCANCEL, FALSE, false}),
                         CaseName<SessionCase>);

TEST_F(EndingAnEditor, TheEndOfTheSessionWaitsForARunningSave)
{
    SetTestTimeLimit(90);
    StartWithAnEdit(L"held.bin", Pattern(0x3000));
    // The save cannot write the file: its job waits on the worker until its failure is
    // answered, and the document stays modified.
    FileHeldForReading held(path);
    ASSERT_TRUE(held.IsHeld());
    editor.Command(CMD_FILE_SAVE);
    ASSERT_TRUE(editor.Box(L"エラー")) << "the save did not fail";

    SessionQuery query(editor.window);
    EXPECT_FALSE(query.Wait(1500)) << "answered while the save ran";
    held.Release();
    EXPECT_EQ(0u, editor.Answer(L"エラー", IDOK).rfind(L"ファイルの保存に失敗しました。", 0));

    // The job has ended, with the edit unsaved: the question, and a save that now succeeds.
    EXPECT_EQ(Question(L"held.bin"), editor.Answer(EDITOR_CAPTION, IDYES));
    ASSERT_TRUE(query.Wait(20000));
    EXPECT_EQ(TRUE, query.Answer());
    EXPECT_TRUE(ReadFileBytes(path) == Edited());
    // The failed save still reports its failure.
    EXPECT_NE(L"(no message box)", editor.Answer(L"エラーが発生しました", IDOK));

    ASSERT_TRUE(EndSession(editor.window, true));
    EXPECT_EQ(0u, editor.process.WaitForExit(20000));
    EXPECT_TRUE(ReadFileBytes(path) == Edited());
}

namespace
{
struct DialogCloseCase
{
    const char* name;
    int command;
    const wchar_t* title;
    // The editor closes it itself (an editing dialog); else the close waits for the user.
    bool closedByTheEditor;
};

class ACloseWithADialogOpen : public EndingAnEditor, public testing::WithParamInterface<DialogCloseCase>
{
};
}

TEST_P(ACloseWithADialogOpen, NeverDestroysTheWindowUnderTheDialog)
{
    SetTestTimeLimit(60);
    const DialogCloseCase& c = GetParam();
    StartWithAnEdit(L"dialog.bin", Pattern(0x3000));
    editor.Command(c.command);
    HWND dialog = editor.Box(c.title);
    ASSERT_TRUE(dialog) << "no dialog";

    PostMessageW(editor.window, WM_CLOSE, 0, 0);
    if (!c.closedByTheEditor)
    {
        EXPECT_EQ(nullptr, editor.Box(EDITOR_CAPTION, 1000)) << "asked under the open dialog";
        EXPECT_TRUE(IsWindowVisible(dialog));
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    }
    // The save question comes once the dialog has gone; the window stays until it is answered.
    HWND question = editor.Box(EDITOR_CAPTION);
    ASSERT_TRUE(question) << "no question";
    EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "asked under the open dialog";
    EXPECT_EQ(Question(L"dialog.bin"), BoxText(question));
    PostMessageW(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, editor.process.WaitForExit(20000));
    EXPECT_TRUE(ReadFileBytes(path) == original);
}

INSTANTIATE_TEST_SUITE_P(EditorProcess, ACloseWithADialogOpen,
                         testing::Values(DialogCloseCase{"fill", CMD_EDIT_FILL, L"敷き詰め", true},
                                         DialogCloseCase{"go_to", CMD_MOVE_GOTO_ADDRESS, L"指定したアドレスへ移動",
                                                         false}),
                         CaseName<DialogCloseCase>);
