// The key page in a running sheet: its lists, key capture of strokes and sequences with the
// strokes it refuses, assigning, deleting and resetting, and what OK and Cancel leave in the
// model and the settings file.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "editor/options/pages/PropKeyCaptureDialog.h"
#include "editor/options/pages/PropKeySetting.h"
#include "editor/options/sheet/PropSheet.h"
#include "library/settings/Inifile.h"
#include "tests/editor/options/support/KeyModelFixture.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// A key as the capture dialog's edit receives it, with Ctrl and Shift held or not.
struct Press
{
    // The virtual-key code. Windows gives the letter and digit keys the codes of their upper-case
    // characters, so 'A' here means the A key, with or without Shift.
    int vk;
    bool ctrl;
    bool shift;
};

// Fakes held keys by rewriting the keyboard state of the calling thread, because a posted
// WM_KEYDOWN does not change what GetKeyState reports. The state lasts until the next call, so
// whoever sets a modifier has to release it again. Alt and the left and right variants such as
// VK_LCONTROL are left as they were.
void SetModifiers(bool ctrl, bool shift)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    // The high bit of a key's byte means "down". Writing the whole byte also clears the toggle bit
    // in the low position.
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
}

// Posted, not sent: the keys pass the modal loop's dialog manager as real ones do.
void PressKeys(HWND edit, const std::vector<Press>& presses)
{
    // The modifiers count when a message is handled, not when it is posted, so each stroke is
    // pumped through before the next one changes them. For {Ctrl+K, A}, posting both first would
    // let K arrive with Ctrl already released.
    for (const Press& press : presses)
    {
        SetModifiers(press.ctrl, press.shift);
        PostMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(press.vk), 1);
        PumpMessages();
    }
    // Without this the last stroke's Ctrl or Shift would still count as held for whatever the test
    // does next.
    SetModifiers(false, false);
}

// Member order matters here: the scratch settings come first, so they exist before the model and
// page and outlast them, and the page follows the model whose address it holds. A test queues its
// captures and message box answers first, then calls RunPage, which blocks until the sheet closes.
// Checks after that see what the closing button left.
class PropKeySettingTest : public WindowTest
{
protected:
    // Runs after the members are built, so the page already holds the model's address when the
    // default keys go in.
    PropKeySettingTest() { BuildDefaultKeyModel(&model); }
    void TearDown() override
    {
        // The keyboard state belongs to the thread and not to a window, so a modifier left down
        // would reach the next test.
        SetModifiers(false, false);
        WindowTest::TearDown();
    }

    // Runs a sheet holding only the key page; the action works the page, then the sheet is
    // left with closingButton.
    int RunPage(const std::function<void(DialogView& page)>& action, int closingButton = PSBTN_OK)
    {
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&page, L"キー設定");
        // Queued ahead of the captures because the sheet opens first; the capture dialogs open
        // from inside its action. What the lambda takes by reference stays alive, since Run
        // returns after the sheet has closed.
        driver.OnNextDialog([&, action, closingButton](DialogView& view) {
            DialogView pageView(SheetPage(view.Window(), 0));
            action(pageView);
            // A failing ASSERT inside the action returns from the action alone, so this line is
            // still reached and the modal sheet does not stay open.
            PressSheetButton(view.Window(), closingButton);
        });
        for (DialogDriver::Action& capture : captures)
            driver.OnNextDialog(capture);
        // The driver has them now; left here, a further RunPage in the same test would queue them
        // a second time.
        captures.clear();
        return sheet.Run(parent.Window(), L"アプリ設定");
    }
    // The two list views share a class and are told apart by their order on the page: 0 is the
    // keys, 1 the functions.
    static HWND KeyList(DialogView& page) { return page.ItemByClass(L"SysListView32", 0); }
    static HWND FunctionList(DialogView& page) { return page.ItemByClass(L"SysListView32", 1); }
    static HWND GroupCombo(DialogView& page) { return page.ItemByClass(L"ComboBoxEx32"); }
    // Searches column 1, the name of the stroke, and gives the first matching row or -1. Rows
    // shift when keys are added or deleted, so look a key up again after such a step.
    static int RowOf(HWND list, const std::wstring& key)
    {
        for (int row = 0; row < ListRows(list); ++row)
        {
            if (ListCellText(list, row, 1) == key)
                return row;
        }
        return -1;
    }
    // The keys for the next capture dialog the page shows, then the checks on the dialog.
    void CaptureWith(const std::vector<Press>& presses, const std::function<void(DialogView&)>& check = nullptr)
    {
        // Copies both arguments, because the lambda runs long after this call has returned. The
        // check runs straight after the presses, so if they did not complete the capture the
        // dialog is still open and the check has to send the stroke that ends it.
        captures.push_back([presses, check](DialogView& capture) {
            HWND edit = capture.ItemByClass(L"Edit");
            SetFocus(edit);
            PressKeys(edit, presses);
            if (check)
                check(capture);
        });
    }
    // Reads the table of the model in memory, not the settings file. A key that is listed but has
    // no function gives KEY_UNASSIGNED; one that is not in the list gives 0.
    int32_t Saved(uint8_t modifiers, int vk) const
    {
        return model.GetConverter().Table().command[KeyTable_ST::Index(KeyStroke_ST{modifiers, static_cast<uint8_t>(vk)})];
    }

    ScratchSettings settings;
    KeyAssignModel_ST model;
    PropKeySetting_CL page{&model};
    TestParentWindow parent{700, 600};
    DialogDriver driver;
    // Filled by CaptureWith and emptied by RunPage, in the order in which the page will open the
    // dialogs.
    std::vector<DialogDriver::Action> captures;
    MessageBoxRecorder boxes;
};

