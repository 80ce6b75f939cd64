// Go-to and relative go-to: the target arithmetic (clamping, notices, no overflow) and the
// two dialogs driven under Xvfb (prefill, radix, Enter, the notices, the caret read back).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "editor/app/dialogs/BinDumpGotoDialog.h"
#include "editor/app/dialogs/BinDumpGotoRelativeDialog.h"
#include "editor/app/dialogs/EditDialogs.h"
#include "editor/app/dialogs/GotoTarget.h"
#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
// Checks the go-to feature from the inside out: first the target arithmetic on plain numbers, then
// the reading of an address from text, then both dialogs over a document, and last the executor
// commands that open them. The same limits come back at each level, so a failure in the dialog
// tests alone points at the wiring between the parts. A clamped target still moves the caret and
// only adds a notice, while refused text moves nothing and keeps the dialog open. The dialogs take
// the caret, selection and radix from the view, so the tests set those up before constructing one.
const wchar_t BEFORE_START[] = L"アドレスがマイナスになった為、ファイルの先頭に移動しました。";
// Shown once the target lies beyond the size; the size itself is still a valid target and gives no
// notice.
const wchar_t PAST_END[] = L"アドレスがファイルサイズを超えた為、ファイルの終端に移動しました。";

struct TargetCase
{
    // Also used as the name of the generated test, so it must be unique and made of letters and
    // digits without spaces.
    const char* name;
    // An address, or a signed distance from the caret when relative is set.
    int64_t value;
    // Counts only for relative cases. The absolute ones carry varying carets to show that it is
    // ignored.
    int64_t caret;
    int64_t size;
    bool relative;
    int64_t offset;
    GotoNotice notice;
};

class GotoTargets : public testing::TestWithParam<TargetCase>
{
};

TEST_P(GotoTargets, StayInsideTheDocument)
{
    const TargetCase& c = GetParam();
    const GotoTarget_ST target = ComputeGotoTarget(c.value, c.caret, c.size, c.relative);
    EXPECT_EQ(c.offset, target.offset);
    EXPECT_EQ(c.notice, target.notice);
}

