// The fill and text-input dialogs driven under Xvfb: a fill over the selection as one undo
// step on the editing worker, the fill pattern from each tab of the pattern input (with the
// endian button), and text inserted in each family of encodings, both byte orders included.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpFillAreaDialog.h"
#include "editor/app/dialogs/BinDumpInputTextDialog.h"
#include "editor/core/encoders/HexToString.h"
#include "editor/core/executor/CommandIds.h"
#include "library/controls/ComboBox.h"
#include "library/controls/Tab.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/editor/app/patterninput/PatternFaultTexts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace patternfault;

namespace
{
// Drives the fill and the text-input dialog through window messages over a small document, then
// checks what the modal call left behind: bytes, caret, undo steps, change reports and stored
// history. Both fixtures wrap the bench's modal run, check the title and hand the open dialog to
// the test's action. Selection, view state and stored settings have to be in place before the
// dialog is constructed and run. The document is examined after the run has returned, so the fill
// or insertion must be complete by then.
class FillDialog : public WindowTest
{
protected:
    // The expected result is 0 whether the dialog filled or was cancelled, so it cannot tell the
    // two apart; each test has to look at the document. The action may also leave the dialog open,
    // as the refusal test does.
    static void Run(BinDumpFillAreaDialog_CL& dialog, DialogBench& bench, const std::function<void(DialogView&)>& action)
    {
        EXPECT_EQ(0, bench.Run(dialog, [&](DialogView& view) {
            EXPECT_EQ(L"敷き詰め", view.Title());
            action(view);
        }));
    }
    // TCM_SETCURSEL moves the tab without sending TCN_SELCHANGE, so the notification is built by
    // hand and sent to the tab's parent, as the control does when a user clicks. Without it the
    // input would not learn that its page has changed. Both messages are sent, not posted, so the
    // switch is done on return.
    static void SelectTab(SearchDataInput_CL& input, int tab)
    {
        SendMessageW(input.TabControl()->Window(), TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR header = {input.TabControl()->Window(), input.TabControl()->Id(), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(GetParent(input.TabControl()->Window()), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }
};
}

TEST_F(FillDialog, FillsTheSelectionOnTheWorkerAsOneUndoStep)
{
    DialogBench bench("0123456789");
    // The selection runs backwards, from 7 to 2, and must be put in order before the fill: it
    // covers the five bytes 2 to 6.
    bench.Select(7, 2);
    BinDumpFillAreaDialog_CL dialog(bench.view);
    Run(dialog, bench, [&](DialogView& view) {
        EXPECT_EQ(GetFocus(), dialog.Input().PatternEdit());
        view.Type(dialog.Input().PatternEdit(), L"ABCD");
        view.Click(dialog.FillButton()->Window());
    });
    // Five bytes take the two-byte pattern two and a half times, so the last copy is cut after AB.
    // The literal is split before 789 because those digits would otherwise be read as part of the
    // hex escape.
    EXPECT_EQ("01\xAB\xCD\xAB\xCD\xAB" "789", bench.Bytes());
    EXPECT_EQ((std::vector<uint8_t>{0xAB, 0xCD}), bench.view.m_FillPattern);
    // An entry is the tab number, a colon and the text. The pattern typed as ABCD is stored in
    // spaced form.
    EXPECT_EQ(L"1: AB CD", g_Inifile.GetString(L"FillAreaHistory", L"item0", L""));
    bench.Executor().ExecuteCommand(CMD_EDIT_UNDO);
    EXPECT_EQ("0123456789", bench.Bytes());
    // A single undo both restored the text and emptied the undo list, so the fill over five bytes
    // was one step.
    EXPECT_EQ(0, bench.Executor().GetUndoCount());
}

TEST_F(FillDialog, WithoutSelectionTheFillRangeIsEmpty)
{
    DialogBench bench("0123456789");
    bench.Select(4, 4);
    BinDumpFillAreaDialog_CL dialog(bench.view);
    Run(dialog, bench, [&](DialogView& view) {
        view.Type(dialog.Input().PatternEdit(), L"00");
        PressKey(dialog.Input().PatternEdit(), VK_RETURN);
    });
    // The end is exclusive: first and end both at the caret mean zero bytes, so Enter runs the
    // fill without touching the byte at 4.
    EXPECT_EQ(4, bench.view.m_FillFirst);
    EXPECT_EQ(4, bench.view.m_FillEnd);
    EXPECT_EQ("0123456789", bench.Bytes());
}

TEST_F(FillDialog, OpensWithTheNewestEntryOfTheRememberedTabNotTheSelection)
{
    DialogBench bench("0123456789");
    bench.Select(0, 4);
    // Tab 0 is the remembered one, so item0, which belongs to tab 1, must be passed over and item1
    // supplies the text 258. The four selected bytes must not be offered either.
    g_Inifile.WriteInt(0, L"FillAreaHistory", L"tab_index");
    g_Inifile.WriteInt(2, L"FillAreaHistory", L"count");
    g_Inifile.WriteString(L"FillAreaHistory", L"item0", L"1: EE");
    g_Inifile.WriteString(L"FillAreaHistory", L"item1", L"0:258");
    BinDumpFillAreaDialog_CL dialog(bench.view);
    Run(dialog, bench, [&](DialogView& view) {
        EXPECT_EQ(0, dialog.Input().CurrentTab());
        EXPECT_EQ(L"258", view.Text(dialog.Input().PatternEdit()));
        view.Click(dialog.FillButton()->Window());
    });
    // 258 as a 32-bit number (the default length), repeated over the four bytes.
    EXPECT_EQ(std::string("\x02\x01\x00\x00", 4) + "456789", bench.Bytes());
}

TEST_F(FillDialog, PatternFromEachTab)
{
    struct Case
    {
        int tab;
        const wchar_t* text;
        bool reverse;  // the endian button before the fill
        std::string expected;
    } cases[] = {
        {1, L"12 34 56", false, "\x12\x34\x56\x12\x34\x56"},
        {1, L"12 34 56", true, "\x56\x34\x12\x56\x34\x12"},
        {2, L"ab", false, "ababab"},
    };
    DialogBench bench("012345");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.text) + (c.reverse ? " reversed" : ""));
        // Selecting all six bytes again for every case makes a three-byte pattern fit exactly
        // twice and a two-byte one three times.
        bench.Select(0, 6);
        BinDumpFillAreaDialog_CL dialog(bench.view);
        Run(dialog, bench, [&](DialogView& view) {
            SelectTab(dialog.Input(), c.tab);
            view.Type(dialog.Input().PatternEdit(), c.text);
            // The button comes after the typing, so there is a pattern to turn round: 12 34 56
            // becomes 56 34 12 before it is repeated.
            if (c.reverse)
                view.Click(dialog.Input().EndianButton()->Window());
            view.Click(dialog.FillButton()->Window());
        });
        EXPECT_EQ(c.expected, bench.Bytes());
        // The document is shared by the cases, so each fill is undone. The assertion ends the test
        // if that fails, since later cases would start from the wrong bytes.
        bench.Executor().ExecuteCommand(CMD_EDIT_UNDO);
        ASSERT_EQ("012345", bench.Bytes());
    }
}