TEST_F(PropKeySettingTest, ShowsTheKeysAndTheFunctionsOfTheirGroups)
{
    RunPage([&](DialogView& view) {
        HWND keys = KeyList(view);
        HWND functions = FunctionList(view);
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(functions, nullptr);
        EXPECT_EQ(ListRows(keys), 39);
        // The columns are the kind of key, the name of the stroke and the function's label.
        EXPECT_EQ(Utf8(ListCellText(keys, 0, 0)), "1key");
        EXPECT_EQ(Utf8(ListCellText(keys, 0, 1)), "BackSpace");
        EXPECT_EQ(Utf8(ListCellText(keys, 0, 2)), Utf8(L"バックスペース"));
        EXPECT_EQ(ListSelection(keys), 0);
        // BackSpace belongs to the edit group: the function list shows it, its row selected.
        EXPECT_EQ(ComboSelection(GroupCombo(view)), 1);
        EXPECT_EQ(ComboItems(GroupCombo(view)).size(), 7u);
        // Row 0 of the function list takes the function away, so the functions of a group start at
        // row 1.
        EXPECT_EQ(Utf8(ListCellText(functions, 0, 0)), Utf8(L"(機能を割り当てない)"));
        EXPECT_EQ(Utf8(ListCellText(functions, ListSelection(functions), 0)), Utf8(L"バックスペース"));

        // Choosing another key shows its function; choosing a group lists its items.
        ClickListRow(keys, RowOf(keys, L"Ctrl + S"));
        EXPECT_EQ(ComboSelection(GroupCombo(view)), 0);
        EXPECT_EQ(Utf8(ListCellText(functions, ListSelection(functions), 0)), Utf8(L"上書き保存"));
        ChooseComboItem(GroupCombo(view), 6);
        EXPECT_EQ(Utf8(ListCellText(functions, 1, 0)), Utf8(L"サポートサイト"));

        // The check boxes filter the list by kind.
        view.Click(view.ItemByText(L"1key"));
        // The default keys are all one-stroke keys, so clearing this box empties the list, and
        // setting it again brings back the 39 rows.
        EXPECT_EQ(ListRows(keys), 0);
        view.Click(view.ItemByText(L"1key"));
        EXPECT_EQ(ListRows(keys), 39);
    }, PSBTN_CANCEL);
    EXPECT_EQ(page.Applied(), 0);
}

