// Editors comparing their files, each a Corvelnaut.exe of its own, driven from here by
// messages and read through their window texts, status bars and message boxes: the only
// candidate is taken at once and its window disabled, the compare bar's next and previous
// searches land on the differences (across the 1 MiB pieces, at the last byte, with files
// of different lengths), identical files say so, and ending the comparison, or an editor
// that dies, gives both windows back. While a search runs neither editor takes keys; an
// editor busy with a job refuses to be compared, and the other says it is busy; the bar's
// search waits for its editor's job. Over two large files, the partner holds a paste it
// receives during a search until the search has ended, and the end of the session can cancel
// a search through its progress dialog; a dialog closed on the partner leaves it disabled, and
// keys given to it during a search change nothing.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorClipboard.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/PatternFile.h"
#include "tests/editor/app/support/SessionQuery.h"
#include "tests/editor/app/support/FileHeldForReading.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
constexpr int64_t MIB = 0x100000;
const wchar_t NOTICE[] = L"お知らせ";
const wchar_t SAME[] = L"一致しました。";

class Editor : public EditorProcess
{
public:
    using EditorProcess::EditorProcess;

    bool Open(const std::wstring& file) { return Start(L"\"" + file + L"\""); }
    std::wstring Caret() const { return Status(0); }
    bool WaitForCaret(const std::wstring& expected) const
    {
        return PumpUntil([&] { return Caret() == expected; }, 30000);
    }
    bool WaitForEnabled(bool enabled) const
    {
        return PumpUntil([&] { return (IsWindowEnabled(window) != FALSE) == enabled; }, 30000);
    }
    void Compare() const { PostMessageW(window, WM_COMMAND, CMD_COMPARE, 0); }
    // The compare bar while it is shown.
    HWND Bar(DWORD timeoutMs = 30000) const { return WaitForWindow(process.Id(), L"比較", timeoutMs); }
    // Presses a button of the compare bar as a click does, without waiting for what it runs.
    bool Press(const wchar_t* text) const
    {
        HWND bar = Bar();
        HWND button = bar ? FindWindowExW(bar, nullptr, L"Button", text) : nullptr;
        if (!button)
            return false;
        return PostMessageW(bar, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                            reinterpret_cast<LPARAM>(button)) != FALSE;
    }
    // The text of the message box with that caption, which is then answered with OK.
    std::wstring TakeMessage(const wchar_t* caption) const { return Answer(caption, IDOK); }
};

std::wstring CaretText(int64_t offset)
{
    wchar_t text[32];
    swprintf(text, 32, L"0x%08llX", static_cast<unsigned long long>(offset));
    return text;
}

std::string Pattern(int64_t size)
{
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 9));
    return bytes;
}

std::string Changed(std::string bytes, const std::vector<int64_t>& at)
{
    for (int64_t offset : at)
        bytes[static_cast<size_t>(offset)] ^= 0x5A;
    return bytes;
}

class ComparingEditors : public WindowTest
{
protected:
    // Starts the two editors on files a.bin and b.bin with these contents.
    void OpenFiles(const std::string& first, const std::string& second)
    {
        ASSERT_TRUE(WriteFileBytes(scratch.File(L"a.bin"), first));
        ASSERT_TRUE(WriteFileBytes(scratch.File(L"b.bin"), second));
        ASSERT_TRUE(active.Open(scratch.File(L"a.bin")));
        ASSERT_TRUE(passive.Open(scratch.File(L"b.bin")));
    }
    // A third editor on c.bin first, then the two on a.bin and b.bin: the first of these has
    // two candidates to choose from.
    void OpenThreeFiles(Editor& third, const std::string& first, const std::string& second)
    {
        ASSERT_TRUE(WriteFileBytes(scratch.File(L"c.bin"), Pattern(64)));
        ASSERT_TRUE(third.Open(scratch.File(L"c.bin")));
        ASSERT_NO_FATAL_FAILURE(OpenFiles(first, second));
    }
    // The same, and the comparison started from the first.
    void StartComparing(const std::string& first, const std::string& second)
    {
        ASSERT_NO_FATAL_FAILURE(OpenFiles(first, second));
        active.Compare();
        // The only other editor is taken without a choice, and becomes the passive side.
        ASSERT_TRUE(passive.WaitForEnabled(false)) << "the partner was not disabled";
        ASSERT_TRUE(active.Bar()) << "no compare bar";
        // The first search takes the active window until it has ended.
        EXPECT_TRUE(active.WaitForEnabled(true));
    }

