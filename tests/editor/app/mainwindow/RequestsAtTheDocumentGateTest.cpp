// Corvelnaut.exe processes driven from here while something holds their document: a job (a
// save whose worker waits on its failure), an editing dialog, the paste's question. Every
// way in (another program's range, a jump, a command) waits for it and runs once it has
// ended, in arrival order, a newer request after an older one; the paste's question is modal
// to the main window, takes the selection after its answer, and a close waits for it; a
// posted UM_DOCUMENT_CHANGED during a replace-all with watch points changes nothing; and the
// end of the session during a save ends the editor.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/messages/Frames.h"
#include "tests/editor/app/support/EditorClipboard.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/FileHeldForReading.h"
#include "tests/editor/app/support/SessionQuery.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
const UINT UM_DOCUMENT_CHANGED = 0x501;
const wchar_t QUESTION[] = L"ユーザ－確認 - Corvelnaut";
const wchar_t EDITOR_CAPTION[] = L"Corvelnaut";

std::string Pattern(int64_t size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + (i >> 8));
    return bytes;
}

// Status-bar part 0 for a caret, and for a selection of length bytes from start.
std::wstring CaretText(int64_t offset)
{
    wchar_t text[32];
    swprintf(text, 32, L"0x%08llX", static_cast<unsigned long long>(offset));
    return text;
}

std::wstring RangeText(int64_t start, int64_t length)
{
    wchar_t text[96];
    swprintf(text, 96, L"0x%08llX - 0x%08llX (%lld : 0x%llX)", static_cast<unsigned long long>(start),
             static_cast<unsigned long long>(start + length - 1), static_cast<long long>(length),
             static_cast<unsigned long long>(length));
    return text;
}

// The fixture's parts are open to the cases of the table below.
class AtTheGate : public WindowTest
{
public:
    void StartOn(const wchar_t* name, const std::string& bytes)
    {
        path = scratch.File(name);
        original = bytes;
        ASSERT_TRUE(editor.StartOn(path, original));
    }
    // A grep tool's range, as another program sends it.
    LRESULT SendRange(int64_t address, int64_t length) const
    {
        const frametest::Frame frame = frametest::Grep(address, length);
        COPYDATASTRUCT data = {WMCOPYDATA_SIGNATURE, static_cast<DWORD>(frame.bytes.size()),
                               const_cast<uint8_t*>(frame.bytes.data())};
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutW(editor.window, WM_COPYDATA, reinterpret_cast<WPARAM>(GetDesktopWindow()),
                                        reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000, &answer));
        return static_cast<LRESULT>(answer);
    }
    static BOOL CALLBACK ListWindow(HWND w, LPARAM l)
    {
        auto* d = reinterpret_cast<std::pair<DWORD, std::string>*>(l);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == d->first)
            d->second += " [" + Utf8(WindowText(w)) + (IsWindowVisible(w) ? " shown" : "") + "]";
        return TRUE;
    }
    std::string Windows() const
    {
        std::pair<DWORD, std::string> d(editor.process.Id(), "");
        EnumWindows(&ListWindow, reinterpret_cast<LPARAM>(&d));
        return d.second + " " + Utf8(editor.Status(1));
    }
    bool WaitForCaret(const std::wstring& text, DWORD timeoutMs = 15000) const
    {
        return PumpUntil([&] { return editor.Status(0) == text; }, timeoutMs);
    }
    // A save whose worker waits on its failure (the file is held) until the test lets go:
    // a job of the editor that ends when the test wants. The first byte is deleted first.
    void BeginAHeldSave()
    {
        editor.Key(VK_DELETE);
        ASSERT_TRUE(editor.WaitForSize(static_cast<int64_t>(original.size()) - 1));
        held = std::make_unique<FileHeldForReading>(path);
        ASSERT_TRUE(held->IsHeld());
        editor.Command(CMD_FILE_SAVE);
        ASSERT_TRUE(editor.Box(L"エラー")) << "the save did not fail";
    }
    void EndTheHeldSave()
    {
        held->Release();
        EXPECT_EQ(0u, editor.Answer(L"エラー", IDOK).rfind(L"ファイルの保存に失敗しました。", 0));
        EXPECT_NE(L"(no message box)", editor.Answer(L"エラーが発生しました", IDOK));
    }

    ScratchFolder scratch;
    EditorProcess editor{scratch, L"editor"};
    std::wstring path;
    std::string original;
    std::unique_ptr<FileHeldForReading> held;
    std::unique_ptr<EditorClipboard> clipboard;
};