// The cases sit on both sides of each limit. From caret 20 a distance of -20 gives exactly 0
// without a notice, while -21 would give -1 and is clamped to 0 with one. Going on, 81 would give
// 101 and stops at the size, 100. In an empty document 0 is the only target, so even 1 is past the
// end.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, GotoTargets,
    testing::Values(TargetCase{"Inside", 5, 9, 10, false, 5, GOTO_NOTICE_NONE},
                    TargetCase{"TheEndItself", 10, 0, 10, false, 10, GOTO_NOTICE_NONE},
                    TargetCase{"OneBeyondTheEnd", 11, 0, 10, false, 10, GOTO_NOTICE_PAST_END},
                    TargetCase{"Negative", -1, 5, 10, false, 0, GOTO_NOTICE_BEFORE_START},
                    TargetCase{"EmptyDocument", 1, 0, 0, false, 0, GOTO_NOTICE_PAST_END},
                    TargetCase{"RelativeBack", -16, 20, 100, true, 4, GOTO_NOTICE_NONE},
                    TargetCase{"RelativeToTheStart", -20, 20, 100, true, 0, GOTO_NOTICE_NONE},
                    TargetCase{"RelativeBeforeTheStart", -21, 20, 100, true, 0, GOTO_NOTICE_BEFORE_START},
                    TargetCase{"RelativePastTheEnd", 81, 20, 100, true, 100, GOTO_NOTICE_PAST_END},
                    // caret + value overflows: still beyond the end, never wrapped to the start.
                    TargetCase{"RelativeOverflow", INT64_MAX, 20, 100, true, 100, GOTO_NOTICE_PAST_END},
                    TargetCase{"RelativeLargestBack", INT64_MIN, 20, 100, true, 0, GOTO_NOTICE_BEFORE_START}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(GotoAddress, IsReadWithoutSpacesAndNeverWraps)
{
    // Spaces are dropped wherever they stand, even between sign and digits, which lets the spaced
    // bytes of a selection be read as one number. The sign is allowed in hexadecimal too: -10 is
    // -16 there.
    struct Case
    {
        const wchar_t* text;
        bool hex;
        int64_t value;
    } cases[] = {
        {L" 00 10 00 00", true, 0x100000},
        {L"-10", true, -16},
        {L"-10", false, -10},
        {L"1 000", false, 1000},
        {L"ff", true, 255},
        {L"- 1", false, -1},
        // The bounds of the signed 64-bit range.
        {L"7FFF FFFF FFFF FFFF", true, INT64_MAX},
        {L"-8000000000000000", true, INT64_MIN},
        {L"9223372036854775807", false, INT64_MAX},
        {L"-9223372036854775808", false, INT64_MIN},
    };
    for (const Case& c : cases)
    {
        // Preset to a number that no case expects, so a result that was never written cannot pass.
        int64_t value = -12345;
        EXPECT_EQ(NUMBER_READ, ParseGotoAddress(c.text, c.hex, &value)) << Utf8(c.text) << (c.hex ? " hex" : " decimal");
        EXPECT_EQ(c.value, value) << Utf8(c.text) << (c.hex ? " hex" : " decimal");
    }
}

// A number past the signed 64-bit range is refused whole: it is neither cut to its low bits
// nor stopped at the range's ends, where it would read as an address beyond the end.
TEST(GotoAddress, ANumberBeyond64BitsIsRefused)
{
    // Sixteen F's must not come out as -1, nor 1 0000 0000 0000 0010 as 0x10, which is what
    // keeping the low 64 bits would give. The negative cases lie one below the least value.
    struct Case
    {
        const wchar_t* text;
        bool hex;
    } cases[] = {
        {L"8000000000000000", true},     {L"FFFFFFFFFFFFFFFF", true},      {L"FFFFFFFFFFFFFFFFFFFF", true},
        {L"1 0000 0000 0000 0010", true}, {L"-8000000000000001", true},    {L"9223372036854775808", false},
        {L"-9223372036854775809", false}, {L"99999999999999999999", false},
    };
    for (const Case& c : cases)
    {
        // The preset must survive: on refusal the output is left untouched, so a caller has to
        // look at the returned state before using the value.
        int64_t value = -12345;
        EXPECT_EQ(NUMBER_OUT_OF_RANGE, ParseGotoAddress(c.text, c.hex, &value)) << Utf8(c.text);
        EXPECT_EQ(-12345, value) << Utf8(c.text);
    }
    // The flag selects the radix in which the limits are written, to match what the user was
    // typing.
    EXPECT_EQ(L"アドレスが64bitの範囲(-8000000000000000～7FFFFFFFFFFFFFFF)を超えています。",
              GotoRefusalText(NUMBER_OUT_OF_RANGE, true));
    EXPECT_EQ(L"アドレスが64bitの範囲(-9223372036854775808～9223372036854775807)を超えています。",
              GotoRefusalText(NUMBER_OUT_OF_RANGE, false));
}

// Text that is not a number of the radix is no address, however much of it would pass.
TEST(GotoAddress, TextThatIsNotANumberOfTheRadixIsNoAddress)
{
    // Spaces are the only characters skipped; a tab is refused, as are a plus sign, full-width
    // digits, and a 0x prefix or h suffix. In 12g the valid start does not count: the whole text
    // has to be a number. Nothing but spaces, or a lone sign, leaves no digits and is refused as
    // well.
    struct Case
    {
        const wchar_t* text;
        bool hex;
    } cases[] = {
        {L"zz!@", true},  {L"zz!@", false}, {L"", true},     {L"   ", false}, {L"-", true},
        {L"--1", true},   {L"1-", false},   {L"0x10", true}, {L"10h", true},  {L"12g", true},
        {L"1A", false},   {L"1.5", false},  {L"+1", false},  {L"１２", false}, {L"1\t2", true},
    };
    for (const Case& c : cases)
    {
        int64_t value = -12345;
        EXPECT_EQ(NUMBER_NOT_DIGITS, ParseGotoAddress(c.text, c.hex, &value))
            << Utf8(c.text) << (c.hex ? " hex" : " decimal");
        // As with a number out of range, the output keeps its old value.
        EXPECT_EQ(-12345, value) << Utf8(c.text);
    }
}

// Run passes on the modal result, which is 1 when the dialog moved the caret and 0 when it was
// cancelled. Check picks a radix by clicking its radio button, so the dialog's own handling of the
// click runs.
class GotoDialog : public WindowTest
{
protected:
    // The go-to dialogs run no commands of the executor: they keep out of its owner role.
    static INT_PTR Run(BinDumpGotoDialog_CL& dialog, DialogBench& bench, const std::function<void(DialogView&)>& action)
    {
        return bench.Run(dialog, action, false);
    }
    void Check(DialogView& view, ControlBase_CL* radio) { view.Click(radio->Window()); }
};
}

