// Esc in the main dialog: a dialog program ends on Esc as on its close box, wherever the
// focus is, and leaves the installed themes alone.
#include "tests/installer/dialogs/MainDialogTest.h"

#include <memory>

#include "tests/support/EscapeKey.h"

using namespace installertest;

namespace
{
using EscapeInMainDialog = MainDialogTest;
}

TEST_F(EscapeInMainDialog, EndsTheProgramAsTheCloseBoxDoes)
{
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Spring"), ThemeJsonOf(L"Spring")));
    std::unique_ptr<installer::MainWindow_CL> dialog;
    bool quit = false;
    EscapeFromEveryKind(
        [&] {
            dialog.reset(new installer::MainWindow_CL);
            const INT_PTR result = dialog->DoModal(0, 0, nullptr);
            quit = PumpMessages();
            return result;
        },
        [](DialogView& view) {
            // A row chosen, as before a right click: Esc is no way to the theme's menu.
            HWND list = FindWindowExW(view.Window(), nullptr, WC_LISTVIEWW, nullptr);
            LVITEMW item = {};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        },
        [&](const std::wstring&, INT_PTR result) {
            EXPECT_EQ(0, result);
            EXPECT_TRUE(quit) << "the program would not have ended";
            EXPECT_TRUE(FileExists(data.Theme(L"Spring") + L"\\theme.json"));
        });
}
