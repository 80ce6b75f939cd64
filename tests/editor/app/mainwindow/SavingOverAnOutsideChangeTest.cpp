// Corvelnaut.exe processes saving over a file that another program changed since the editor
// read or wrote it, by every road a save takes (Ctrl+S, the save command, closing, Save As
// onto the file itself by another spelling, the end of the session), answered every way: the
// file on disk is compared byte for byte after each answer, and the other program's bytes are
// written over only after the user said so.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/OutsideChange.h"
#include "tests/editor/app/support/SessionQuery.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
const wchar_t EDITOR_CAPTION[] = L"Corvelnaut";
const wchar_t SAVE_AS_TITLE[] = L"名前を付けてファイルを保存";
constexpr DWORD ANSWER_TIMEOUT_MS = 20000;
const int FILE_NAME_BOX = 0x47C;  // of the system's Explorer-style file dialogs

enum class Road
{
    CtrlS,
    SaveCommand,
    Closing,
    SaveAsOntoItself,
    SessionEnd,
};

struct RoadCase
{
    const char* name;
    Road road;
};

// One save over the file, and how it is answered.
struct Step
{
    const char* name;
    bool outsideChange;  // another program appends to the file first
    int reopen;          // the answer to the question whether to reopen the file
    int overwrite;       // the answer to the question whether to write over the change; 0: not asked
};

// In this order in one editor: the edits kept twice (the second time without a new change),
// the file taken, then the change written over once the user agreed.
const Step STEPS[] = {
    {"no, no: nothing written, the edits stay", true, IDNO, IDNO},
    {"the same again without a new change: asked again", false, IDNO, IDNO},
    {"yes: the file reopened, nothing written", true, IDYES, 0},
    {"no, yes: the edits written over the change", true, IDNO, IDYES},
};

// Sets the modifier keys in the keyboard state of this thread's input.
void HoldControl(bool down)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

class SavingOverAnOutsideChange : public WindowTest, public testing::WithParamInterface<RoadCase>
{
protected:
    void TearDown() override
    {
        if (m_attachedTo)
            AttachThreadInput(GetCurrentThreadId(), m_attachedTo, FALSE);
        WindowTest::TearDown();
    }

    HWND View() const { return FindWindowExW(editor.window, nullptr, L"BinDump", nullptr); }

    // What stands over the editor's main window, for a failure's message.
    std::string Standing() const
    {
        HWND other = WaitForWindow(editor.process.Id(), nullptr, 0, editor.window);
        if (!other)
            return "nothing stands over the editor";
        return "standing: \"" + Utf8(WindowText(other)) + "\": " + Utf8(BoxText(other));
    }

    // Deletes the document's first byte, as a key in the dump view does.
    void Edit()
    {
        editor.Key(VK_DELETE);
        document.erase(0, 1);
        ASSERT_TRUE(editor.WaitForSize(static_cast<int64_t>(document.size())));
        modified = true;
    }

    // Ctrl+S as the keyboard gives it to the dump view: while the key goes in, this thread
    // shares the input state of the editor's thread with Ctrl held, so the view reads Ctrl as
    // down. It is let go once the first question stands.
    void PressCtrlS()
    {
        const DWORD thread = GetWindowThreadProcessId(View(), nullptr);
        ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), thread, TRUE));
        m_attachedTo = thread;
        HoldControl(true);
        PostMessageW(View(), WM_KEYDOWN, 'S', 1);
        editor.Box(OUTSIDE_CHANGE_CAPTION, ANSWER_TIMEOUT_MS);
        HoldControl(false);
        AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
        m_attachedTo = 0;
    }

    // Save As from the menu, onto the document's own file named in upper case: the file
    // dialog's own question whether to replace it is answered Yes.
    void SaveAsOntoItself()
    {
        editor.Command(CMD_FILE_SAVE_AS);
        HWND dialog = editor.Box(SAVE_AS_TITLE, ANSWER_TIMEOUT_MS);
        ASSERT_TRUE(dialog) << "no save dialog";
        HWND name = GetDlgItem(dialog, FILE_NAME_BOX);
        ASSERT_TRUE(name) << "no name box in the save dialog";
        const std::wstring otherSpelling = scratch.File(L"OUTSIDE.BIN");
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(otherSpelling.c_str()));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        HWND replace = WaitForWindow(editor.process.Id(), SAVE_AS_TITLE, ANSWER_TIMEOUT_MS, dialog);
        ASSERT_TRUE(replace) << "the save dialog did not ask to replace the file";
        PostMessageW(replace, WM_COMMAND, IDYES, 0);
    }

    ScratchFolder scratch;
    EditorProcess editor{scratch, L"editor"};
    std::wstring path;
    std::string document;  // what the editor holds
    std::string file;      // what the file on disk must hold
    bool modified = false;