    ScratchFolder scratch;
    Editor active{scratch, L"active"};
    Editor passive{scratch, L"passive"};
};

struct Step
{
    const wchar_t* button;
    int64_t caret;  // -1: the files match from here on
};
}

TEST_F(ComparingEditors, NextAndPreviousLandOnEveryDifferenceAndCancelGivesBothWindowsBack)
{
    SetTestTimeLimit(150);
    const int64_t size = 3 * MIB + 5;
    const std::string bytes = Pattern(size);
    StartComparing(bytes, Changed(bytes, {0x10, MIB - 1, MIB, 2 * MIB + 0x123, size - 1}));
    // The comparison starts with a search from the first byte.
    ASSERT_TRUE(active.WaitForCaret(CaretText(0x10))) << Utf8(active.Caret());
    // The partner follows the active side's caret.
    EXPECT_TRUE(passive.WaitForCaret(CaretText(0x10))) << Utf8(passive.Caret());

    const Step steps[] = {
        {L"次検索", MIB - 1},          {L"次検索", MIB},     {L"次検索", 2 * MIB + 0x123},
        {L"次検索", size - 1},         {L"次検索", -1},      {L"前検索", 2 * MIB + 0x123},
        {L"前検索", MIB},              {L"前検索", MIB - 1}, {L"前検索", 0x10},
        {L"前検索", -1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(Utf8(step.button) + " to " + std::to_string(step.caret));
        const std::wstring before = active.Caret();
        ASSERT_TRUE(active.Press(step.button));
        if (step.caret < 0)
        {
            EXPECT_EQ(SAME, active.TakeMessage(NOTICE));
            EXPECT_EQ(before, active.Caret());
        }
        else
        {
            EXPECT_TRUE(active.WaitForCaret(CaretText(step.caret))) << Utf8(active.Caret());
        }
    }

    ASSERT_TRUE(active.Press(L"キャンセル"));
    EXPECT_TRUE(passive.WaitForEnabled(true));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(active.Bar(0)); })) << "the bar stays";
    EXPECT_EQ(nullptr, active.Bar(0));
    EXPECT_TRUE(IsWindowEnabled(active.window));
}

TEST_F(ComparingEditors, BytesOnlyTheLongerFileHasDifferFromTheShorterOnesEnd)
{
    SetTestTimeLimit(60);
    StartComparing(Changed(Pattern(100), {50}), Pattern(150));
    ASSERT_TRUE(active.WaitForCaret(CaretText(50))) << Utf8(active.Caret());
    ASSERT_TRUE(active.Press(L"次検索"));
    EXPECT_TRUE(active.WaitForCaret(CaretText(100))) << Utf8(active.Caret());
    ASSERT_TRUE(active.Press(L"前検索"));
    EXPECT_TRUE(active.WaitForCaret(CaretText(50))) << Utf8(active.Caret());
}

TEST_F(ComparingEditors, IdenticalFilesMatchAndClosingTheBarEndsTheComparison)
{
    SetTestTimeLimit(60);
    StartComparing(Pattern(5000), Pattern(5000));
    EXPECT_EQ(SAME, active.TakeMessage(NOTICE));
    HWND bar = active.Bar();
    ASSERT_TRUE(bar);
    PostMessageW(bar, WM_CLOSE, 0, 0);
    EXPECT_TRUE(passive.WaitForEnabled(true));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(bar); }));
}