// What holds the document, how the test begins and ends it, and the size it leaves.
struct BusyCase
{
    const char* name;
    std::function<void(AtTheGate&)> begin;
    std::function<void(AtTheGate&)> end;
    int64_t sizeChange;
};

// A request from outside, and what it leaves in status-bar part 0 on a document of `size`.
struct WayInCase
{
    const char* name;
    std::function<void(AtTheGate&)> send;
    std::function<std::wstring(int64_t size)> shows;
};

constexpr int64_t FILE_BYTES = 0x40;

const BusyCase BUSY_CASES[] = {
    {"a_job",
     [](AtTheGate& t) { t.BeginAHeldSave(); },
     [](AtTheGate& t) { t.EndTheHeldSave(); },
     -1},
    {"an_editing_dialog",
     [](AtTheGate& t) {
         t.editor.Command(CMD_EDIT_TEXT_INPUT);
         ASSERT_TRUE(t.editor.Box(L"テキストの入力")) << "no dialog";
     },
     [](AtTheGate& t) { PostMessageW(t.editor.Box(L"テキストの入力"), WM_CLOSE, 0, 0); },
     0},
    // Text of hexadecimal pairs: the paste asks whether to take it as bytes (Yes: 41 42 43).
    {"the_paste_question",
     [](AtTheGate& t) {
         t.clipboard = std::make_unique<EditorClipboard>(std::wstring(L"41 42 43"));
         ASSERT_TRUE(t.clipboard->IsPut());
         t.editor.Command(CMD_EDIT_PASTE);
         ASSERT_TRUE(t.editor.Box(QUESTION)) << "no question";
     },
     [](AtTheGate& t) { t.editor.Answer(QUESTION, IDYES); },
     3},
};

const WayInCase WAY_IN_CASES[] = {
    {"range_of_another_program",
     [](AtTheGate& t) { EXPECT_EQ(TRUE, t.SendRange(0x10, 4)); },
     [](int64_t) { return RangeText(0x10, 4); }},
    {"jump_of_another_program",
     [](AtTheGate& t) { PostMessageW(t.editor.window, UM_GOTO_OFFSET, 0x10, 0); },
     [](int64_t) { return CaretText(0x10); }},
    {"command",
     [](AtTheGate& t) { t.editor.Command(CMD_EDIT_SELECT_ALL); },
     [](int64_t size) { return RangeText(0, size); }},
};

struct GateCase
{
    BusyCase busy;
    WayInCase wayIn;
};

// A failing case is named by its parts.
void PrintTo(const GateCase& c, std::ostream* out)
{
    *out << c.busy.name << " x " << c.wayIn.name;
}

class ARequestWhileTheDocumentIsHeld : public AtTheGate, public testing::WithParamInterface<GateCase>
{
};

std::string GateCaseName(const testing::TestParamInfo<GateCase>& info)
{
    return std::string(info.param.busy.name) + "_x_" + info.param.wayIn.name;
}

std::vector<GateCase> AllGateCases()
{
    std::vector<GateCase> cases;
    for (const BusyCase& busy : BUSY_CASES)
        for (const WayInCase& wayIn : WAY_IN_CASES)
            cases.push_back({busy, wayIn});
    return cases;
}
}

TEST_P(ARequestWhileTheDocumentIsHeld, WaitsAndRunsOnceItHasEnded)
{
    SetTestTimeLimit(90);
    const GateCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartOn(L"held.bin", Pattern(FILE_BYTES)));
    ASSERT_NO_FATAL_FAILURE(c.busy.begin(*this));
    const std::wstring caret = editor.Status(0);
    const std::wstring size = editor.Status(1);

    c.wayIn.send(*this);
    PumpMessages(700);
    EXPECT_EQ(caret, editor.Status(0)) << "it ran while the document was held";
    EXPECT_EQ(size, editor.Status(1));

    c.busy.end(*this);
    const int64_t after = FILE_BYTES + c.busy.sizeChange;
    EXPECT_TRUE(editor.WaitForSize(after)) << Utf8(editor.Status(1));
    const std::wstring expected = c.wayIn.shows(after);
    EXPECT_TRUE(WaitForCaret(expected)) << Utf8(editor.Status(0)) << " instead of " << Utf8(expected);
    // Run once: it stays so.
    PumpMessages(300);
    EXPECT_EQ(expected, editor.Status(0));
}

INSTANTIATE_TEST_SUITE_P(EditorProcess, ARequestWhileTheDocumentIsHeld, testing::ValuesIn(AllGateCases()),
                         GateCaseName);