// Both lists show every column whole, beside each other on the page: with the default keys,
// in every group of functions, and after a key got the longest label of all.
TEST_F(PropKeySettingTest, BothListsShowTheirColumnsWholeWithinThePage)
{
    RunPage([&](DialogView& view) {
        HWND keys = KeyList(view);
        HWND functions = FunctionList(view);
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(functions, nullptr);
        // Run after every change, since a longer label or another group can alter what the columns
        // need. The trace names the step in a failure message.
        const auto expectWhole = [&](const char* when) {
            SCOPED_TRACE(when);
            for (HWND list : {keys, functions})
            {
                const std::vector<std::string> faults = LayoutCheck::ColumnFaults(list);
                EXPECT_TRUE(faults.empty()) << LayoutCheck::Lines(faults);
            }
            RECT page = {};
            GetClientRect(view.Window(), &page);
            EXPECT_LE(RectInParent(functions).right, page.right);
            // The right edge of the keys must not pass the left edge of the functions; together
            // with the check above, both lists fit side by side without overlapping.
            EXPECT_LE(RectInParent(keys).right, RectInParent(functions).left);
        };
        expectWhole("the default keys");
        // The longest label of all the functions, given to the first key.
        int longestGroup = 0;
        int longestRow = 0;
        int longest = 0;
        for (int group = 0; group < static_cast<int>(ComboItems(GroupCombo(view)).size()); ++group)
        {
            ChooseComboItem(GroupCombo(view), group);
            expectWhole(("group " + std::to_string(group)).c_str());
            // Starts at 1 to leave out the row that assigns nothing. The strict comparison below
            // keeps the first of several equally wide labels.
            for (int row = 1; row < ListRows(functions); ++row)
            {
                const int width = LayoutCheck::TextWidth(functions, ListCellText(functions, row, 0));
                if (width > longest)
                {
                    longest = width;
                    longestGroup = group;
                    longestRow = row;
                }
            }
        }
        // The key has to be chosen before the group: selecting a key switches the group box to the
        // group of that key's own function, which would undo the choice of longestGroup.
        ClickListRow(keys, 0);
        ChooseComboItem(GroupCombo(view), longestGroup);
        ClickListRow(functions, longestRow);
        EXPECT_EQ(ListCellText(keys, 0, 2), ListCellText(functions, longestRow, 0));
        expectWhole("the longest label assigned");
    }, PSBTN_CANCEL);
}

TEST_F(PropKeySettingTest, CapturesAOneStrokeKeyIgnoringStrokesThatMayCarryNoCommand)
{
    // All four are refused: a plain letter, a letter with Shift alone, and an arrow and a number
    // pad key even with Ctrl. The edit is therefore still empty when the check starts, and its
    // Ctrl+Q is what completes the capture.
    CaptureWith({{'A', false, false}, {'A', false, true}, {VK_LEFT, true, false}, {VK_NUMPAD1, true, false}},
                [](DialogView& capture) {
                    EXPECT_EQ(Utf8(capture.Title()), Utf8(L"1ストロークの追加"));
                    EXPECT_EQ(Utf8(capture.Text(capture.ItemByClass(L"Static"))), Utf8(L"キーを押してください"));
                    EXPECT_EQ(capture.Text(capture.ItemByClass(L"Edit")), L"") << "nothing taken yet";
                    PressKeys(capture.ItemByClass(L"Edit"), {{'Q', true, false}});
                });
    // Answers the box that asks for a function to be chosen, which the page shows once the key is
    // taken.
    boxes.Expect(IDOK);
    RunPage([&](DialogView& view) {
        view.Click(view.ItemByText(L"+ 1ストロークを追加"));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(Utf8(boxes.Boxes()[0].text), Utf8(L"割り当てる機能は右のリストから選択してください。"));
        EXPECT_EQ(Utf8(boxes.Boxes()[0].caption), Utf8(L"キー設定"));
        EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
        HWND keys = KeyList(view);
        // The page selects the row of the new key, so the selection tells where it was inserted.
        const int row = ListSelection(keys);
        EXPECT_EQ(Utf8(ListCellText(keys, row, 1)), "Ctrl + Q");
        EXPECT_EQ(ListCellText(keys, row, 2), L"");
        EXPECT_EQ(ListSelection(FunctionList(view)), 0);
        // The new key gets print preview, which leaves Ctrl+P without a function.
        ChooseComboItem(GroupCombo(view), 0);
        // Clicking a function assigns it to the selected key at once. A function belongs to one
        // key at a time, so Ctrl+P keeps its row but loses its label.
        ClickListRow(FunctionList(view), 8);
        EXPECT_EQ(Utf8(ListCellText(keys, row, 2)), Utf8(L"印刷プレビュー"));
        EXPECT_EQ(ListCellText(keys, RowOf(keys, L"Ctrl + P"), 2), L"");
    });
    EXPECT_EQ(page.Applied(), 1);
    EXPECT_EQ(Saved(KEYMOD_CTRL, 'Q'), CMD_FILE_PRINT_PREVIEW);
    // Ctrl+P is still a listed key, hence KEY_UNASSIGNED and not the 0 of a deleted one.
    EXPECT_EQ(Saved(KEYMOD_CTRL, 'P'), KEY_UNASSIGNED);
    // The settings file holds the same map.
    KeyAssignModel_ST reloaded;
    // A second model, so that a match below comes from the file and not from the model the page
    // worked on.
    AddCommandGroups(&reloaded, false);
    ASSERT_EQ(reloaded.LoadFromIni(), 1);
    EXPECT_EQ(reloaded.GetConverter().Table().Lookup(KeyStroke_ST{KEYMOD_CTRL, 'Q'}), CMD_FILE_PRINT_PREVIEW);
    // Lookup answers 0 for a key without a function, where the raw table entry read above was
    // KEY_UNASSIGNED.
    EXPECT_EQ(reloaded.GetConverter().Table().Lookup(KeyStroke_ST{KEYMOD_CTRL, 'P'}), 0);
}