TEST_F(GotoDialog, SelectionIsReadAsOneBigEndianAddress)
{
    // Just long enough for the target 0x100000 to lie inside the document, so that no clamping
    // notice gets in the way.
    std::string bytes(0x100010, 'x');
    // The length is given because the bytes begin with a zero. Read big-endian they are 0x100000;
    // little-endian they would be 0x1000, so the caret shows which order was used.
    bytes.replace(4, 4, std::string("\x00\x10\x00\x00", 4));
    DialogBench bench(bytes);
    bench.Select(4, 8);
    BinDumpGotoDialog_CL dialog(bench.view);
    EXPECT_EQ(1, Run(dialog, bench, [&](DialogView& view) {
                  EXPECT_EQ(L"指定したアドレスへ移動", view.Title());
                  // The prefilled text starts with a space and has one between the bytes; the move
                  // works because the parser drops them.
                  EXPECT_EQ(L" 00 10 00 00", view.Text(dialog.AddressEdit()->Window()));
                  EXPECT_TRUE(view.IsChecked(dialog.HexRadio()->Window()));
                  view.Click(dialog.MoveButton()->Window());
              }));
    EXPECT_EQ(0x100000, bench.view.m_Caret);
    // The four selected bytes do not stay selected: a plain move leaves an empty selection at the
    // target.
    EXPECT_EQ((std::pair<int64_t, int64_t>{0x100000, 0x100000}), bench.Selection());
}

// Enter in the edit moves; the notices say where a clamped target went.
TEST_F(GotoDialog, EnterMovesTheCaretWithTheNoticeOfAClampedTarget)
{
    struct Case
    {
        const char* name;
        bool relative;
        bool decimal;
        const wchar_t* text;
        // Where the caret stands before the dialog opens; the relative cases count from it, so
        // hexadecimal -10 from 50 ends at 34.
        int64_t caret;
        int64_t expected;
        // Null where the target needs no clamping, as for hexadecimal 64, which is exactly the
        // size, 100.
        const wchar_t* notice;
    } cases[] = {
        {"hexadecimal", false, false, L"4A", 0, 0x4A, nullptr},
        {"decimal", false, true, L"42", 0, 42, nullptr},
        {"to the end", false, false, L"64", 0, 100, nullptr},
        {"past the end", false, false, L"65", 0, 100, PAST_END},
        {"the largest address is past the end", false, false, L"7FFFFFFFFFFFFFFF", 0, 100, PAST_END},
        {"negative goes to the start", false, true, L"-1", 50, 0, BEFORE_START},
        {"relative back in hexadecimal", true, false, L"-10", 50, 34, nullptr},
        {"relative on in decimal", true, true, L"10", 50, 60, nullptr},
        {"relative before the start", true, false, L"-40", 50, 0, BEFORE_START},
        {"relative past the end", true, true, L"51", 50, 100, PAST_END},
        {"relative overflow does not wrap", true, false, L"7FFFFFFFFFFFFFFF", 50, 100, PAST_END},
        {"relative by the least distance", true, true, L"-9223372036854775808", 50, 0, BEFORE_START},
    };
    DialogBench bench(std::string(100, 'x'));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bench.Select(c.caret, c.caret);
        BinDumpGotoRelativeDialog_CL relative(bench.view);
        BinDumpGotoDialog_CL absolute(bench.view);
        // The relative dialog derives from the absolute one, so one reference serves both. Only
        // the chosen dialog is shown.
        BinDumpGotoDialog_CL& dialog = c.relative ? relative : absolute;
        MessageBoxRecorder boxes;
        if (c.notice)
            boxes.Expect(IDOK);
        HWND dialogWindow = nullptr;
        // The result is 1 for clamped targets as well: they count as a move.
        EXPECT_EQ(1, Run(dialog, bench, [&](DialogView& view) {
                      dialogWindow = view.Window();
                      // The radix is set explicitly in every case, because the view remembers the
                      // last one used and the previous case may have left the other.
                      Check(view, c.decimal ? dialog.DecimalRadio() : dialog.HexRadio());
                      view.Type(dialog.AddressEdit()->Window(), c.text);
                      PressKey(dialog.AddressEdit()->Window(), VK_RETURN);
                  }));
        EXPECT_EQ(c.expected, bench.view.m_Caret);
        if (c.notice)
        {
            ASSERT_EQ(1u, boxes.Boxes().size());
            // The notice must belong to the dialog's window, whose handle was kept during the
            // action because the dialog is gone by now.
            ExpectNotice(boxes.Boxes()[0], c.notice, dialogWindow);
        }
    }
}