TEST_F(ComparingEditors, AnEditorThatDiesReleasesItsPartner)
{
    SetTestTimeLimit(90);
    StartComparing(Changed(Pattern(300), {9}), Pattern(300));
    ASSERT_TRUE(active.WaitForCaret(CaretText(9)));
    // The active side dies without ending the comparison: the passive side gets its
    // window back by itself.
    active.process.Terminate();
    EXPECT_TRUE(passive.WaitForEnabled(true)) << "the passive side stays disabled";

    // The passive side dies: its partner's bar goes.
    const std::wstring file = scratch.File(L"c.bin");
    ASSERT_TRUE(WriteFileBytes(file, Pattern(300)));
    Editor third(scratch, L"third");
    ASSERT_TRUE(third.Open(file));
    third.Compare();
    ASSERT_TRUE(passive.WaitForEnabled(false));
    ASSERT_TRUE(third.Bar());
    passive.process.Terminate();
    EXPECT_TRUE(PumpUntil([&] { return third.Bar(0) == nullptr; }, 30000)) << "the bar stays";
    EXPECT_TRUE(IsWindowEnabled(third.window));
}

namespace
{
RECT WindowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

std::string Text(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}
}

// Tiled, the editors share the work area the bar leaves: neither lies over the bar, wherever
// the bar stood (here over the right half, where the partner goes), and each of its buttons
// is the window under its own centre.
TEST_F(ComparingEditors, TilingTheEditorsLeavesTheCompareBarUncoveredAndReachable)
{
    SetTestTimeLimit(60);
    StartComparing(Changed(Pattern(200), {7}), Pattern(200));
    ASSERT_TRUE(active.WaitForCaret(CaretText(7))) << Utf8(active.Caret());
    HWND bar = active.Bar();
    ASSERT_TRUE(bar);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(active.window, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    SetWindowPos(bar, nullptr, work.right - (work.right - work.left) / 3, (work.bottom - work.top) / 3, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    ASSERT_TRUE(active.Press(L"ウインドウを並べる"));
    // The partner is placed without waiting for it.
    ASSERT_TRUE(PumpUntil(
        [&] { return WindowRect(active.window).left == work.left && WindowRect(passive.window).right > work.right - 2; },
        30000))
        << "active " << Text(WindowRect(active.window)) << ", passive " << Text(WindowRect(passive.window))
        << ", bar " << Text(WindowRect(bar));
    // The editor lays itself out for its new size before anything else: given time, nothing
    // may cover the bar.
    PumpUntil(
        [&] {
            return !RectsOverlap(WindowRect(bar), WindowRect(active.window)) &&
                   !RectsOverlap(WindowRect(bar), WindowRect(passive.window));
        });
    const RECT barRect = WindowRect(bar);
    const RECT own = WindowRect(active.window);
    const RECT partner = WindowRect(passive.window);
    SCOPED_TRACE("bar " + Text(barRect) + ", active " + Text(own) + ", passive " + Text(partner));
    EXPECT_FALSE(RectsOverlap(barRect, own));
    EXPECT_FALSE(RectsOverlap(barRect, partner));
    EXPECT_FALSE(RectsOverlap(own, partner));
    // Side by side below the bar, the whole work area between them.
    EXPECT_EQ(barRect.bottom, own.top);
    EXPECT_EQ(barRect.bottom, partner.top);
    EXPECT_EQ(own.right, partner.left);
    EXPECT_EQ(work.bottom, own.bottom);
    EXPECT_EQ(work.bottom, partner.bottom);
    EXPECT_TRUE(IsWindowVisible(bar));
    for (const wchar_t* text : {L"前検索", L"次検索", L"キャンセル", L"ウインドウを並べる"})
    {
        HWND button = FindWindowExW(bar, nullptr, L"Button", text);
        ASSERT_TRUE(button) << Utf8(text);
        const RECT rect = WindowRect(button);
        const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        EXPECT_EQ(button, WindowFromPoint(centre)) << Utf8(text);
    }
    // The bar still works: it ends the comparison.
    ASSERT_TRUE(active.Press(L"キャンセル"));
    EXPECT_TRUE(passive.WaitForEnabled(true));
}

TEST_F(ComparingEditors, OneComparisonRunsAtATime)
{
    SetTestTimeLimit(90);
    Editor third(scratch, L"third");
    // With two candidates the dialog waits for a choice.
    ASSERT_NO_FATAL_FAILURE(OpenThreeFiles(third, Pattern(64), Changed(Pattern(64), {1})));
    active.Compare();
    HWND dialog = WaitForWindow(active.process.Id(), L"比較対象を選択してください");
    ASSERT_TRUE(dialog);
    HWND list = FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(2, SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    PumpMessages(300);
    EXPECT_TRUE(IsWindowEnabled(passive.window));
    EXPECT_TRUE(IsWindowEnabled(third.window));

    // While that dialog is open, no other editor can choose, and being refused does not
    // take the choosing editor's mark away.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        third.Compare();
        EXPECT_EQ(L"他のCorvelnautが、比較対象の選択中です。", third.TakeMessage(NOTICE));
    }
    // The choosing editor dies with its dialog open and leaves the registry's selection flag
    // set: a flag whose dialog is gone keeps no one from choosing, and the only running
    // candidate left is taken at once.
    active.process.Terminate();
    third.Compare();
    ASSERT_TRUE(passive.WaitForEnabled(false)) << "the comparison did not start";
    ASSERT_TRUE(third.WaitForCaret(CaretText(1))) << Utf8(third.Caret());

    // A comparison between two editors leaves none for another.
    Editor fourth(scratch, L"fourth");
    ASSERT_TRUE(fourth.Open(scratch.File(L"a.bin")));
    fourth.Compare();
    EXPECT_EQ(L"他のCorvelnautが比較中です。", fourth.TakeMessage(NOTICE));
    EXPECT_TRUE(fourth.WaitForEnabled(true));
    EXPECT_FALSE(IsWindowEnabled(passive.window));
}

TEST_F(ComparingEditors, KeysGivenToEitherEditorDuringADifferenceSearchChangeNeitherDocument)
{
    SetTestTimeLimit(90);
    const int64_t size = 4 * MIB + 3;
    const std::string bytes = Pattern(size);
    StartComparing(bytes, Changed(bytes, {0x1234, size - 1}));
    ASSERT_TRUE(active.WaitForCaret(CaretText(0x1234))) << Utf8(active.Caret());

    // The next search, and right behind it keys that would delete bytes in both editors.
    ASSERT_TRUE(active.Press(L"次検索"));
    for (int i = 0; i < 3; ++i)
    {
        active.Key(VK_DELETE);
        passive.Key(VK_DELETE);
    }
    EXPECT_TRUE(active.WaitForCaret(CaretText(size - 1))) << Utf8(active.Caret());
    PumpMessages(500);
    const std::wstring unchanged = EditorProcess::SizeText(size);
    EXPECT_EQ(unchanged, active.Status(1));
    EXPECT_EQ(unchanged, passive.Status(1));

    // Once the search has ended the active editor takes keys again.
    EXPECT_TRUE(active.WaitForEnabled(true));
    active.Key(VK_DELETE);
    EXPECT_TRUE(active.WaitForSize(size - 1));
}

TEST_F(ComparingEditors, AnEditorBusyWithAJobRefusesToBeComparedAndTheOtherSaysSo)
{
    SetTestTimeLimit(90);
    ASSERT_NO_FATAL_FAILURE(OpenFiles(Pattern(300), Changed(Pattern(300), {9})));
    // The partner saves a file it cannot write: its job waits on the failure's message.
    // Backspace at the first byte marks the document modified and changes no byte.
    passive.Key(VK_BACK);
    FileHeldForReading held(scratch.File(L"b.bin"));
    ASSERT_TRUE(held.IsHeld());
    passive.Command(CMD_FILE_SAVE);
    ASSERT_TRUE(passive.Box(L"エラー")) << "the save did not fail";

    active.Compare();
    EXPECT_EQ(L"比較対象は処理中です。しばらくしてから再度お試しください。", active.TakeMessage(L"比較"));
    EXPECT_EQ(nullptr, active.Bar(1000)) << "a comparison with one side";

    held.Release();
    EXPECT_NE(L"(no message box)", passive.TakeMessage(L"エラー"));
    EXPECT_NE(L"(no message box)", passive.TakeMessage(L"エラーが発生しました"));
    EXPECT_TRUE(passive.WaitForEnabled(true));

    // Once the partner's job has ended the comparison starts.
    active.Compare();
    ASSERT_TRUE(passive.WaitForEnabled(false));
    EXPECT_TRUE(active.WaitForCaret(CaretText(9))) << Utf8(active.Caret());
}

TEST_F(ComparingEditors, TheCompareBarsSearchWaitsForASaveOfItsEditor)
{
    SetTestTimeLimit(90);
    ASSERT_NO_FATAL_FAILURE(OpenFiles(Pattern(300), Changed(Pattern(300), {9, 200})));
    // Modified with no byte changed, so that a save runs.
    active.Key(VK_BACK);
    active.Compare();
    ASSERT_TRUE(passive.WaitForEnabled(false));
    ASSERT_TRUE(active.WaitForCaret(CaretText(9))) << Utf8(active.Caret());
    FileHeldForReading held(scratch.File(L"a.bin"));
    ASSERT_TRUE(held.IsHeld());
    active.Command(CMD_FILE_SAVE);
    ASSERT_TRUE(active.Box(L"エラー")) << "the save did not fail";

    // The bar stays usable while the main window's job runs; its search waits for the job.
    ASSERT_TRUE(active.Press(L"次検索"));
    PumpMessages(1000);
    EXPECT_EQ(CaretText(9), active.Caret()) << "searched during the save";
    held.Release();
    EXPECT_NE(L"(no message box)", active.TakeMessage(L"エラー"));
    EXPECT_NE(L"(no message box)", active.TakeMessage(L"エラーが発生しました"));
    EXPECT_TRUE(active.WaitForCaret(CaretText(200))) << Utf8(active.Caret());
}

TEST_F(ComparingEditors, EscOnTheBarEndsTheComparisonAsItsCancelDoes)
{
    SetTestTimeLimit(60);
    StartComparing(Pattern(5000), Pattern(5000));
    EXPECT_EQ(SAME, active.TakeMessage(NOTICE));
    HWND bar = active.Bar();
    ASSERT_TRUE(bar);
    // The key as the keyboard gives it to a button of the bar; the editor's message loop hands
    // it to the bar's dialog manager.
    PressEscape(FindWindowExW(bar, nullptr, L"Button", L"次検索"));
    EXPECT_TRUE(passive.WaitForEnabled(true));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(bar); })) << "the bar stays";
    EXPECT_TRUE(IsWindowEnabled(active.window));
}

