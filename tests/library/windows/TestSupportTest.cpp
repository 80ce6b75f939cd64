// The test library itself: driving nested modal dialogs, expected and unexpected message
// boxes, and the watchdog that ends a stuck modal loop.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"
#include "library/windows/UserMessage.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// A titled dialog whose button opens another dialog of the same kind (depth permitting).
class NestingDialog : public SubClassDialogBase_CL
{
public:
    // The title is kept as a pointer, not copied, so it must outlive the dialog; the tests pass
    // literals.
    NestingDialog(const wchar_t* title, int depth) : m_title(title), m_depth(depth) {}

    // WM_INITDIALOG and unhandled commands still reach the base class, which ends the dialog on
    // WM_CLOSE.
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITDIALOG)
        {
            SetTitle(m_title);
            m_open = m_controls.AddButton(dialog, L"開く", 10, 10);
            m_controls.AddButtonPair(dialog, L"OK", L"キャンセル");
        }
        // m_open is -1 until WM_INITDIALOG has added the button, so the message is tested before
        // the control is looked up.
        if (message == WM_COMMAND && LOWORD(wParam) == m_controls.Control(m_open)->Id() && m_depth > 0)
        {
            // The inner dialog's modal loop runs inside this handler. At depth 0 the button opens
            // nothing, which bounds the nesting.
            NestingDialog inner(L"内側", m_depth - 1);
            innerResult = inner.DoModal(0, 0, dialog);
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDC_PAIR_OK)
        {
            // The result tells the levels apart: the outer dialog at depth 1 ends with 101, the
            // inner one at depth 0 with 100.
            EndDialog(dialog, 100 + m_depth);
            return TRUE;
        }
        return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
    }

    // Keeps -99 unless an inner dialog ran; OK gives 100 or more and a forced end by the driver
    // gives 0.
    INT_PTR innerResult = -99;

private:
    const wchar_t* m_title;
    int m_depth;
    ControlFactory_CL m_controls;
    int m_open = -1;
};

using TestSupportTest = WindowTest;

// The first action is still inside its Click while the second one runs, so this fails if the
// driver cannot work re-entrantly.
TEST_F(TestSupportTest, DriverAnswersNestedDialogsFromInsideTheirLoops)
{
    NestingDialog outer(L"外側", 1);
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& view) {
        view.Click(view.ItemByText(L"開く"));  // runs the inner dialog's loop from here
        EXPECT_TRUE(IsWindowEnabled(view.Window())) << "the inner dialog has ended";
        view.Click(view.Item(IDC_PAIR_OK));
    });
    driver.OnNextDialog([](DialogView& view) {
        // A modal dialog disables its owner while it is open.
        EXPECT_FALSE(IsWindowEnabled(GetWindow(view.Window(), GW_OWNER)));
        view.Command(IDC_PAIR_OK);
    });
    EXPECT_EQ(outer.DoModal(0, 0, nullptr), 101);
    EXPECT_EQ(outer.innerResult, 100);
    ASSERT_EQ(driver.Titles().size(), 2u);
    EXPECT_EQ(driver.Titles()[0], L"外側");
    EXPECT_EQ(driver.Titles()[1], L"内側");
    EXPECT_EQ(driver.Pending(), 0u);
}

// The driver lives inside the checked statement so that its timer is gone before the check ends.
// The 0 comes from the driver's EndDialog and replaces the initial -1.
TEST_F(TestSupportTest, DriverEndsADialogNobodyAnswersAndFailsTheTest)
{
    SubClassDialogBase_CL dialog;
    INT_PTR result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogDriver driver(200);
            result = dialog.DoModal(0, 0, nullptr);
        },
        "still open with no action for it");
    EXPECT_EQ(result, 0);
}

TEST_F(TestSupportTest, WatchdogClosesTheDialogsOfAStuckThread)
{
    SubClassDialogBase_CL dialog;
    // 200 ms is the limit and 60000 ms the grace after it.
    TestWatchdog watchdog(GetCurrentThreadId(), "stuck", 200, 60000);
    DWORD start = GetTickCount();
    EXPECT_EQ(dialog.DoModal(0, 0, nullptr), 0) << "WM_CLOSE ends a dialog of the base";
    EXPECT_TRUE(watchdog.Fired());
    // Well before the grace, after which the process would be ended.
    EXPECT_LT(GetTickCount() - start, 30000u);
}

TEST_F(TestSupportTest, WatchdogStaysQuietWhenTheTestFinishes)
{
    TestWatchdog watchdog(GetCurrentThreadId(), "quick", 200, 60000);
    // Pumping for 300 ms outlasts the first limit of 200 ms, so the watchdog stays quiet only if
    // the new limit replaced it.
    watchdog.SetLimit(60000);
    PumpMessages(300);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(TestSupportTest, RecorderAnswersExpectedBoxesAndRecordsThem)
{
    TestParentWindow owner;
    MessageBoxRecorder boxes;
    // Answers are used up in the order queued: IDYES for the first box, IDNO for the second.
    boxes.Expect(IDYES);
    boxes.Expect(IDNO);
    EXPECT_EQ(ShowMessageBox(owner.Window(), L"上書きしますか?", L"確認", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(ShowMessageBox(nullptr, L"二つ目", L"確認", MB_YESNO), IDNO);
    EXPECT_EQ(boxes.Pending(), 0u);
    auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, owner.Window());
    EXPECT_EQ(shown[0].text, L"上書きしますか?");
    EXPECT_EQ(shown[0].caption, L"確認");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

    int answer = 0;
    // Both answers are spent by now, so this box is a failure and gets IDCANCEL, although MB_OK
    // offers no cancel button.
    EXPECT_NONFATAL_FAILURE(answer = ShowMessageBox(nullptr, L"三つ目", L"余計", MB_OK),
                            "unexpected message box: [余計] 三つ目");
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(TestSupportTest, UnexpectedBoxesAreReportedAlsoFromOtherThreads)
{
    EXPECT_NONFATAL_FAILURE(ShowMessageBox(nullptr, L"本文", L"題", MB_OK), "unexpected message box: [題] 本文");

    int answer = 0;
    // The failure check above only catches failures raised on its own thread, so the worker's box
    // is read from the list of unexpected boxes instead. The join must come first, as it makes the
    // answer readable here.
    std::thread worker([&answer] { answer = ShowMessageBox(nullptr, L"別スレッド", L"作業", MB_OK); });
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    std::vector<std::string> late = TakeUnexpectedMessageBoxes();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NE(late[0].find("[作業] 別スレッド"), std::string::npos);
}
}