// Garbage and numbers beyond 64 bits move nothing: one message says what is wrong, the dialog
// stays open with the text as typed, and the address mended afterwards moves the caret.
TEST_F(GotoDialog, AnAddressThatIsNotANumberOrBeyond64BitsIsRefusedWithAMessageAndMovesNothing)
{
    const wchar_t NOT_HEX[] = L"アドレスに16進数以外の文字が含まれています。";
    const wchar_t NOT_DECIMAL[] = L"アドレスに10進数以外の文字が含まれています。";
    const wchar_t RANGE_HEX[] = L"アドレスが64bitの範囲(-8000000000000000～7FFFFFFFFFFFFFFF)を超えています。";
    const wchar_t RANGE_DECIMAL[] = L"アドレスが64bitの範囲(-9223372036854775808～9223372036854775807)を超えています。";
    struct Case
    {
        const char* name;
        bool relative;
        bool decimal;
        bool enter;  // Enter in the edit, else "移動"
        const wchar_t* text;
        const wchar_t* message;
    } cases[] = {
        {"garbage in hexadecimal", false, false, true, L"zz!@", NOT_HEX},
        {"garbage in decimal", false, true, false, L"zz!@", NOT_DECIMAL},
        {"a prefix the radix does not know", false, false, false, L"0x10", NOT_HEX},
        {"hexadecimal digits in decimal", false, true, true, L"1A", NOT_DECIMAL},
        {"spaces alone", false, false, true, L"   ", NOT_HEX},
        {"a sign alone", true, false, true, L"-", NOT_HEX},
        {"relative garbage after digits", true, true, false, L"12abc", NOT_DECIMAL},
        {"twenty F's", false, false, true, L"FFFFFFFFFFFFFFFFFFFF", RANGE_HEX},
        {"one past the largest in hexadecimal", false, false, false, L"8000 0000 0000 0000", RANGE_HEX},
        {"one past the largest in decimal", false, true, true, L"9223372036854775808", RANGE_DECIMAL},
        {"relative one below the least in hexadecimal", true, false, true, L"-8000000000000001", RANGE_HEX},
        {"relative one below the least in decimal", true, true, false, L"-9223372036854775809", RANGE_DECIMAL},
        {"relative far past 64 bits", true, true, true, L"99999999999999999999999", RANGE_DECIMAL},
    };
    DialogBench bench(std::string(100, 'x'));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        bench.Select(7, 7);
        BinDumpGotoRelativeDialog_CL relative(bench.view);
        BinDumpGotoDialog_CL absolute(bench.view);
        BinDumpGotoDialog_CL& dialog = c.relative ? relative : absolute;
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        HWND dialogWindow = nullptr;
        // These three are filled between the refusal and the mended move. After the run the dialog
        // is closed and the caret has moved, so the refusal could no longer be told from the final
        // state.
        bool openAfterTheMessage = false;
        std::wstring textAfterTheMessage;
        // Starts at -1, which is no caret position, so the check for 7 fails if the action never
        // got this far.
        int64_t caretAfterTheMessage = -1;
        EXPECT_EQ(1, Run(dialog, bench, [&](DialogView& view) {
                      dialogWindow = view.Window();
                      Check(view, c.decimal ? dialog.DecimalRadio() : dialog.HexRadio());
                      view.Type(dialog.AddressEdit()->Window(), c.text);
                      if (c.enter)
                          PressKey(dialog.AddressEdit()->Window(), VK_RETURN);
                      else
                          view.Click(dialog.MoveButton()->Window());
                      // Lets pending messages run first, so that a close that had only been posted
                      // would show in the checks below.
                      PumpMessages(0);
                      openAfterTheMessage = IsWindow(view.Window()) && IsWindowVisible(view.Window());
                      textAfterTheMessage = view.Text(dialog.AddressEdit()->Window());
                      caretAfterTheMessage = bench.view.m_Caret;
                      // Mended, the address moves the caret and closes the dialog.
                      view.Type(dialog.AddressEdit()->Window(), L"2");
                      view.Click(dialog.MoveButton()->Window());
                  }));
        EXPECT_TRUE(openAfterTheMessage);
        EXPECT_EQ(c.text, textAfterTheMessage);
        EXPECT_EQ(7, caretAfterTheMessage);
        // The mended 2 is a distance in the relative dialog, giving 9 from caret 7, and an address
        // in the absolute one.
        EXPECT_EQ(c.relative ? 7 + 2 : 2, bench.view.m_Caret);
        // One box in all: the refusal shows exactly one message and the mended move adds none.
        ASSERT_EQ(1u, boxes.Boxes().size());
        ExpectNotice(boxes.Boxes()[0], c.message, dialogWindow);
    }
}