TEST_F(ComparingEditors, EscInTheTargetDialogComparesNothingAndLetsTheEditorChooseAgain)
{
    SetTestTimeLimit(90);
    Editor third(scratch, L"third");
    ASSERT_NO_FATAL_FAILURE(OpenThreeFiles(third, Pattern(64), Changed(Pattern(64), {1})));
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "first choice" : "second choice");
        active.Compare();
        HWND dialog = WaitForWindow(active.process.Id(), L"比較対象を選択してください");
        ASSERT_TRUE(dialog);
        // In the list of candidates, as the dialog opens with the focus there.
        PressEscape(FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr));
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog); })) << "the dialog stays";
        EXPECT_EQ(nullptr, active.Bar(500));
        EXPECT_TRUE(IsWindowEnabled(passive.window));
        EXPECT_TRUE(IsWindowEnabled(third.window));
    }
}

namespace
{
const wchar_t FORWARD_TITLE[] = L"前方比較中";
const wchar_t BACKWARD_TITLE[] = L"後方比較中";
// Long enough for each search over it to outlast the progress dialog's 3 s delay on a fast
// machine: a sparse start of 3 GiB, which costs nothing to write, and 64 MiB of the pattern,
// in which a byte read from the wrong place or a shift by an insertion shows.
constexpr int64_t HOLE = 3 * patternfile::GIB;
constexpr int64_t FILE_SIZE = HOLE + 64 * MIB;
constexpr int64_t LAST_BYTE = FILE_SIZE - 1;

// Two editors on large files that differ only in their last byte, each opened directly,
// without a work copy.
class ComparingLargeFiles : public WindowTest
{
protected:
    static bool OpenLarge(Editor& editor, const std::wstring& file)
    {
        return editor.StartLarge(file, IDYES) && editor.WaitForSize(FILE_SIZE);
    }
    // Both editors open and the comparison started: its first search, from the first byte,
    // runs when this returns. The search's progress dialog, shown only after its delay.
    HWND StartSearching()
    {
        const std::wstring a = scratch.File(L"a.bin");
        const std::wstring b = scratch.File(L"b.bin");
        EXPECT_TRUE(patternfile::Write(a, FILE_SIZE, {}, HOLE));
        EXPECT_TRUE(patternfile::Write(b, FILE_SIZE,
                                       {{LAST_BYTE, static_cast<uint8_t>(patternfile::Byte(LAST_BYTE) ^ 0x5A)}}, HOLE));
        if (!OpenLarge(active, a) || !OpenLarge(passive, b))
            return nullptr;
        active.Compare();
        EXPECT_TRUE(passive.WaitForEnabled(false)) << "the partner was not disabled";
        return WaitForWindow(active.process.Id(), FORWARD_TITLE, 20000);
    }