private:
    DWORD m_attachedTo = 0;
};

std::string CaseName(const testing::TestParamInfo<RoadCase>& info)
{
    return info.param.name;
}
}

TEST_P(SavingOverAnOutsideChange, NeverWritesOverItUnasked)
{
    SetTestTimeLimit(150);
    const Road road = GetParam().road;
    path = scratch.File(L"outside.bin");
    file = document = std::string(0x3000, 'a');
    ASSERT_TRUE(editor.StartOn(path, file));

    int changes = 0;
    for (const Step& step : STEPS)
    {
        SCOPED_TRACE(step.name);
        if (!modified)
            Edit();
        if (step.outsideChange)
        {
            const std::string appended = "OUTSIDE-DATA " + std::to_string(++changes);
            AppendAsAnotherProgram(path, appended);
            file += appended;
        }
        const bool written = step.overwrite == IDYES;

        std::unique_ptr<SessionQuery> session;
        switch (road)
        {
        case Road::CtrlS:
            PressCtrlS();
            break;
        case Road::SaveCommand:
            editor.Command(CMD_FILE_SAVE);
            break;
        case Road::Closing:
            PostMessageW(editor.window, WM_CLOSE, 0, 0);
            EXPECT_EQ(L"\"outside.bin\"への変更を保存しますか？", editor.Answer(EDITOR_CAPTION, IDYES, ANSWER_TIMEOUT_MS));
            break;
        case Road::SaveAsOntoItself:
            SaveAsOntoItself();
            break;
        case Road::SessionEnd:
            session.reset(new SessionQuery(editor.window));
            EXPECT_NE(L"(no message box)", editor.Answer(EDITOR_CAPTION, IDYES, ANSWER_TIMEOUT_MS));
            break;
        }
        // Not fatal: a question that does not come is a fault, and what the save then did to
        // the file is the one that matters.
        EXPECT_EQ(REOPEN_QUESTION_TEXT, editor.Answer(OUTSIDE_CHANGE_CAPTION, step.reopen, ANSWER_TIMEOUT_MS));
        if (step.reopen != IDYES)
        {
            EXPECT_EQ(OVERWRITE_QUESTION_TEXT, editor.Answer(OUTSIDE_CHANGE_CAPTION, step.overwrite, ANSWER_TIMEOUT_MS));
        }

        if (written)
        {
            // The file is read once the backup stands, the save's last step: a reader holding
            // the file while the save opens it for writing would make the save fail.
            const std::wstring backup = path + L".bak";
            EXPECT_TRUE(PumpUntil([&] { return GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES; },
                                  ANSWER_TIMEOUT_MS))
                << "the edits were not written; " << Standing();
            EXPECT_TRUE(ReadFileBytes(path) == document) << "the file does not hold the edits";
            // What the user agreed to write over is kept as the backup.
            EXPECT_TRUE(ReadFileBytes(backup) == file);
            file = document;
        }
        else if (step.reopen == IDYES)
        {
            // The document is the file again, the other program's bytes included.
            document = file;
            EXPECT_TRUE(editor.WaitForSize(static_cast<int64_t>(document.size())));
            modified = false;
        }
        if (session)
        {
            ASSERT_TRUE(session->Wait(ANSWER_TIMEOUT_MS)) << Standing();
            EXPECT_EQ(written ? TRUE : FALSE, session->Answer());
            ASSERT_TRUE(EndSession(editor.window, written));
        }
        const bool ends = written && (road == Road::Closing || road == Road::SessionEnd);
        if (ends)
        {
            EXPECT_EQ(0u, editor.process.WaitForExit(ANSWER_TIMEOUT_MS));
        }
        else
        {
            // Nothing more is asked, and the editor holds its document still.
            EXPECT_TRUE(WindowAnswers(editor.window));
            EXPECT_EQ(nullptr, editor.Box(OUTSIDE_CHANGE_CAPTION, 0));
            EXPECT_TRUE(IsWindowVisible(editor.window));
            EXPECT_EQ(EditorProcess::SizeText(static_cast<int64_t>(document.size())), editor.Status(1));
        }
        EXPECT_TRUE(ReadFileBytes(path) == file) << "the file on disk differs from what it must hold";
    }
    EXPECT_TRUE(ReadFileBytes(path) == document);
}

INSTANTIATE_TEST_SUITE_P(EditorProcess, SavingOverAnOutsideChange,
                         testing::Values(RoadCase{"ctrl_s", Road::CtrlS}, RoadCase{"save_command", Road::SaveCommand},
                                         RoadCase{"closing", Road::Closing},
                                         RoadCase{"save_as_onto_itself", Road::SaveAsOntoItself},
                                         RoadCase{"session_end", Road::SessionEnd}),
                         CaseName);