TEST_F(AtTheGate, ThePasteQuestionHoldsTheWindowKeysAndACloseAndThePasteTakesTheSelectionAfterIt)
{
    SetTestTimeLimit(60);
    std::string tens;
    for (int i = 0; i < 4; ++i)
        tens += "0123456789";
    ASSERT_NO_FATAL_FAILURE(StartOn(L"pasted.bin", tens));
    EditorClipboard text(std::wstring(L"41 42 43"));
    ASSERT_TRUE(text.IsPut());
    editor.Command(CMD_EDIT_SELECT_ALL);
    ASSERT_TRUE(WaitForCaret(RangeText(0, 40)));

    editor.Command(CMD_EDIT_PASTE);
    HWND question = editor.Box(QUESTION);
    ASSERT_TRUE(question) << "no question";
    EXPECT_EQ(editor.window, GetWindow(question, GW_OWNER)) << "the question has another owner";
    EXPECT_FALSE(IsWindowEnabled(editor.window)) << "the main window takes input under the question";
    // Keys that would move to the start and type FF, and a close, while it stands.
    editor.Key(VK_HOME);
    editor.Key('F');
    editor.Key('F');
    PostMessageW(editor.window, WM_CLOSE, 0, 0);
    PumpMessages(700);
    EXPECT_TRUE(IsWindow(question)) << "the question went";
    EXPECT_TRUE(IsWindowVisible(editor.window)) << "closed under the question";
    EXPECT_EQ(nullptr, editor.Box(EDITOR_CAPTION, 0)) << "asked to save under the question";

    PostMessageW(question, WM_COMMAND, IDYES, 0);
    // The close follows the answer.
    EXPECT_EQ(L"\"pasted.bin\"への変更を保存しますか？", editor.Answer(EDITOR_CAPTION, IDYES, 20000));
    EXPECT_EQ(0u, editor.process.WaitForExit(20000)) << "the editor did not end cleanly";
    EXPECT_EQ("ABC", ReadFileBytes(path));
}

TEST_F(AtTheGate, APasteHeldDuringASaveLandsAtTheCaretBeforeALaterRangeIsSelected)
{
    SetTestTimeLimit(90);
    ASSERT_NO_FATAL_FAILURE(StartOn(L"order.bin", Pattern(0x300)));
    const std::string pasted = "\xC3\x5A\x0F";
    EditorClipboard clipboard(pasted);
    ASSERT_TRUE(clipboard.IsPut());
    ASSERT_NO_FATAL_FAILURE(BeginAHeldSave());

    // Sent, as the range is: a sent message overtakes one still posted in the queue, and the
    // paste must have arrived first.
    EXPECT_TRUE(SendMessageTimeoutW(editor.window, WM_COMMAND, CMD_EDIT_PASTE, 0, SMTO_NORMAL, 10000, nullptr));
    EXPECT_EQ(TRUE, SendRange(0x100, 16));
    PumpMessages(500);
    EXPECT_EQ(EditorProcess::SizeText(0x2FF), editor.Status(1)) << "the paste ran during the save";
    EndTheHeldSave();

    // First the paste at the caret, then the range: nothing of the document was replaced.
    EXPECT_TRUE(editor.WaitForSize(0x2FF + 3)) << Utf8(editor.Status(1));
    EXPECT_TRUE(WaitForCaret(RangeText(0x100, 16))) << Utf8(editor.Status(0));
    editor.Command(CMD_FILE_SAVE);
    const std::string expected = pasted + original.substr(1);
    EXPECT_TRUE(PumpUntil([&] { return ReadFileBytes(path) == expected; }, 20000)) << "the file is not the edit" << Windows();
}

TEST_F(AtTheGate, AJumpAfterAJobIsNotOverriddenByOneThatWaitedForTheJob)
{
    SetTestTimeLimit(90);
    ASSERT_NO_FATAL_FAILURE(StartOn(L"jumps.bin", Pattern(0x300)));
    ASSERT_NO_FATAL_FAILURE(BeginAHeldSave());
    EXPECT_TRUE(SendMessageTimeoutW(editor.window, UM_GOTO_OFFSET, 0x10, 0, SMTO_NORMAL, 10000, nullptr));
    EXPECT_EQ(TRUE, SendRange(0x40, 2));
    EndTheHeldSave();
    PostMessageW(editor.window, UM_GOTO_OFFSET, 0x20, 0);

    EXPECT_TRUE(WaitForCaret(CaretText(0x20))) << Utf8(editor.Status(0));
    PumpMessages(1000);
    EXPECT_EQ(CaretText(0x20), editor.Status(0)) << "an older request came after the newer one";
}