// A pattern that is not one of its tab is refused with the search dialog's message, by the
// button and by Enter alike: nothing is filled or remembered, and the dialog stays open with
// the text as typed.
TEST_F(FillDialog, APatternThatIsNotOneOfItsTabIsRefusedAndNothingIsFilled)
{
    const struct
    {
        const char* name;
        int tab;
        // Index of the number length: in these cases 0 goes with the 8-bit limit and 2 with the
        // 32-bit one. It has no bearing on the hexadecimal case.
        int bitIndex;
        const wchar_t* text;
        bool enter;
        const wchar_t* message;
    } cases[] = {
        {"hexadecimal garbage", 1, 2, L"AB zz", false, NOT_HEX},
        {"a decimal fraction", 0, 2, L"1.5", true, NOT_DECIMAL},
        {"a number past 8 bits", 0, 0, L"256", false, RANGE_8},
        {"a number below 32 bits", 0, 2, L"-2147483649", true,
         RANGE_32},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogBench bench("0123");
        bench.Select(0, 4);
        // Tab and length are stored before the dialog is constructed, so it opens on them and the
        // test need not switch tabs.
        g_Inifile.WriteInt(c.tab, L"FillAreaHistory", L"tab_index");
        g_Inifile.WriteInt(c.bitIndex, L"FillAreaHistory", L"bit_index");
        BinDumpFillAreaDialog_CL dialog(bench.view);
        MessageBoxRecorder boxes;
        // The answer has to be queued before the run, because the message box appears while the
        // action is still inside the dialog.
        boxes.Expect(IDOK);
        HWND dialogWindow = nullptr;
        // Taken inside the action, while the dialog still exists, and checked after the run, when
        // its windows are gone.
        PatternSent after;
        Run(dialog, bench, [&](DialogView& view) {
            dialogWindow = view.Window();
            after = SendPattern(view, dialog.Input().PatternEdit(), c.text, c.enter, dialog.FillButton()->Window());
        });
        EXPECT_TRUE(after.open);
        EXPECT_EQ(c.text, after.text);
        ASSERT_EQ(1u, boxes.Boxes().size());
        ExpectNotice(boxes.Boxes()[0], c.message, dialogWindow);
        EXPECT_EQ("0123", bench.Bytes());
        EXPECT_FALSE(bench.Executor().IsModified());
        // The default comes back only if the count was never written, so the refused text did not
        // reach the history.
        EXPECT_EQ(L"(none)", g_Inifile.GetString(L"FillAreaHistory", L"count", L"(none)"));
    }
}

