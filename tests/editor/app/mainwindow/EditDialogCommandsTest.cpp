// The editing dialogs opened from the main window's commands: each command opens its dialog
// over the dump view and gives the view the focus back, and what is done in the dialog
// changes the window's own document (search, fill, text input, replace-all and go-to through
// the executor's runner, and the dump image written to its file).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "editor/core/encoders/HexToString.h"
#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/editor/core/support/ViewTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
class EditDialogCommands : public EditorWindow
{
protected:
    void Command(int command) { SendMessageW(window->Window(), WM_COMMAND, static_cast<WPARAM>(command), 0); }
    std::string Document()
    {
        std::string bytes;
        for (int64_t i = 0; i < view->GetAction()->GetSize(); ++i)
            bytes += static_cast<char>(view->GetByte(i));
        return bytes;
    }
    std::pair<int64_t, int64_t> Selection()
    {
        int64_t start = 0, length = 0;
        view->GetSelection(&start, &length);
        return {start, length};
    }
    // The pattern edit of a dialog's nth pattern input (each input has three extended combo
    // boxes: pattern, encoding, bits).
    static HWND PatternEdit(DialogView& dialog, int input)
    {
        HWND combo = dialog.ItemByClass(L"ComboBoxEx32", 3 * input);
        return reinterpret_cast<HWND>(SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
    }
    static HWND Button(DialogView& dialog, const wchar_t* text)
    {
        HWND button = dialog.ItemByText(text);
        EXPECT_TRUE(button) << Utf8(text);
        return button;
    }
};
}

TEST_F(EditDialogCommands, EachCommandOpensItsDialogOverTheViewAndGivesTheFocusBack)
{
    Open(MakeFile(L"doc.bin", "0123"));
    const struct
    {
        int command;
        const wchar_t* title;
    } cases[] = {
        {CMD_SEARCH, L"検索"},
        {CMD_MISMATCH_SEARCH, L"不一致検索"},
        {CMD_EDIT_FILL, L"敷き詰め"},
        {CMD_EDIT_TEXT_INPUT, L"テキストの入力"},
        {CMD_FILE_SAVE_DUMP_IMAGE, L"ダンプイメージの保存"},
        {CMD_REPLACE, L"置換え"},
        {CMD_MOVE_GOTO_ADDRESS, L"指定したアドレスへ移動"},
        {CMD_MOVE_GOTO_RELATIVE, L"相対アドレスへ移動"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Utf8(c.title));
        SetFocus(window->Window());
        DialogDriver driver;
        std::wstring title;
        HWND owner = nullptr;
        driver.OnNextDialog([&](DialogView& dialog) {
            title = dialog.Title();
            owner = GetWindow(dialog.Window(), GW_OWNER);
            dialog.Close();
        });
        Command(c.command);
        EXPECT_EQ(1u, driver.Done());
        EXPECT_EQ(c.title, title);
        EXPECT_EQ(window->Window(), owner);
        EXPECT_EQ(view->Window(), GetFocus());
    }
    EXPECT_EQ("0123", Document());
}

