// Editors comparing their files, each a Corvelnaut.exe of its own, driven from here by
// messages and read through their window texts, status bars and message boxes: the only
// candidate is taken at once and its window disabled, the compare bar's next and previous
// searches land on the differences (across the 1 MiB pieces, at the last byte, with files
// of different lengths), identical files say so, and ending the comparison, or an editor
// that dies, gives both windows back.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorProcess.h"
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
        return PumpUntil([&] { return Caret() == expected; }, 15000);
    }
    bool WaitForEnabled(bool enabled) const
    {
        return PumpUntil([&] { return (IsWindowEnabled(window) != FALSE) == enabled; }, 10000);
    }
    void Compare() const { PostMessageW(window, WM_COMMAND, CMD_COMPARE, 0); }
    // The compare bar while it is shown.
    HWND Bar(DWORD timeoutMs = 10000) const { return WaitForWindow(process.Id(), L"比較", timeoutMs); }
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
    std::wstring TakeMessage(const wchar_t* caption) const
    {
        HWND box = WaitForWindow(process.Id(), caption);
        if (!box)
            return L"(no message box)";
        const std::wstring text = BoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        PumpUntil([&] { return !IsWindow(box); }, 5000);
        return text;
    }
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
    // Starts the two editors on files with these contents and the comparison from the first.
    void StartComparing(const std::string& first, const std::string& second)
    {
        const std::wstring a = scratch.File(L"a.bin");
        const std::wstring b = scratch.File(L"b.bin");
        ASSERT_TRUE(WriteFileBytes(a, first));
        ASSERT_TRUE(WriteFileBytes(b, second));
        ASSERT_TRUE(active.Open(a));
        ASSERT_TRUE(passive.Open(b));
        active.Compare();
        // The only other editor is taken without a choice, and becomes the passive side.
        ASSERT_TRUE(passive.WaitForEnabled(false)) << "the partner was not disabled";
        ASSERT_TRUE(active.Bar()) << "no compare bar";
        EXPECT_TRUE(IsWindowEnabled(active.window));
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
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(active.Bar(0)); }, 5000)) << "the bar stays";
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
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(bar); }, 5000));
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
    EXPECT_TRUE(PumpUntil([&] { return third.Bar(0) == nullptr; }, 10000)) << "the bar stays";
    EXPECT_TRUE(IsWindowEnabled(third.window));
}

TEST_F(ComparingEditors, OneComparisonRunsAtATime)
{
    SetTestTimeLimit(90);
    const std::wstring file = scratch.File(L"c.bin");
    ASSERT_TRUE(WriteFileBytes(file, Pattern(64)));
    Editor third(scratch, L"third");
    ASSERT_TRUE(third.Open(file));

    // With two candidates the dialog waits for a choice.
    const std::wstring a = scratch.File(L"a.bin");
    const std::wstring b = scratch.File(L"b.bin");
    ASSERT_TRUE(WriteFileBytes(a, Pattern(64)));
    ASSERT_TRUE(WriteFileBytes(b, Changed(Pattern(64), {1})));
    ASSERT_TRUE(active.Open(a));
    ASSERT_TRUE(passive.Open(b));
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
    ASSERT_TRUE(fourth.Open(a));
    fourth.Compare();
    EXPECT_EQ(L"他のCorvelnautが比較中です。", fourth.TakeMessage(NOTICE));
    EXPECT_TRUE(fourth.WaitForEnabled(true));
    EXPECT_FALSE(IsWindowEnabled(passive.window));
}