    ScratchFolder scratch;
    Editor active{scratch, L"active"};
    Editor passive{scratch, L"passive"};
};
}

TEST_F(ComparingLargeFiles, ThePartnerHoldsAPasteUntilTheSearchEndsAndTheEndOfTheSessionCancelsTheNext)
{
    SetTestTimeLimit(180);
    const std::string pasted = "\x11\x22";
    EditorClipboard clipboard(pasted);
    ASSERT_TRUE(clipboard.IsPut());
    ASSERT_TRUE(StartSearching()) << "no search";

    // A paste as the menu gives it and one with lParam 1, posted to the partner's disabled
    // window while the search reads its document.
    PostMessageW(passive.window, WM_COMMAND, CMD_EDIT_PASTE, 0);
    PostMessageW(passive.window, WM_COMMAND, CMD_EDIT_PASTE, 1);
    std::wstring duringSearch;
    ASSERT_TRUE(passive.WatchSizeWhile(active.process.Id(), FORWARD_TITLE, FILE_SIZE, 120000, &duringSearch))
        << "the search does not end";
    EXPECT_EQ(EditorProcess::SizeText(FILE_SIZE), duringSearch) << "the partner's document changed during the search";
    EXPECT_TRUE(active.WaitForCaret(CaretText(LAST_BYTE))) << Utf8(active.Caret());
    // Then both pastes run, in the partner that is still compared.
    EXPECT_TRUE(passive.WaitForSize(FILE_SIZE + 2 * static_cast<int64_t>(pasted.size())))
        << Utf8(passive.Status(1));
    EXPECT_FALSE(IsWindowEnabled(passive.window));
    // They ran in the order they came, before the active side's caret reached the partner: at
    // the partner's caret of that time. Undone, the files agree again before the last byte.
    PostMessageW(passive.window, WM_COMMAND, CMD_EDIT_UNDO, 0);
    PostMessageW(passive.window, WM_COMMAND, CMD_EDIT_UNDO, 0);
    ASSERT_TRUE(passive.WaitForSize(FILE_SIZE)) << Utf8(passive.Status(1));

    // The search back from the last byte, and the end of the session while it runs: waiting
    // for the search to answer the system, the editor still shows the progress dialog after
    // its delay and takes a click on its cancel button.
    ASSERT_TRUE(active.Press(L"前検索"));
    HWND progress = WaitForWindow(active.process.Id(), BACKWARD_TITLE, 20000);
    ASSERT_TRUE(progress) << "no search";
    SessionQuery query(active.window);
    RECT shown = {};
    ASSERT_TRUE(PumpUntil(
        [&] {
            GetWindowRect(progress, &shown);
            return shown.right - shown.left > 0 && shown.bottom - shown.top > 0;
        },
        15000))
        << "the progress dialog never showed";
    EXPECT_FALSE(query.Done()) << "answered before the search ended";
    HWND cancel = FindWindowExW(progress, nullptr, L"Button", L"キャンセル");
    ASSERT_TRUE(cancel);
    PostMessageW(cancel, BM_CLICK, 0, 0);

    ASSERT_TRUE(query.Wait(20000)) << "the search was not cancelled";
    EXPECT_EQ(TRUE, query.Answer());
    EXPECT_EQ(L"キャンセルしました。", active.TakeMessage(NOTICE));
    EXPECT_EQ(CaretText(LAST_BYTE), active.Caret());
    ASSERT_TRUE(EndSession(active.window, false));
    EXPECT_TRUE(active.WaitForEnabled(true));
}