TEST_F(AtTheGate, ADocumentChangedPostedDuringAReplaceAllWithWatchPointsChangesNothing)
{
    SetTestTimeLimit(150);
    // Pairs of 41 42 with a watch point on each of two of them, replaced by 43.
    constexpr int64_t PAIRS = 0x4000;
    std::string bytes;
    for (int64_t i = 0; i < PAIRS; ++i)
        bytes += "AB";
    ASSERT_NO_FATAL_FAILURE(StartOn(L"replaced.bin", bytes));
    for (int64_t at : {0x10, 0x100})
    {
        EXPECT_EQ(TRUE, SendRange(at, 2));
        ASSERT_TRUE(WaitForCaret(RangeText(at, 2)));
        editor.Command(CMD_WATCH_ADD);
        ASSERT_TRUE(WaitForCaret(CaretText(at)));
    }
    editor.Command(CMD_REPLACE);
    HWND dialog = editor.Box(L"置換え");
    ASSERT_TRUE(dialog) << "no replace dialog";
    // Each pattern input has three extended combo boxes (pattern, encoding, bit length): the
    // first is the search's pattern, the fourth the replacement's.
    std::vector<HWND> combos;
    for (HWND combo = FindWindowExW(dialog, nullptr, L"ComboBoxEx32", nullptr); combo;
         combo = FindWindowExW(dialog, combo, L"ComboBoxEx32", nullptr))
        combos.push_back(combo);
    ASSERT_GE(combos.size(), 4u);
    for (const auto& field : {std::make_pair(combos[0], L"41 42"), std::make_pair(combos[3], L"43")})
    {
        HWND edit = reinterpret_cast<HWND>(SendMessageW(field.first, CBEM_GETEDITCONTROL, 0, 0));
        ASSERT_TRUE(edit);
        SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.second), SMTO_NORMAL, 5000, nullptr);
    }
    HWND replaceAll = FindWindowExW(dialog, nullptr, L"Button", L"全置換え");
    ASSERT_TRUE(replaceAll);

    // The click, and notices posted for as long as the replacing runs (its job's loop takes
    // them), until its result shows or the editor has gone.
    PostMessageW(replaceAll, BM_CLICK, 0, 0);
    int posted = 0;
    const DWORD began = GetTickCount();
    while (!editor.Box(L"置き換え結果", 0) && GetTickCount() - began < 120000)
    {
        for (int i = 0; i < 20; ++i)
            posted += PostMessageW(editor.window, UM_DOCUMENT_CHANGED, 0, 0) ? 1 : 0;
        if (editor.process.WaitForExit(0) != static_cast<DWORD>(STILL_ACTIVE))
            break;
        PumpMessages(5);
    }
    EXPECT_GT(posted, 0);
    EXPECT_EQ(std::to_wstring(PAIRS) + L"件のデータを置き換えました。", editor.Answer(L"置き換え結果", IDOK, 0));
    ASSERT_TRUE(editor.WaitForSize(PAIRS)) << Utf8(editor.Status(1));
    editor.Command(CMD_FILE_SAVE);
    EXPECT_TRUE(PumpUntil([&] { return ReadFileBytes(path) == std::string(static_cast<size_t>(PAIRS), 'C'); }, 30000))
        << "the file is not the replacement" << Windows();
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), editor.process.WaitForExit(0)) << "the editor ended";
}

TEST_F(AtTheGate, TheEndOfTheSessionDuringASaveEndsTheEditorWithTheFileSaved)
{
    SetTestTimeLimit(120);
    // Long enough that the save still runs when the system asks.
    ASSERT_NO_FATAL_FAILURE(StartOn(L"session.bin", Pattern(96LL << 20)));
    editor.Settings([](const Inifile_CL& ini) { ini.WriteInt(0, L"DISP_INFO", L"BackupGeneration"); });
    editor.Key(VK_DELETE);
    ASSERT_TRUE(editor.WaitForSize(static_cast<int64_t>(original.size()) - 1));
    editor.Command(CMD_FILE_SAVE);
    // The save's progress dialog takes the window.
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowEnabled(editor.window); }, 20000)) << "no save";

    SessionQuery query(editor.window);
    // The answer comes once the save has written the file. Should it still ask to save, the
    // edit is in the file already: No lets the session end.
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (editor.Box(EDITOR_CAPTION, 0))
                editor.Answer(EDITOR_CAPTION, IDNO);
            return query.Done();
        },
        90000));
    EXPECT_EQ(TRUE, query.Answer());
    EndSession(editor.window, true);
    EXPECT_EQ(0u, editor.process.WaitForExit(20000)) << "the editor stays after the end of the session";
    EXPECT_TRUE(ReadFileBytes(path) == original.substr(1)) << "the file is not the edit";
}
