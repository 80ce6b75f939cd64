// The main dialog run modally, as the program runs it: the about box from its accelerators,
// Esc anywhere and Enter in the pattern field, and the folder browser.
#include "tests/grep/dialogs/GrepDialogTest.h"

#include <memory>

#include "grep/dialogs/AboutBox.h"
#include "library/windows/DialogAccelerators.h"
#include "grep/resources/GrepResource.h"
#include "grep/program/GrepStartup.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EscapeKey.h"

using namespace greptest;

namespace
{
class ModalMainDialog : public GrepDialogTest
{
protected:
    // Runs the dialog with the program's accelerator table; returns DoModal's result and
    // whether the quit message was posted.
    INT_PTR Run(bool* quitPosted)
    {
        HWND published = nullptr;
        DialogAccelerators_CL accelerators(
            LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_GREP_ACCELERATORS)), &published);
        EXPECT_TRUE(accelerators.IsInstalled());
        main.SetPublishSlot(&published);
        INT_PTR result = main.DoModal(0, 0, nullptr);
        *quitPosted = PumpMessages();
        return result;
    }
};
}

TEST_F(ModalMainDialog, AltQuestionMarkAndAltSlashOpenTheAboutBox)
{
    DialogDriver driver;
    std::vector<std::wstring> versions;
    std::vector<std::wstring> titles;
    auto readAbout = [&](DialogView& about) {
        SetAltDown(false);
        titles.push_back(about.Title());
        versions.push_back(about.Text(about.Item(IDC_ABOUT_VERSION)));
        EXPECT_EQ(main.Window(), GetWindow(about.Window(), GW_OWNER));
        about.Click(about.Item(IDOK));
    };
    driver.OnNextDialog([](DialogView& dialog) { PostAltChar(dialog.Window(), L'?'); });
    driver.OnNextDialog([&](DialogView& about) {
        readAbout(about);
        PostAltChar(main.Panel().PatternEdit(), L'/');
    });
    driver.OnNextDialog([&](DialogView& about) {
        readAbout(about);
        PostMessageW(main.Window(), WM_CLOSE, 0, 0);
    });
    bool quit = false;
    EXPECT_EQ(0, Run(&quit));
    SetAltDown(false);
    EXPECT_TRUE(quit);
    EXPECT_EQ(3u, driver.Done());
    EXPECT_EQ((std::vector<std::wstring>{L"バージョン情報 Siltmorran", L"バージョン情報 Siltmorran"}), titles);
    EXPECT_EQ((std::vector<std::wstring>{L"Siltmorran, Version 1．3．0", L"Siltmorran, Version 1．3．0"}), versions);
}

TEST_F(ModalMainDialog, EscInThePatternFieldClosesEnterDoesNothing)
{
    DialogDriver driver;
    bool openAfterEnter = false;
    driver.OnNextDialog([&](DialogView& dialog) {
        HWND edit = main.Panel().PatternEdit();
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        PumpMessages(50);
        openAfterEnter = IsWindowVisible(dialog.Window()) != FALSE;
        SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    bool quit = false;
    EXPECT_EQ(0, Run(&quit));
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(quit);
}

TEST_F(ModalMainDialog, EscAnywhereEndsTheProgramAsTheCloseButtonDoes)
{
    // A dialog program: Esc does what its close does, wherever the focus is. The dialog runs
    // once per kind of control, each time with a fresh object, as a start of the program.
    std::unique_ptr<MainWindow_CL> dialog;
    std::vector<std::wstring> kinds;
    EscapeFromEveryKind(
        [&] {
            dialog.reset(new MainWindow_CL);
            return dialog->DoModal(0, 0, nullptr);
        },
        nullptr,
        [&](const std::wstring& kind, INT_PTR result) {
            kinds.push_back(kind);
            EXPECT_EQ(0, result);
            EXPECT_TRUE(PumpMessages()) << "no quit message";
        });
    // Buttons, the check box, the edits, the tab control and the result list at least.
    EXPECT_GE(kinds.size(), 6u);
}

TEST_F(ModalMainDialog, CloseButtonEndsTheProgram)
{
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { dialog.Click(main.CloseButton()->Window()); });
    bool quit = false;
    EXPECT_EQ(0, Run(&quit));
    EXPECT_TRUE(quit);
}

TEST_F(ModalMainDialog, FolderBrowserStartsAtTheCurrentFolder)
{
    // The browser lists no hidden folders, and the temporary folder lies in one: use a
    // folder of its own in the Documents folder.
    std::wstring folder = GetDocumentsFolder() + L"\\greptest-pick-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    struct Remove
    {
        std::wstring path;
        ~Remove() { RemoveDirectoryW(path.c_str()); }
    } remove{folder};
    g_Inifile.WriteString(L"GREP_SEARCH", L"search_path", folder.c_str());
    DialogDriver driver(10000);
    std::wstring afterCancel, afterOk;
    driver.OnNextDialog([&](DialogView& dialog) {
        main.PathEdit()->SetText(L"typed");
        main.SelectSearchFolder();
        afterCancel = main.PathEdit()->GetText();
        main.SelectSearchFolder();
        afterOk = main.PathEdit()->GetText();
        dialog.Close();
    });
    // Cancelled first: nothing changes. Then accepted as preselected: the current folder
    // comes back into the path box and the settings.
    driver.OnNextDialog([](DialogView& browser) { browser.Command(IDCANCEL); });
    driver.OnNextDialog([](DialogView& browser) { browser.Command(IDOK); });
    bool quit = false;
    Run(&quit);
    EXPECT_EQ(3u, driver.Done());
    EXPECT_EQ(L"typed", afterCancel);
    EXPECT_EQ(folder, afterOk);
    EXPECT_EQ(folder, main.SearchFolder());
    EXPECT_EQ(folder, Setting(L"GREP_SEARCH", L"search_path"));
}

TEST(AboutBox, VersionLineUsesFullWidthStops)
{
    EXPECT_EQ(L"Siltmorran, Version 1．3．0", AboutVersionLine());
}