TEST_F(GotoDialog, EmptyAddressKeepsTheDialogOpen)
{
    DialogBench bench("0123456789");
    // An empty selection leaves the address edit empty when the dialog opens, so nothing has to be
    // erased here.
    bench.Select(3, 3);
    BinDumpGotoDialog_CL dialog(bench.view);
    EXPECT_EQ(0, Run(dialog, bench, [&](DialogView& view) {
                  PressKey(dialog.AddressEdit()->Window(), VK_RETURN);
                  // Enter and the button are both tried, and neither may close the dialog. The
                  // expected 0 then comes from Cancel.
                  view.Click(dialog.MoveButton()->Window());
                  EXPECT_TRUE(IsWindowVisible(view.Window()));
                  view.Click(dialog.CancelButton()->Window());
              }));
    EXPECT_EQ(3, bench.view.m_Caret);
}

TEST_F(GotoDialog, EscInTheEditClosesWithoutMoving)
{
    DialogBench bench("0123456789");
    BinDumpGotoDialog_CL dialog(bench.view);
    // No close from the test: the dialog must end by itself.
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        // With a valid address in the edit, a caret still at 0 afterwards shows that Esc dropped
        // it rather than applied it.
        view.Type(dialog.AddressEdit()->Window(), L"5");
        PressKey(dialog.AddressEdit()->Window(), VK_ESCAPE);
    });
    EXPECT_EQ(0, dialog.DoModal(0, 0, bench.ViewWindow()));
    EXPECT_EQ(1u, driver.Done());
    EXPECT_EQ(0, bench.view.m_Caret);
}

TEST_F(GotoDialog, WithShiftHeldTheSelectionStopsAtTheEnd)
{
    DialogBench bench(std::string(100, 'x'));
    bench.Select(10, 10);
    BinDumpGotoDialog_CL dialog(bench.view);
    MessageBoxRecorder boxes;
    // FFFF lies far beyond the 100 bytes, so the clamping notice appears here too and needs an
    // answer.
    boxes.Expect(IDOK);
    Run(dialog, bench, [&](DialogView& view) {
        view.Type(dialog.AddressEdit()->Window(), L"FFFF");
        // Shift is held for the click alone: it goes down after the typing and is released before
        // the action ends, so later input does not see it.
        SetModifiers(false, true);
        view.Click(dialog.MoveButton()->Window());
        SetModifiers(false, false);
    });
    // The anchor stays at 10 and only the moving end is clamped, so the selection runs up to the
    // end, 100.
    EXPECT_EQ((std::pair<int64_t, int64_t>{10, 100}), bench.Selection());
}

