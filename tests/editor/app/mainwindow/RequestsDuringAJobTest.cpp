// The main window in this process while a job uses the document: a command from the menu,
// the toolbar or another program (whatever its lParam), a recent file and dropped files run
// only once the job has ended, and a notification of the window's own control is no command
// at all; keys given to the dump view meanwhile are not taken; a close waits for a search (the
// save question comes after the search's own message, and each answer then holds) and for an
// open (the document that was opened is closed, its work copy gone).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/BinDumpAction.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
constexpr int64_t FILLED_BYTES = 0x10000;

class RequestsDuringAJob : public EditorWindow
{
protected:
    // A modified document and a fill of all of it, which runs on the worker.
    void PrepareFill()
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(FILLED_BYTES), 0x33);
        view->GetAction()->InsertAtCaret(bytes.data(), FILLED_BYTES);
        view->JumpToAddress(0);
        view->m_FillPattern = {0xAA, 0x55};
        view->m_FillFirst = 0;
        view->m_FillEnd = FILLED_BYTES;
    }
    bool Filled()
    {
        return view->GetAction()->GetSize() == FILLED_BYTES && view->GetByte(0) == 0xAA &&
               view->GetByte(FILLED_BYTES - 1) == 0x55;
    }
};

struct RequestCase
{
    const char* name;
    // Posts the request to the window; other is an existing file that no editor has.
    std::function<void(TestMainWindow& window, const std::wstring& other)> post;
    const char* handler;  // what runs for it once the job has ended
    int boxes;            // the messages it shows then, answered with OK
};

class ARequestDuringAJob : public RequestsDuringAJob, public testing::WithParamInterface<RequestCase>
{
};

// A case's name in the test's name.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Files the editor's open copies may be named by, in the temporary folder.
std::vector<std::wstring> WorkCopies()
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(folder) + L"Cor*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(std::wstring(folder) + found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}
}

TEST_P(ARequestDuringAJob, RunsOnlyOnceTheJobHasEnded)
{
    const RequestCase& c = GetParam();
    window->recordVersionCommand = true;
    const std::wstring other = MakeFile(L"other.bin", "other");
    PrepareFill();
    MessageBoxRecorder boxes;
    for (int i = 0; i < c.boxes; ++i)
        boxes.Expect(IDOK);

    c.post(*window, other);
    view->ExecuteCommand(CMD_EDIT_FILL_RUN);
    EXPECT_TRUE(window->runs.empty()) << "ran under the job";
    EXPECT_TRUE(Filled());

    ASSERT_TRUE(PumpUntil([&] { return !window->runs.empty(); })) << "it never ran";
    PumpMessages(0);
    ASSERT_EQ(1u, window->runs.size());
    EXPECT_EQ(c.handler, window->runs[0].what);
    EXPECT_FALSE(window->runs[0].duringJob);
    EXPECT_EQ(0u, boxes.Pending());
    EXPECT_TRUE(Filled());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ARequestDuringAJob,
    testing::Values(
        RequestCase{"menu_command",
                    [](TestMainWindow& w, const std::wstring&) {
                        PostMessageW(w.Window(), WM_COMMAND, CMD_VERSION_INFO, 0);
                    },
                    "version", 0},
        RequestCase{"toolbar_button",
                    [](TestMainWindow& w, const std::wstring&) {
                        PostMessageW(w.Window(), WM_COMMAND, CMD_VERSION_INFO,
                                     reinterpret_cast<LPARAM>(w.Toolbar()->Window()));
                    },
                    "version", 0},
        // Another program's command: lParam is no control of this window.
        RequestCase{"command_with_lparam_1",
                    [](TestMainWindow& w, const std::wstring&) {
                        PostMessageW(w.Window(), WM_COMMAND, CMD_VERSION_INFO, 1);
                    },
                    "version", 0},
        RequestCase{"command_naming_another_programs_window",
                    [](TestMainWindow& w, const std::wstring&) {
                        PostMessageW(w.Window(), WM_COMMAND, CMD_VERSION_INFO,
                                     reinterpret_cast<LPARAM>(GetDesktopWindow()));
                    },
                    "version", 0},
        // This editor holds a document, so the file goes to a new editor, which cannot start.
        RequestCase{"recent_file",
                    [](TestMainWindow& w, const std::wstring& other) {
                        g_SaveData.openHistory = {other};
                        PostMessageW(w.Window(), WM_COMMAND, CMD_RECENT_FILE_FIRST, 0);
                    },
                    "new editor", 1},
        RequestCase{"dropped_file",
                    [](TestMainWindow& w, const std::wstring& other) {
                        PostMessageW(w.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({other})), 0);
                    },
                    "new editor", 1}),
    CaseName<RequestCase>);

