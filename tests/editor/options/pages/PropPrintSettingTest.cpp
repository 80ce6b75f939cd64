// The print page: the stored page limit shown and written back, the up-down's range, typed
// numbers beyond it, and Cancel.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>

#include "editor/options/pages/PropPrintSetting.h"
#include "editor/options/sheet/PropSheet.h"
#include "library/settings/Inifile.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Every run builds its own page, sheet and driver, so a test can call RunPage repeatedly and each
// page starts from the value stored at that moment.
class PropPrintSettingTest : public WindowTest
{
protected:
    // Runs the page alone; the action gets the page's edit and up-down.
    int RunPage(const std::function<void(HWND page, HWND edit, HWND spin)>& action, int closingButton = PSBTN_OK)
    {
        PropPrintSetting_CL page;
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&page, L"印刷設定");
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) {
            DialogView pageView(SheetPage(view.Window(), 0));
            // The action gets plain window handles; they are good only until the sheet closes, so
            // the stored value is checked after RunPage has returned.
            action(pageView.Window(), pageView.ItemByClass(L"Edit"), pageView.ItemByClass(UPDOWN_CLASSW));
            PressSheetButton(view.Window(), closingButton);
        });
        return sheet.Run(parent.Window(), L"アプリ設定");
    }
    // Gives -1 when no limit is stored, which no case here expects as a result.
    static int Stored() { return g_Inifile.GetInt(PRINT_SECTION, PRINT_KEY_MAX_COUNT, -1); }
    // A click on the up-down's arrow: its position moves and the page hears of it.
    static void Spin(HWND page, HWND spin, int position)
    {
        // Setting the position by message does not notify the parent as a real click does, so the
        // WM_VSCROLL is sent by hand, with the position in the high word and the up-down as its
        // source.
        SendMessageW(spin, UDM_SETPOS32, 0, position);
        SendMessageW(page, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(spin));
    }

    ScratchSettings settings;
    TestParentWindow parent{700, 600};
};

TEST_F(PropPrintSettingTest, ShowsTwentyWithoutAStoredLimitAndStoresTheSpunValue)
{
    RunPage([](HWND page, HWND edit, HWND spin) {
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(WindowText(edit), L"20");
        int low = 0, high = 0;
        // The up-down writes the limits through the two pointers: the lower through wParam, the
        // upper through lParam.
        SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 10);
        EXPECT_EQ(high, 100);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
        EXPECT_EQ(Utf8(WindowText(FindWindowExW(page, nullptr, L"Static", nullptr))),
                  Utf8(L"１度に印刷できる最大枚数："));
        Spin(page, spin, 37);
        EXPECT_EQ(WindowText(edit), L"37");
    });
    EXPECT_EQ(Stored(), 37);
}

TEST_F(PropPrintSettingTest, StoresWhatWasTyped)
{
    struct Case
    {
        const char* name;
        const wchar_t* typed;
        int stored;
    };
    // Typed numbers are not forced into the range of 10 to 100: 500 and 3 are stored as they are.
    // Text that is no number falls back to the up-down's position, still 45 from the value stored
    // before the run.
    const Case cases[] = {
        {"beyond the up-down's range", L"500", 500},
        {"below it", L"3", 3},
        {"nothing: the up-down's position", L"", 45},
        {"no number: the up-down's position", L"-7x", 45},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The value comes first, then section and key. It is written anew in every turn, because
        // the turn before stored its own result, such as 500.
        g_Inifile.WriteInt(45, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
        RunPage([&](HWND page, HWND edit, HWND) {
            EXPECT_EQ(WindowText(edit), L"45");
            SetWindowTextW(edit, c.typed);
        });
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(PropPrintSettingTest, CancelLeavesTheStoredLimit)
{
    // Stored before the page runs, and beyond the up-down's upper limit, so the text 250 cannot
    // have come from its position.
    g_Inifile.WriteInt(250, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    RunPage(
        [](HWND page, HWND edit, HWND spin) {
            EXPECT_EQ(WindowText(edit), L"250") << "shown as stored, though the up-down stops at 100";
            Spin(page, spin, 12);
        },
        PSBTN_CANCEL);
    EXPECT_EQ(Stored(), 250);
}
}
