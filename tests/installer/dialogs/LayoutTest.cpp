// Every window of the theme installer as the user sees it under Wine's fonts: the main dialog
// at its first size and at the least size it allows, with an installed theme listed, the
// licence dialog in both modes and the about box. No text may be cut and no two controls may
// lie over each other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/install/ThemeInfoDialog.h"
#include "installer/resources/InstallerResource.h"
#include "tests/installer/dialogs/MainDialogTest.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/RepaintCheck.h"

using namespace installertest;

namespace
{
class InstallerLayout : public MainDialogTest
{
protected:
    std::vector<std::string> MainFaultsAt(int width, int height)
    {
        SetWindowPos(main.Window(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages();
        return LayoutCheck::Faults(main.Window());
    }
    std::vector<std::string> LicenceFaults(int mode)
    {
        const std::wstring folder = mode == THEME_DIALOG_INSTALL ? scratch.File(L"unpacked") : data.Theme(L"Installed");
        return LayoutCheck::FaultsOfNextDialog([&] {
            ThemeInfoDialog_CL dialog(folder, mode);
            dialog.DoModal(0, 0, main.Window());
        });
    }
};
}

TEST_F(InstallerLayout, EveryWindowShowsItsTextsWholeAndNoControlOverAnother)
{
    ASSERT_TRUE(WriteThemeFolder(scratch.File(L"unpacked"), ThemeJsonOf(L"Spring")));
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Installed"), ThemeJsonOf(L"Installed")));
    Open();
    ASSERT_EQ(1, Rows());
    LayoutCheck::ExpectNone({
        {"main dialog at its first size", [&] { return MainFaultsAt(installer::MAIN_DEFAULT_WIDTH, installer::MAIN_DEFAULT_HEIGHT); }},
        {"main dialog at its least size", [&] { return MainFaultsAt(installer::MAIN_MIN_WIDTH, installer::MAIN_MIN_HEIGHT); }},
        {"licence dialog installing", [&] { return LicenceFaults(THEME_DIALOG_INSTALL); }},
        {"licence dialog uninstalling", [&] { return LicenceFaults(THEME_DIALOG_UNINSTALL); }},
        {"about box",
         [&] {
             return LayoutCheck::FaultsOfNextDialog([&] { SendMessageW(main.Window(), WM_COMMAND, CMD_ABOUT_DIALOG, 0); });
         }},
    });
}

// The drop hint's border is drawn whole at every size the dialog takes, not only where the
// first size had it.
TEST_F(InstallerLayout, TheDropHintsBorderIsDrawnWholeAfterEveryResize)
{
    Open();
    const SIZE sizes[] = {{installer::MAIN_MIN_WIDTH, installer::MAIN_MIN_HEIGHT}, {900, 700}, {700, 500}};
    for (const SIZE& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        SetWindowPos(main.Window(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages(100);
        HWND hint = main.DropHint()->Window();
        RECT rect;
        GetWindowRect(hint, &rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const COLORREF background = GetSysColor(COLOR_3DFACE);
        HDC dc = GetWindowDC(hint);
        // The middle of each edge, and the far corner, of the one-pixel border.
        const POINT border[] = {{width / 2, 0}, {width / 2, height - 1}, {0, height / 2}, {width - 1, height / 2},
                                {width - 1, height - 1}};
        for (const POINT& at : border)
            EXPECT_NE(background, GetPixel(dc, at.x, at.y)) << "border pixel " << at.x << "," << at.y;
        ReleaseDC(hint, dc);
    }
}

// Maximised, restored, larger and at its least size: the theme list and the drop hint show at
// their new places at once.
TEST_F(InstallerLayout, ControlsALayoutMovedAreDrawnAtTheirNewPlacesAtOnce)
{
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Installed"), ThemeJsonOf(L"Installed")));
    HWND dialog = Open();
    ASSERT_EQ(1, Rows());
    const std::vector<HWND> controls = {main.ThemeList()->Window(), main.DropHint()->Window()};
    const std::vector<std::string> faults = RepaintCheck::FaultsAfterResizes(
        dialog, controls, SIZE{installer::MAIN_MIN_WIDTH, installer::MAIN_MIN_HEIGHT});
    EXPECT_TRUE(faults.empty()) << RepaintCheck::Lines(faults);
}