TEST_F(RequestsDuringAJob, ANotificationOfTheWindowsOwnControlIsNoCommandWithOrWithoutAJob)
{
    // A control's notification carries the control's identifier, not a command: one that
    // happens to equal a command's number runs nothing, during a job or after it.
    window->recordVersionCommand = true;
    PrepareFill();
    const LPARAM control = reinterpret_cast<LPARAM>(view->Window());
    PostMessageW(window->Window(), WM_COMMAND, MAKEWPARAM(CMD_VERSION_INFO, EN_CHANGE), control);
    view->ExecuteCommand(CMD_EDIT_FILL_RUN);
    PostMessageW(window->Window(), WM_COMMAND, MAKEWPARAM(CMD_VERSION_INFO, EN_CHANGE), control);
    PumpMessages(300);
    EXPECT_TRUE(window->runs.empty());
    EXPECT_TRUE(Filled());
}

TEST_F(RequestsDuringAJob, KeysGivenToTheViewDuringAJobAreNotTaken)
{
    PrepareFill();
    PostMessageW(view->Window(), WM_KEYDOWN, VK_DELETE, 1);
    PostMessageW(view->Window(), WM_KEYDOWN, VK_RIGHT, 1);
    view->ExecuteCommand(CMD_EDIT_FILL_RUN);
    PumpMessages(200);
    EXPECT_TRUE(Filled());
    EXPECT_EQ(0, view->m_Caret);

    // Once the job has ended the view takes keys again.
    PostMessageW(view->Window(), WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_TRUE(PumpUntil([&] { return view->GetAction()->GetSize() == FILLED_BYTES - 1; }));
}

struct SearchCloseCase
{
    const char* name;
    int answer;
    bool closes;
    bool saved;
};

class ACloseDuringASearch : public EditorWindow, public testing::WithParamInterface<SearchCloseCase>
{
};

TEST_P(ACloseDuringASearch, AsksOnlyOnceTheSearchHasEndedAndTheAnswerHolds)
{
    const SearchCloseCase& c = GetParam();
    const std::string original(0x4000, '\x11');
    const std::wstring path = MakeFile(L"searched.bin", original);
    Open(path);
    TypeByte(0xAB);
    view->m_SearchPattern = {0xEE, 0xFF};
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    boxes.Expect(c.answer);

    PostMessageW(window->Window(), WM_CLOSE, 0, 0);
    view->ExecuteCommand(CMD_SEARCH_NEXT);
    ASSERT_TRUE(IsWindow(window->Window())) << "closed under the search";
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(L"見つかりませんでした。", boxes.Boxes()[0].text);
    EXPECT_EQ(1u, boxes.Boxes().size()) << "asked under the search";

    ASSERT_TRUE(PumpUntil([&] { return boxes.Boxes().size() == 2; })) << "the close never came";
    EXPECT_EQ(L"\"searched.bin\"への変更を保存しますか？", boxes.Boxes()[1].text);
    PumpMessages(0);
    EXPECT_EQ(c.closes, !IsWindow(window->Window()));
    EXPECT_EQ(c.saved ? "\xAB" + original : original, ReadFileBytes(path));
    if (!c.closes)
    {
        EXPECT_TRUE(view->GetAction()->IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ACloseDuringASearch,
                         testing::Values(SearchCloseCase{"yes_saves_and_closes", IDYES, true, true},
                                         SearchCloseCase{"no_closes_without_saving", IDNO, true, false},
                                         SearchCloseCase{"cancel_keeps_the_window", IDCANCEL, false, false}),
                         CaseName<SearchCloseCase>);

TEST_F(EditorWindow, ACloseDuringAnOpenClosesTheOpenedDocumentAfterIt)
{
    const std::string bytes(0x40000, '\x5A');
    const std::wstring path = MakeFile(L"opened.bin", bytes);
    const std::vector<std::wstring> before = WorkCopies();

    PostMessageW(window->Window(), WM_CLOSE, 0, 0);
    Open(path);
    ASSERT_TRUE(IsWindow(window->Window())) << "closed under the open";
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), view->GetAction()->GetSize());
    std::vector<std::wstring> made;
    const std::vector<std::wstring> after = WorkCopies();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(made));
    ASSERT_EQ(1u, made.size()) << "no work copy";

    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(window->Window()); })) << "the close never came";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(made[0].c_str())) << "the work copy stays";
    EXPECT_EQ(bytes, ReadFileBytes(path));
}