TEST_F(ComparingLargeFiles, ADialogClosedOnThePartnerLeavesItWithoutInputAndItsKeysChangeNothingDuringASearch)
{
    SetTestTimeLimit(240);
    HWND first = StartSearching();
    ASSERT_TRUE(first) << "no search";
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(first); }, 180000)) << "the search does not end";
    ASSERT_TRUE(active.WaitForCaret(CaretText(LAST_BYTE))) << Utf8(active.Caret());

    // A command posted to the disabled partner opens its dialog; closing it must not give the
    // partner its input back while the comparison goes on.
    PostMessageW(passive.window, WM_COMMAND, CMD_MOVE_GOTO_ADDRESS, 0);
    HWND dialog = WaitForWindow(passive.process.Id(), L"指定したアドレスへ移動");
    ASSERT_TRUE(dialog) << "no dialog";
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(dialog); }, 10000));
    PumpMessages(500);
    EXPECT_FALSE(IsWindowEnabled(passive.window)) << "the partner takes input during the comparison";

    // The search back from the last byte reads the whole partner; keys given to the partner
    // meanwhile would delete bytes the search has not reached yet.
    ASSERT_TRUE(active.Press(L"前検索"));
    ASSERT_TRUE(WaitForWindow(active.process.Id(), BACKWARD_TITLE, 20000)) << "no search";
    for (int i = 0; i < 42; ++i)
        passive.Key(VK_DELETE);
    std::wstring duringSearch;
    ASSERT_TRUE(passive.WatchSizeWhile(active.process.Id(), BACKWARD_TITLE, FILE_SIZE, 180000, &duringSearch))
        << "the search does not end";
    EXPECT_EQ(EditorProcess::SizeText(FILE_SIZE), duringSearch) << "the partner's document changed during the search";
    // Before the last byte the files are the same.
    EXPECT_EQ(SAME, active.TakeMessage(NOTICE));
    PumpMessages(500);
    EXPECT_EQ(EditorProcess::SizeText(FILE_SIZE), passive.Status(1));
}