TEST_F(EditDialogCommands, TheDialogsWorkOnTheWindowsDocument)
{
    Open(MakeFile(L"doc.bin", "xxABxxAB"));
    DialogDriver driver;
    std::pair<int64_t, int64_t> found;
    driver.OnNextDialog([&](DialogView& dialog) {
        dialog.Type(PatternEdit(dialog, 0), L"41 42");
        dialog.Click(Button(dialog, L"次検索(↓)"));
        found = Selection();
        dialog.Close();
    });
    Command(CMD_SEARCH);
    EXPECT_EQ(std::make_pair(int64_t{2}, int64_t{2}), found);

    // Replace-all runs in the executor, through the dialog runner the window installed.
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    driver.OnNextDialog([&](DialogView& dialog) {
        dialog.Type(PatternEdit(dialog, 0), L"41 42");
        dialog.Type(PatternEdit(dialog, 1), L"5A");
        dialog.Click(Button(dialog, L"全置換え"));
    });
    Command(CMD_REPLACE);
    EXPECT_EQ("xxZxxZ", Document());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"2件のデータを置き換えました。", boxes.Boxes()[0].text);

    window->SelectRange(0, 2);
    driver.OnNextDialog([&](DialogView& dialog) {
        dialog.Type(PatternEdit(dialog, 0), L"2D");
        dialog.Click(Button(dialog, L"敷き詰め"));
    });
    Command(CMD_EDIT_FILL);
    EXPECT_EQ("--ZxxZ", Document());

    driver.OnNextDialog([&](DialogView& dialog) {
        dialog.Type(dialog.ItemByClass(L"Edit"), L"3");
        dialog.Click(Button(dialog, L"移動"));
    });
    Command(CMD_MOVE_GOTO_ADDRESS);
    EXPECT_EQ(3, view->m_Caret);

    driver.OnNextDialog([&](DialogView& dialog) {
        dialog.Type(dialog.ItemByClass(L"Edit"), L"hi");
        SendMessageW(dialog.ItemByClass(L"ComboBox"), CB_SETCURSEL, TEXT_ENCODING_ASCII, 0);
        dialog.Click(Button(dialog, L"テキスト入力"));
    });
    Command(CMD_EDIT_TEXT_INPUT);
    EXPECT_EQ("--ZhixxZ", Document());

    const std::wstring image = scratch.File(L"image.dmp");
    driver.OnNextDialog([&](DialogView& dialog) {
        dialog.Type(dialog.ItemByClass(L"Edit", 0), image.c_str());
        dialog.Type(dialog.ItemByClass(L"Edit", 1), L"0");
        dialog.Type(dialog.ItemByClass(L"Edit", 2), L"7");
        SendMessageW(dialog.ItemByClass(L"ComboBox"), CB_SETCURSEL, TEXT_ENCODING_ASCII, 0);
        dialog.Click(Button(dialog, L"出力開始"));
    });
    Command(CMD_FILE_SAVE_DUMP_IMAGE);
    EXPECT_NE(std::string::npos, ReadFileBytes(image).find("--ZhixxZ"));
    EXPECT_EQ(6u, driver.Done());
    EXPECT_EQ(view->Window(), GetFocus());
}

// The keys the editor assigns to searching again search in the dialogs its commands open,
// with the window's own key map (F3 and Shift+F3, F4 for mismatches, by default).
TEST_F(EditDialogCommands, TheSearchAgainKeysOfTheWindowsKeyMapSearchInTheDialogs)
{
    const struct
    {
        const char* name;
        int command;
        const wchar_t* pattern;
        UINT key;
        bool shift;
        std::pair<int64_t, int64_t> found;  // selection start and length afterwards
    } cases[] = {
        {"F3 finds the next hit", CMD_SEARCH, L"00", VK_F3, false, {5, 1}},
        {"Shift+F3 finds the previous hit", CMD_SEARCH, L"00", VK_F3, true, {2, 1}},
        {"F4 finds the next byte that breaks the pattern", CMD_MISMATCH_SEARCH, L"01", VK_F4, false, {5, 1}},
    };
    // Exact hits of 00 at 2 and 5; from the caret at 4 the first byte other than 01 lies at
    // 5 forwards.
    Open(MakeFile(L"doc.bin", std::string("\x01\x01\x00\x01\x01\x00\x01\x01", 8)));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        window->SelectRange(4, 0);
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& dialog) {
            HWND edit = PatternEdit(dialog, 0);
            dialog.Type(edit, c.pattern);
            SetModifiers(false, c.shift);
            SendMessageW(edit, WM_KEYDOWN, c.key, 1);
            SetModifiers(false, false);
            dialog.Close();
        });
        Command(c.command);
        EXPECT_EQ(1u, driver.Done());
        EXPECT_EQ(c.found, Selection());
    }
}
