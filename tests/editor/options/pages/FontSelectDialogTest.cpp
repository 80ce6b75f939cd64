// The system's font dialog as the display page runs it: the font it starts from, and what a
// confirmed choice gives back, driven through the dialog's own controls. (Wine's dialog takes
// sizes from its list only, so a typed fractional size cannot be tried here.)
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <string>

#include "editor/options/pages/FontSelectDialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
using FontSelectDialogTest = WindowTest;

TEST_F(FontSelectDialogTest, AConfirmedChoiceGivesTheChosenSizeWeightAndStyle)
{
    TestParentWindow owner;
    FontSelectDialog_CL dialog;
    DialogDriver driver;
    std::wstring shownSize;
    driver.OnNextDialog([&](DialogView& view) {
        shownSize = view.Text(view.Item(cmb3));
        HWND sizes = view.Item(cmb3);
        const LRESULT entry = SendMessageW(sizes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"10"));
        ASSERT_GE(entry, 0);
        SendMessageW(sizes, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageW(view.Window(), WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(sizes));
        view.Click(view.Item(IDOK));
    });
    ASSERT_TRUE(dialog.Run(owner.Window(), L"Noto Sans Mono CJK JP", 14, 700, 1));
    EXPECT_EQ(driver.Done(), 1u);
    EXPECT_EQ(shownSize, L"14");
    EXPECT_EQ(dialog.size, 10);
    EXPECT_EQ(dialog.weight, 700);
    EXPECT_EQ(dialog.italic, 1);
    EXPECT_FALSE(dialog.family.empty());
}

TEST_F(FontSelectDialogTest, CancelledLeavesTheFontAlone)
{
    TestParentWindow owner;
    FontSelectDialog_CL dialog;
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDCANCEL)); });
    EXPECT_FALSE(dialog.Run(owner.Window(), std::wstring(40, L'X'), 11, 400, 0));
    EXPECT_EQ(dialog.size, 12);
    EXPECT_TRUE(dialog.family.empty());
}
}