TEST_F(PropKeySettingTest, CapturesASequenceWhoseSecondKeyIsPlain)
{
    // Ctrl+K completes the first step only, so the check finds the dialog waiting for the second
    // key, with the first one in its prompt and its edit.
    CaptureWith({{'K', true, false}}, [](DialogView& capture) {
        EXPECT_EQ(Utf8(capture.Title()), Utf8(L"2ストロークの追加"));
        EXPECT_EQ(Utf8(capture.Text(capture.ItemByClass(L"Static"))),
                  Utf8(L"2打目を押してください  (2 / 2)\r\n1打目: Ctrl + K"));
        EXPECT_EQ(Utf8(capture.Text(capture.ItemByClass(L"Edit"))), "Ctrl + K");
        // Tab would move the focus in any other dialog; here it is the second key.
        PressKeys(capture.ItemByClass(L"Edit"), {{VK_TAB, true, false}});
    });
    boxes.Expect(IDOK);
    RunPage([&](DialogView& view) {
        view.Click(view.ItemByText(L"+ 2ストロークを追加"));
        HWND keys = KeyList(view);
        const int row = ListSelection(keys);
        EXPECT_EQ(Utf8(ListCellText(keys, row, 0)), "2key");
        // The name of the Tab key is the tab character itself, so the row ends in "\t" and not in
        // a word.
        EXPECT_EQ(Utf8(ListCellText(keys, row, 1)), "Ctrl + K + \t");
        EXPECT_EQ(row, ListRows(keys) - 1) << "sequences follow the one-stroke keys";
        ChooseComboItem(GroupCombo(view), 0);
        ClickListRow(FunctionList(view), 1);
    });
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(model.GetConverter().Table().chords.size(), 1u);
    const KeyChord_ST chord = model.GetConverter().Table().chords[0];
    EXPECT_EQ(chord.first.modifiers, KEYMOD_CTRL);
    // Tab was pressed with Ctrl held, yet the second stroke is kept without modifiers.
    EXPECT_EQ(chord.second.modifiers, 0);
    EXPECT_EQ(chord.second.vk, VK_TAB);
    EXPECT_EQ(chord.command, CMD_FILE_NEW);
    // The item holds the first key, the second key and the command: 75 is 'K', 9 is VK_TAB. The
    // Ctrl of the first stroke is not among the numbers; the section name carries it.
    EXPECT_EQ(g_Inifile.GetString(L"KEY_CTRL_CHORD", L"item0", L""), L"75,9,300");
}