TEST_F(FillDialog, CancelChangesNothing)
{
    DialogBench bench("0123");
    bench.Select(0, 4);
    BinDumpFillAreaDialog_CL dialog(bench.view);
    Run(dialog, bench, [&](DialogView& view) {
        // A valid pattern is typed first, so that Cancel alone is what keeps the bytes from being
        // filled.
        view.Type(dialog.Input().PatternEdit(), L"00");
        view.Click(dialog.CancelButton()->Window());
    });
    EXPECT_EQ("0123", bench.Bytes());
    EXPECT_FALSE(bench.Executor().IsModified());
}

namespace
{
struct TextCase
{
    const char* name;
    int encoding;
    const wchar_t* text;
    // A std::string because encoded text can hold zero bytes; such cases must give the length
    // explicitly, or the literal would end at the first zero.
    std::string expected;
};

class TextInput : public WindowTest
{
protected:
    // Runs the dialog over a document "[]" with the caret between the brackets.
    static void Run(DialogBench& bench, const std::function<void(DialogView&, BinDumpInputTextDialog_CL&)>& action)
    {
        // The dialog is constructed anew on each call, so whatever the test has set on the view
        // beforehand is what it opens with.
        BinDumpInputTextDialog_CL dialog(bench.view);
        EXPECT_EQ(0, bench.Run(dialog, [&](DialogView& view) {
            EXPECT_EQ(L"テキストの入力", view.Title());
            action(view, dialog);
        }));
    }
    // The encoding constant serves directly as the index in the list. CB_SETCURSEL sends no
    // CBN_SELCHANGE, so the choice takes effect only because the dialog goes by the combo's
    // current selection.
    static void Choose(BinDumpInputTextDialog_CL& dialog, int encoding)
    {
        SendMessageW(dialog.EncodingCombo()->Window(), CB_SETCURSEL, static_cast<WPARAM>(encoding), 0);
    }
};
}

