// Corvelnaut.exe processes told to end from here, as other programs and the system tell
// them: WM_CLOSE right after a save began (as the theme installer sends it) waits for the
// save, whatever the user would have answered, and the file holds the edit, with or without
// backups; the end of the session asks the save question and ends the editor only when let
// go, and while a job runs its answer waits for the job.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/FileHeldForReading.h"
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

// WM_QUERYENDSESSION sent to the window from a thread of its own, as the system sends it
// and waits for the answer.
class SessionQuery
{
public:
    explicit SessionQuery(HWND window)
        : m_thread([this, window] {
              DWORD_PTR answer = 0;
              if (SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000, &answer))
                  m_answer = static_cast<LRESULT>(answer);
              m_done = true;
          })
    {
    }
    SessionQuery(const SessionQuery&) = delete;
    SessionQuery& operator=(const SessionQuery&) = delete;
    ~SessionQuery() { m_thread.join(); }

    bool Done() const { return m_done.load(); }
    bool Wait(DWORD timeoutMs) const
    {
        return PumpUntil([&] { return Done(); }, timeoutMs);
    }
    // TRUE or FALSE as the editor answered; -1 when it did not answer.
    LRESULT Answer() const { return m_answer.load(); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<LRESULT> m_answer{-1};
    std::thread m_thread;
};

// Tells the editor the session ends (or not) and waits until it has taken that in.
bool EndSession(HWND window, bool ending)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_ENDSESSION, ending ? TRUE : FALSE, ENDSESSION_LOGOFF, SMTO_NORMAL, 30000,
                               &ignored) != 0;
}

// An editor of the test's own on a file of the given bytes, with its first byte deleted.
class EndingAnEditor : public WindowTest
{
protected:
    void StartWithAnEdit(const wchar_t* name, const std::string& bytes)
    {
        path = scratch.File(name);
        original = bytes;
        ASSERT_TRUE(WriteFileBytes(path, original));
        ASSERT_TRUE(editor.Start(L"\"" + path + L"\""));
        ASSERT_TRUE(editor.WaitForSize(static_cast<int64_t>(original.size())));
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
                PumpUntil([&] { return !IsWindow(box); }, 5000);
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