TEST_F(GotoDialog, EachDialogKeepsItsOwnRadix)
{
    // The radix is kept in the view, so the three dialogs share one bench and the order of the
    // blocks matters.
    DialogBench bench(std::string(100, 'x'));
    {
        BinDumpGotoDialog_CL dialog(bench.view);
        Run(dialog, bench, [&](DialogView& view) {
            Check(view, dialog.DecimalRadio());
            view.Type(dialog.AddressEdit()->Window(), L"10");
            view.Click(dialog.MoveButton()->Window());
        });
    }
    EXPECT_EQ(10, bench.view.m_Caret);
    // The decimal choice is stored for the absolute dialog only; the relative one keeps its own
    // flag, still hexadecimal.
    EXPECT_EQ(0, bench.view.m_GoToHex);
    EXPECT_EQ(1, bench.view.m_RelativeGoToHex);
    {
        BinDumpGotoRelativeDialog_CL dialog(bench.view);
        Run(dialog, bench, [&](DialogView& view) {
            EXPECT_EQ(L"相対アドレスへ移動", view.Title());
            EXPECT_TRUE(view.IsChecked(dialog.HexRadio()->Window()));
            EXPECT_FALSE(view.IsChecked(dialog.DecimalRadio()->Window()));
            const std::vector<std::wstring> texts = StaticTexts(view.Window());
            // The first block left the caret at 10, shown here as sixteen hexadecimal digits
            // ending in a.
            EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), L"現在のカーソル位置: 0x000000000000000a"));
        });
    }
    {
        BinDumpGotoDialog_CL dialog(bench.view);
        Run(dialog, bench, [&](DialogView& view) {
            // Opened a second time, the absolute dialog comes back in decimal, although a relative
            // one showing hexadecimal was open in between.
            EXPECT_TRUE(view.IsChecked(dialog.DecimalRadio()->Window()));
            EXPECT_FALSE(view.IsChecked(dialog.HexRadio()->Window()));
        });
    }
}

TEST_F(GotoDialog, ExecutorOpensTheDialogsOfItsCommands)
{
    DialogBench bench(std::string(100, 'x'));
    // Needed before the commands run: it connects them to the dialogs that the view's executor
    // opens.
    InstallExecutorDialogs(bench.view);
    std::vector<std::wstring> titles;
    DialogDriver driver;
    // Both callbacks are queued ahead of the commands, since each command blocks until its dialog
    // has closed. They are used up in order, one per command.
    for (int i = 0; i < 2; ++i)
        driver.OnNextDialog([&](DialogView& view) {
            titles.push_back(view.Title());
            // The command creates the dialog itself, so the test has no object to ask and finds
            // the edit by its window class.
            view.Type(view.ItemByClass(L"Edit"), L"20");
            PressKey(view.ItemByClass(L"Edit"), VK_RETURN);
        });
    EXPECT_EQ(1, bench.view.ExecuteCommand(CMD_MOVE_GOTO_ADDRESS));
    EXPECT_EQ(0x20, bench.view.m_Caret);
    EXPECT_EQ(1, bench.view.ExecuteCommand(CMD_MOVE_GOTO_RELATIVE));
    // The relative dialog starts from the caret the first command left: 0x20 plus 0x20 is 0x40,
    // still inside the 100 bytes.
    EXPECT_EQ(0x40, bench.view.m_Caret);
    EXPECT_EQ((std::vector<std::wstring>{L"指定したアドレスへ移動", L"相対アドレスへ移動"}), titles);
    EXPECT_EQ(GetFocus(), bench.ViewWindow());
    // Both were reported to the main window as handled by the view.
    const std::vector<RecordingParent::Report> notices = bench.parent.Of(UM_BINDUMP_NOTIFY);
    // An assertion, since the lines below index both entries.
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ(static_cast<WPARAM>(CMD_MOVE_GOTO_ADDRESS), notices[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(CMD_MOVE_GOTO_RELATIVE), notices[1].wParam);
    EXPECT_EQ(1, notices[1].lParam);
}