TEST_F(TextInput, InsertsTheEncodedTextAtTheCaret)
{
    const TextCase cases[] = {
        {"UTF-16 little-endian", TEXT_ENCODING_UTF16LE, L"AB", std::string("A\0B\0", 4)},
        {"UTF-16 big-endian", TEXT_ENCODING_UTF16BE, L"AB", std::string("\0A\0B", 4)},
        {"UTF-32 little-endian", TEXT_ENCODING_UTF32LE, L"A", std::string("A\0\0\0", 4)},
        {"UTF-32 big-endian", TEXT_ENCODING_UTF32BE, L"A", std::string("\0\0\0A", 4)},
        {"Shift_JIS", TEXT_ENCODING_SJIS, L"あA", "\x82\xA0" "A"},
        {"EUC", TEXT_ENCODING_EUC, L"あ", "\xA4\xA2"},
        {"UTF-8", TEXT_ENCODING_UTF8, L"あ", "\xE3\x81\x82"},
        {"line breaks as typed", TEXT_ENCODING_ASCII, L"a\r\nb", "a\r\nb"},
    };
    DialogBench bench("[]");
    // Grows by one command per case and is compared with the whole record. As each case ends with
    // an undo, the next comparison also shows that undo adds no entry to it.
    std::vector<WPARAM> reports;
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Puts the caret back between the brackets, where the undo of the previous case need not
        // have left it.
        bench.Select(1, 1);
        Run(bench, [&](DialogView& view, BinDumpInputTextDialog_CL& dialog) {
            Choose(dialog, c.encoding);
            view.Type(dialog.TextEdit()->Window(), c.text);
            view.Click(dialog.InputButton()->Window());
        });
        EXPECT_EQ("[" + c.expected + "]", bench.Bytes());
        // The caret ends behind the inserted bytes, counted in bytes and not characters: the two
        // Shift_JIS characters take three bytes, so it stands at 4.
        EXPECT_EQ(static_cast<int64_t>(1 + c.expected.size()), bench.view.m_Caret);
        reports.push_back(CMD_EDIT_TEXT_INPUT);
        EXPECT_EQ(reports, bench.DocumentChanges());
        // One undo step takes it all back.
        bench.Executor().ExecuteCommand(CMD_EDIT_UNDO);
        EXPECT_EQ("[]", bench.Bytes());
    }
}

TEST_F(TextInput, OpensOnTheDisplayEncodingAndReplacesTheSelection)
{
    DialogBench bench("[xyz]");
    // Set before the dialog opens, since the combo takes its first choice from the view.
    bench.view.SetTextEncoding(TEXT_ENCODING_UTF16LE);
    bench.Select(1, 4);
    Run(bench, [&](DialogView& view, BinDumpInputTextDialog_CL& dialog) {
        EXPECT_EQ(TEXT_ENCODING_UTF16LE, SendMessageW(dialog.EncodingCombo()->Window(), CB_GETCURSEL, 0, 0));
        EXPECT_EQ(GetFocus(), dialog.TextEdit()->Window());
        view.Type(dialog.TextEdit()->Window(), L"AB");
        view.Click(dialog.InputButton()->Window());
    });
    // The three selected bytes give way to four encoded ones, so the document grows from five
    // bytes to six.
    EXPECT_EQ(std::string("[A\0B\0]", 6), bench.Bytes());
}

TEST_F(TextInput, EmptyTextKeepsTheDialogOpenAndChangesNothing)
{
    DialogBench bench("[]");
    Run(bench, [&](DialogView& view, BinDumpInputTextDialog_CL& dialog) {
        // With no text the button must do nothing at all; Cancel is then needed to end the dialog.
        view.Click(dialog.InputButton()->Window());
        EXPECT_TRUE(IsWindowVisible(view.Window()));
        view.Click(dialog.CancelButton()->Window());
    });
    EXPECT_EQ("[]", bench.Bytes());
    EXPECT_FALSE(bench.Executor().IsModified());
    EXPECT_TRUE(bench.DocumentChanges().empty());
}

TEST_F(TextInput, NothingIsInsertedWhileEditingIsProhibited)
{
    DialogBench bench("[]");
    // The text and the button are the same as for a normal insertion, so the flag alone accounts
    // for the refusal. The dialog stays open, as it does for empty text.
    bench.view.m_EditProhibited = 1;
    Run(bench, [&](DialogView& view, BinDumpInputTextDialog_CL& dialog) {
        view.Type(dialog.TextEdit()->Window(), L"AB");
        view.Click(dialog.InputButton()->Window());
        EXPECT_TRUE(IsWindowVisible(view.Window()));
    });
    EXPECT_EQ("[]", bench.Bytes());
    EXPECT_FALSE(bench.Executor().IsModified());
}
