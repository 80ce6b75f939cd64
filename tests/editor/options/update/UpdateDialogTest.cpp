// The prompt for a newer version: its window, its text and buttons, and what each way
// of leaving it returns, Esc included.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "editor/options/update/UpdateDialog.h"
#include "library/controls/ControlFactory.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Opens the real prompt and inspects it from inside its own modal loop. The tests prepare an owner
// window and the code that will act on the dialog before calling DoModal, because that call blocks
// until the dialog is dismissed. Checks on the live window therefore sit in the callback, while
// the answer is checked afterwards as DoModal's return value. The Esc test passes its opening step
// to a shared helper instead of driving the dialog itself.
const wchar_t* const CAPTION = L"Corvelnautのアップデート。";

using UpdateDialogTest = WindowTest;

TEST_F(UpdateDialogTest, ShowsTheVersionsAndThePairOfButtonsOverItsOwner)
{
    TestParentWindow owner(700, 500);
    // With SWP_NOSIZE the zero width and height are ignored, so the owner moves but keeps its
    // size.
    SetWindowPos(owner.Window(), nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    UpdateDialog_CL dialog(CAPTION, L"1.3.0", L"1.10.0");
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        HWND window = view.Window();
        EXPECT_EQ(GetWindow(window, GW_OWNER), owner.Window());
        EXPECT_EQ(Utf8(view.Title()), Utf8(CAPTION));
        RECT frame;
        GetWindowRect(window, &frame);
        // Every process is DPI-aware under Wine: the size is not scaled.
        EXPECT_EQ(frame.right - frame.left, UPDATE_DIALOG_WIDTH);
        EXPECT_EQ(frame.bottom - frame.top, UPDATE_DIALOG_HEIGHT);
        EXPECT_EQ(StyleOf(window) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
        EXPECT_TRUE(IsWindowVisible(window));

        RECT ownerFrame;
        GetWindowRect(owner.Window(), &ownerFrame);
        // Midpoints are compared, so the dialog must be centred on its owner to within 16 pixels
        // in each direction.
        EXPECT_NEAR((frame.left + frame.right) / 2, (ownerFrame.left + ownerFrame.right) / 2, 16);
        EXPECT_NEAR((frame.top + frame.bottom) / 2, (ownerFrame.top + ownerFrame.bottom) / 2, 16);

        // The constructor's third argument, 1.10.0, is announced as the newer version, and its
        // second, 1.3.0, as the installed one.
        const std::wstring expected = L"最新のバージョン1.10.0が公開されています。\r\nサイトへ移動しますか？\r\n\r\n"
                                      L"　（現在インストールされているバージョンは1.3.0です。）\r\n";
        HWND text = view.ItemByClass(L"Static");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Utf8(view.Text(text)), Utf8(expected));
        const RECT textRect = RectInParent(text);
        EXPECT_EQ(textRect.left, 8);
        EXPECT_EQ(textRect.top, 8);

        HWND go = view.Item(IDC_PAIR_OK);
        HWND later = view.Item(IDC_PAIR_CANCEL);
        ASSERT_NE(go, nullptr);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(Utf8(view.Text(go)), Utf8(L"　サイトへ移動する　"));
        EXPECT_EQ(Utf8(view.Text(later)), Utf8(L"後日通知する　"));
        // The pair sits side by side in the bottom-right corner, below the text.
        RECT client;
        GetClientRect(window, &client);
        const RECT goRect = RectInParent(go);
        const RECT laterRect = RectInParent(later);
        EXPECT_LT(goRect.right, laterRect.left);
        EXPECT_EQ(goRect.top, laterRect.top);
        // A client rectangle starts at 0,0, so its right and bottom are also its size. The later
        // button must end less than 16 pixels from both edges without passing them.
        EXPECT_GT(laterRect.right, client.right - 16);
        EXPECT_LE(laterRect.right, client.right);
        EXPECT_GT(laterRect.bottom, client.bottom - 16);
        EXPECT_LE(laterRect.bottom, client.bottom);
        view.Click(go);
    });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), UPDATE_ANSWER_OPEN_PAGE);
    EXPECT_EQ(driver.Done(), 1u);
}

TEST_F(UpdateDialogTest, EachWayOutHasItsAnswer)
{
    struct Case
    {
        const char* name;
        int button;  // 0: the window's close button
        INT_PTR answer;
    };
    const Case cases[] = {
        {"go to the site", IDC_PAIR_OK, UPDATE_ANSWER_OPEN_PAGE},
        {"remind later", IDC_PAIR_CANCEL, UPDATE_ANSWER_REMIND_LATER},
        {"closed", 0, UPDATE_ANSWER_CLOSED},
    };
    TestParentWindow owner;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new dialog and driver for each case keep an earlier answer or count from carrying
        // over, so Done is 1 every time.
        UpdateDialog_CL dialog(CAPTION, L"1.3.0", L"1.4.0");
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) {
            if (c.button)
                view.Click(view.Item(c.button));
            else
                view.Close();
        });
        EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), c.answer);
        EXPECT_EQ(driver.Done(), 1u);
    }
}

TEST_F(UpdateDialogTest, EscAnswersAsTheCloseBoxWhereverTheFocusIs)
{
    TestParentWindow owner;
    // Kept outside the lambda so that the dialog object outlives the DoModal call; a further run
    // replaces it through reset.
    std::unique_ptr<UpdateDialog_CL> dialog;
    EscapeFromEveryKind(
        [&] {
            dialog.reset(new UpdateDialog_CL(CAPTION, L"1.3.0", L"1.4.0"));
            return dialog->DoModal(0, 0, owner.Window());
        },
        nullptr,
        [&](const std::wstring&, INT_PTR result) { EXPECT_EQ(UPDATE_ANSWER_CLOSED, result); });
}
}
