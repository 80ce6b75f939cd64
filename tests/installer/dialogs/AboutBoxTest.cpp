// The about box, from its command and from the accelerators while the main dialog runs as
// the program runs it.
#include "tests/installer/dialogs/MainDialogTest.h"

#include "installer/resources/InstallerResource.h"
#include "library/windows/DialogProgram.h"
#include "tests/support/DialogDriver.h"

using namespace installertest;

namespace
{
using AboutBox = MainDialogTest;

// Works one about box as a step of the DialogDriver: it adds "title / version text" to seen, then
// clicks OK so that the code which opened the box can go on.
void ReadAndClose(DialogView& about, std::vector<std::wstring>* seen)
{
    SetAltDown(false);
    seen->push_back(about.Title() + L" / " + about.Text(about.Item(IDC_ABOUT_VERSION)));
    EXPECT_FALSE(about.Text(about.Item(IDC_ABOUT_NOTE)).empty());
    about.Click(about.Item(IDOK));
}

// The stops in the version are full width (1．3．0) while the comma and the spaces are plain, so the
// exact comparison also catches a conversion that goes too far.
const std::wstring ABOUT = L"バージョン情報 Vesperlind / Vesperlind, Version 1．3．0";
}

TEST_F(AboutBox, CommandShowsTheVersionWithFullWidthStops)
{
    HWND dialog = Open();
    std::vector<std::wstring> seen;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& about) {
        EXPECT_EQ(dialog, GetWindow(about.Window(), GW_OWNER));
        ReadAndClose(about, &seen);
    });
    SendMessageW(dialog, WM_COMMAND, CMD_ABOUT_DIALOG, 0);
    EXPECT_EQ(std::vector<std::wstring>{ABOUT}, seen);
}

TEST_F(AboutBox, AltQuestionMarkAndAltSlashOpenItWhileTheProgramRuns)
{
    std::vector<std::wstring> seen;
    DialogDriver driver;
    // The steps are used up in the order the dialogs appear: the main dialog, the box opened by
    // Alt+?, then the box opened by Alt+/. The last step posts WM_CLOSE, without which
    // RunMainDialog would not return.
    driver.OnNextDialog([](DialogView& mainDialog) { PostAltChar(mainDialog.Window(), L'?'); });
    driver.OnNextDialog([&](DialogView& about) {
        ReadAndClose(about, &seen);
        // Posted to the list, a child of the main dialog, so the accelerator also has to work for
        // a message addressed to a control.
        PostAltChar(main.ThemeList()->Window(), L'/');
    });
    driver.OnNextDialog([&](DialogView& about) {
        ReadAndClose(about, &seen);
        PostMessageW(main.Window(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0, RunMainDialog(GetModuleHandleW(nullptr), IDR_INSTALLER_ACCELERATORS, main));
    SetAltDown(false);
    EXPECT_EQ(3u, driver.Done());
    EXPECT_EQ((std::vector<std::wstring>{ABOUT, ABOUT}), seen);
    // PumpMessages() returns true when it meets a quit message.
    EXPECT_FALSE(PumpMessages()) << "the quit message was left for the next test";
}