TEST_F(PropKeySettingTest, CapturePromptsForEachKeyOfASequence)
{
    // The dialog shown alone: its first prompt, the plain letter refused as a first stroke.
    PropKeyCaptureDialog_CL capture(KEY_CAPTURE_FIRST_OF_TWO);
    driver.OnNextDialog([](DialogView& view) {
        // A small question: no minimise or maximise box.
        EXPECT_FALSE(StyleOf(view.Window()) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        EXPECT_EQ(Utf8(view.Text(view.ItemByClass(L"Static"))), Utf8(L"1打目を押してください  (1 / 2)"));
        // Neither a letter alone nor one with Shift may start a sequence, so the prompt must still
        // ask for the first key afterwards.
        PressKeys(view.ItemByClass(L"Edit"), {{'K', false, false}, {'K', false, true}});
        EXPECT_EQ(Utf8(view.Text(view.ItemByClass(L"Static"))), Utf8(L"1打目を押してください  (1 / 2)"));
        // A function key may start a sequence without Ctrl. X arrives with Ctrl and Shift held,
        // and the name checked below is still "F2 + X", as a second stroke drops its modifiers.
        PressKeys(view.ItemByClass(L"Edit"), {{VK_F2, false, false}, {'X', true, true}});
    });
    // No sheet is involved, so the capture dialog itself is the next dialog the driver meets. The
    // result is 1 for captured keys and 0 after Esc.
    EXPECT_EQ(capture.DoModal(0, 0, parent.Window()), 1);
    EXPECT_TRUE(capture.Captured());
    EXPECT_EQ(KeyChordName(capture.First(), capture.Second()), L"F2 + X");

    // Esc ends it without keys.
    PropKeyCaptureDialog_CL cancelled(KEY_CAPTURE_ONE_STROKE);
    driver.OnNextDialog([](DialogView& view) { PressKeys(view.ItemByClass(L"Edit"), {{VK_ESCAPE, false, false}}); });
    EXPECT_EQ(cancelled.DoModal(0, 0, parent.Window()), 0);
    EXPECT_FALSE(cancelled.Captured());
}

TEST_F(PropKeySettingTest, CapturableKeys)
{
    struct Case
    {
        int vk;
        bool taken;
    };
    // The test looks at the key code alone. 'A' is taken here although the dialog refuses a plain
    // A as a first stroke: that second rule depends on the modifiers. The function keys end at
    // F12, so F13 is refused.
    const Case cases[] = {
        {VK_F1, true},     {VK_F12, true},    {VK_BACK, true},  {VK_TAB, true},    {VK_RETURN, true},
        {VK_SPACE, true},  {VK_PRIOR, true},  {VK_HOME, true},  {VK_DELETE, true}, {'A', true},
        {'9', true},       {188, true},       {226, true},      {VK_LEFT, false},  {VK_DOWN, false},
        {VK_ESCAPE, false}, {VK_NUMPAD0, false}, {VK_ADD, false}, {VK_F13, false},  {VK_SHIFT, false},
        {VK_CAPITAL, false}, {186, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropKeyCaptureDialog_CL::IsCapturableKey(c.vk), c.taken) << "key " << c.vk;
}

TEST_F(PropKeySettingTest, RefusesStrokesThatWouldCollideWithTheMessagesOfThePage)
{
    // Ctrl+S is a one-stroke key: no sequence may start with it.
    CaptureWith({{'S', true, false}, {'A', false, false}});
    boxes.Expect(IDOK);
    // Ctrl+K + A, then Ctrl+K alone is refused as a one-stroke key.
    CaptureWith({{'K', true, false}, {'A', false, false}});
    boxes.Expect(IDOK);
    CaptureWith({{'K', true, false}});
    boxes.Expect(IDOK);
    // The clicks must follow the order of the captures queued above: two sequences, then a
    // one-stroke key. The box answers line up the same way: a refusal, the request to choose a
    // function for Ctrl+K + A, and another refusal.
    RunPage([&](DialogView& view) {
        HWND two = view.ItemByText(L"+ 2ストロークを追加");
        view.Click(two);
        view.Click(two);
        view.Click(view.ItemByText(L"+ 1ストロークを追加"));
    });
    const std::vector<RecordedMessageBox> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(Utf8(shown[0].caption), Utf8(L"登録できません"));
    EXPECT_EQ(shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    // A result of 0 means that the text begins with this; what follows is left open.
    EXPECT_EQ(shown[0].text.find(L"登録できません。\r\n\r\n[!] Ctrl + S は既に 1ストロークで登録されています"), 0u);
    EXPECT_EQ(Utf8(shown[1].text), Utf8(L"割り当てる機能は右のリストから選択してください。"));
    EXPECT_EQ(Utf8(shown[2].caption), Utf8(L"登録できません"));
    EXPECT_EQ(shown[2].text.find(L"登録できません。\r\n\r\n[!] Ctrl + K は 2ストロークの 1 打目です"), 0u);
    // The refusal names the sequence in the way, with its function in brackets. They are empty
    // because Ctrl+K + A was never given one.
    EXPECT_NE(shown[2].text.find(L"      Ctrl + K + A  ()\r\n"), std::wstring::npos);
    // Only the sequence was kept.
    EXPECT_EQ(model.GetConverter().Table().chords.size(), 1u);
    // 0 and not KEY_UNASSIGNED: the refused Ctrl+K did not become a one-stroke key without a
    // function.
    EXPECT_EQ(Saved(KEYMOD_CTRL, 'K'), 0);
}

TEST_F(PropKeySettingTest, DeletingAndResettingTheKeys)
{
    // One answer for each sheet of this test: No in the first, Yes in the second. Deleting a key
    // shows no box, so it uses up neither.
    boxes.Expect(IDNO);
    boxes.Expect(IDYES);
    RunPage([&](DialogView& view) {
        HWND keys = KeyList(view);
        ClickListRow(keys, RowOf(keys, L"Delete"));
        view.Click(view.ItemByText(L"削除"));
        EXPECT_EQ(RowOf(keys, L"Delete"), -1);
        EXPECT_EQ(ListRows(keys), 38);
        // The caption is padded with two ideographic spaces on either side, and they are part of
        // the text looked for.
        HWND reset = view.ItemByText(L"\x3000\x3000全て初期状態に戻す\x3000\x3000");
        view.Click(reset);  // answered No
        EXPECT_EQ(ListRows(keys), 38);
        ClickListRow(keys, RowOf(keys, L"Ctrl + O"));
        view.Click(view.ItemByText(L"削除"));
        EXPECT_EQ(ListRows(keys), 37);
    });
    EXPECT_EQ(Saved(0, VK_DELETE), 0);
    // Two keys were deleted but this count falls by one, from 10 to 9: the section holds the keys
    // without modifiers, so Delete counts here and Ctrl+O does not.
    EXPECT_EQ(g_Inifile.GetInt(L"KEY_NORMAL", L"count", -1), 9);
    EXPECT_EQ(Saved(KEYMOD_CTRL, 'O'), 0);

    // A second sheet: reset (answered Yes) brings both keys back.
    PropKeySetting_CL again(&model);
    HWND owner = nullptr;
    PropSheet_CL sheet(&owner);
    sheet.AddPage(&again, L"キー設定");
    driver.OnNextDialog([&](DialogView& view) {
        DialogView pageView(SheetPage(view.Window(), 0));
        EXPECT_EQ(ListRows(KeyList(pageView)), 37);
        pageView.Click(pageView.ItemByText(L"\x3000\x3000全て初期状態に戻す\x3000\x3000"));
        // The reset shows in the list at once; the model and the file are checked after OK.
        EXPECT_EQ(ListRows(KeyList(pageView)), 39);
        PressSheetButton(view.Window(), PSBTN_OK);
    });
    EXPECT_GT(sheet.Run(parent.Window(), L"アプリ設定"), 0);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Utf8(boxes.Boxes()[1].text), Utf8(L"キー設定を全て初期値にもどします。\r\nよろしいですか？"));
    EXPECT_EQ(Utf8(boxes.Boxes()[1].caption), Utf8(L"ユーザー確認"));
    EXPECT_EQ(Saved(0, VK_DELETE), CMD_EDIT_DELETE);
    EXPECT_EQ(Saved(KEYMOD_CTRL, 'O'), CMD_FILE_OPEN);
    EXPECT_EQ(g_Inifile.GetInt(L"KEY_NORMAL", L"count", -1), 10);
}

TEST_F(PropKeySettingTest, CancelChangesNeitherTheModelNorTheSettings)
{
    RunPage([&](DialogView& view) {
        HWND keys = KeyList(view);
        ClickListRow(keys, RowOf(keys, L"Ctrl + S"));
        view.Click(view.ItemByText(L"削除"));
        // Looked up after the deletion, which may have moved the row. Row 0 of the functions then
        // takes the function from F3 but keeps the key, so both kinds of change are pending when
        // Cancel is pressed.
        ClickListRow(keys, RowOf(keys, L"F3"));
        ClickListRow(FunctionList(view), 0);
        EXPECT_EQ(ListCellText(keys, RowOf(keys, L"F3"), 2), L"");
    }, PSBTN_CANCEL);
    EXPECT_EQ(page.Applied(), 0);
    EXPECT_EQ(Saved(KEYMOD_CTRL, 'S'), CMD_FILE_SAVE);
    EXPECT_EQ(Saved(0, VK_F3), CMD_SEARCH_NEXT);
    // The default of -1 comes back, so Cancel did not write this entry at all.
    EXPECT_EQ(g_Inifile.GetInt(L"KEY_NORMAL", L"Init", -1), -1);
}
}
