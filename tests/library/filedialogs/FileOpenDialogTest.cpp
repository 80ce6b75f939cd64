// The open and save dialogs driven under Xvfb: cancelling, the save dialog's initial folder
// and name, its question before overwriting, the open dialog's refusal of a missing file, a
// multiple choice, and the default extension.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <string>

#include "library/filedialogs/FileOpenDialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
const wchar_t FILTER[] = L"テキスト(*.txt)\0*.txt\0すべての形式(*.*)\0*.*\0";
// The file name box of the system's Explorer-style dialogs.
const int FILE_NAME_BOX = 0x47C;

std::wstring AskDialog(HWND dialog, UINT message)
{
    wchar_t text[MAX_PATH] = L"";
    SendMessageW(dialog, message, MAX_PATH, reinterpret_cast<LPARAM>(text));
    return text;
}

// Types a name into the file dialog and presses its OK button.
void Choose(DialogView& dialog, const std::wstring& name)
{
    dialog.Type(dialog.Item(FILE_NAME_BOX), name.c_str());
    dialog.Command(IDOK);
}

class FileDialogs : public WindowTest
{
protected:
    ScratchFolder folder;
    TestParentWindow owner;
};
}

TEST_F(FileDialogs, CancelGivesFalse)
{
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& dialog) { dialog.Command(IDCANCEL); });
    driver.OnNextDialog([](DialogView& dialog) { dialog.Command(IDCANCEL); });
    FileOpenDialog_CL chooser;
    chooser.SetFilter(FILTER);
    EXPECT_FALSE(chooser.ShowOpen(owner.Window(), L"開く", false));
    EXPECT_FALSE(chooser.ShowSave(owner.Window(), L"保存"));
    EXPECT_EQ(2u, driver.Done());
    EXPECT_EQ((std::deque<std::wstring>{L"開く", L"保存"}), driver.Titles());
}

TEST_F(FileDialogs, SaveStartsInTheInitialFolderWithTheNameAndAddsTheExtension)
{
    FileOpenDialog_CL chooser;
    chooser.SetFilter(FILTER);
    chooser.SetDefaultExtension(L".txt");
    chooser.SetInitialFolder(folder.Path());
    chooser.SetInitialFileName(L"最初.txt");
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) {
        EXPECT_EQ(L"最初.txt", dialog.Text(dialog.Item(FILE_NAME_BOX)));
        EXPECT_EQ(folder.Path(), AskDialog(dialog.Window(), CDM_GETFOLDERPATH));
        Choose(dialog, L"次");
    });
    ASSERT_TRUE(chooser.ShowSave(owner.Window(), L"保存"));
    EXPECT_EQ(folder.File(L"次.txt"), chooser.Result());
}

TEST_F(FileDialogs, SavingOverAnExistingFileIsAskedFirst)
{
    ASSERT_TRUE(WriteFileBytes(folder.File(L"ある.txt"), "x"));
    FileOpenDialog_CL chooser;
    chooser.SetFilter(FILTER);
    chooser.SetInitialFolder(folder.Path());
    DialogDriver driver;
    // The system's question comes while OK is being pressed: answered No, the dialog stays.
    driver.OnNextDialog([&](DialogView& dialog) {
        Choose(dialog, L"ある.txt");
        EXPECT_TRUE(IsWindowVisible(dialog.Window()));
        dialog.Command(IDCANCEL);
    });
    driver.OnNextDialog([](DialogView& question) { question.Command(IDNO); });
    EXPECT_FALSE(chooser.ShowSave(owner.Window(), L"保存"));
    EXPECT_EQ(2u, driver.Done());
    EXPECT_EQ("x", ReadFileBytes(folder.File(L"ある.txt")));
}

TEST_F(FileDialogs, OpenAcceptsOnlyExistingFiles)
{
    ASSERT_TRUE(WriteFileBytes(folder.File(L"a.txt"), "a"));
    ASSERT_TRUE(WriteFileBytes(folder.File(L"b.txt"), "b"));
    FileOpenDialog_CL chooser;
    chooser.SetFilter(FILTER);
    DialogDriver driver;
    // The system's warning comes while OK is being pressed; the dialog stays.
    driver.OnNextDialog([&](DialogView& dialog) {
        Choose(dialog, folder.File(L"ない.txt"));
        EXPECT_TRUE(IsWindowVisible(dialog.Window()));
        dialog.Command(IDCANCEL);
    });
    driver.OnNextDialog([](DialogView& warning) { warning.Command(IDOK); });
    EXPECT_FALSE(chooser.ShowOpen(owner.Window(), L"開く", false));
    EXPECT_EQ(2u, driver.Done());

    driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, folder.File(L"a.txt")); });
    ASSERT_TRUE(chooser.ShowOpen(owner.Window(), L"開く", false));
    EXPECT_EQ(folder.File(L"a.txt"), chooser.Result());
}

TEST_F(FileDialogs, MultipleChoiceGivesTheFolderAndTheNames)
{
    ASSERT_TRUE(WriteFileBytes(folder.File(L"a.txt"), "a"));
    ASSERT_TRUE(WriteFileBytes(folder.File(L"b.txt"), "b"));
    FileOpenDialog_CL chooser;
    chooser.SetFilter(FILTER);
    // The open dialog starts in the current folder.
    wchar_t current[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, current);
    SetCurrentDirectoryW(folder.Path().c_str());
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, L"\"a.txt\" \"b.txt\""); });
    const bool chosen = chooser.ShowOpen(owner.Window(), L"開く", true);
    SetCurrentDirectoryW(current);
    ASSERT_TRUE(chosen);
    const wchar_t* result = chooser.Result();
    const std::wstring first = result;
    const std::wstring second = result + first.size() + 1;
    const std::wstring third = result + first.size() + second.size() + 2;
    EXPECT_EQ(folder.Path(), first);
    EXPECT_EQ(L"a.txt", second);
    EXPECT_EQ(L"b.txt", third);
}
