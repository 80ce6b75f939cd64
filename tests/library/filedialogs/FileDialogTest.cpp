// The system's open and save dialogs driven as a user would: cancelling, the save dialog's
// initial folder, name and appended extension, the overwrite question, the open dialog's
// refusal of missing files, and a multiple selection read back as full paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/filedialogs/FileOpenDialog.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Pairs of description and pattern, separated by null characters. The list ends with two of them:
// the one written out and the one the compiler adds to the literal. The first pair is the type
// shown at the start.
const wchar_t FILTER[] = L"すべての形式(*.*)\0*.*\0テキスト(*.txt)\0*.txt\0";
const int FILE_TYPE_BOX = 0x470;  // cmb1

// The edit field of the file-name box (inside the dialog's combo box).
HWND NameBox(DialogView& dialog)
{
    return dialog.ItemByClass(L"Edit");
}

std::wstring CurrentFolder(DialogView& dialog)
{
    // Starts empty, so a message that goes unanswered yields an empty string instead of leftover
    // stack contents.
    wchar_t folder[MAX_PATH] = L"";
    SendMessageW(dialog.Window(), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    return folder;
}

// Types a name and presses the dialog's OK button; returns whether the dialog is still open
// afterwards (it stays open after a refusal or a "No").
bool Choose(DialogView& dialog, const std::wstring& name)
{
    dialog.Type(NameBox(dialog), name.c_str());
    dialog.Click(dialog.Item(IDOK));
    // A closed dialog may already be destroyed or only hidden, so both are tested. A window that
    // no longer exists counts as closed.
    return IsWindow(dialog.Window()) && IsWindowVisible(dialog.Window());
}

// Presses a message box's button; the box's buttons carry the answer's identifier.
DialogDriver::Action Answer(int button, std::vector<std::wstring>* captions)
{
    // The action runs later, from inside the file dialog, so the vector behind the pointer must
    // live until the dialog has returned.
    return [button, captions](DialogView& box) {
        // The caption is read before the click, because the box is gone after it.
        captions->push_back(box.Title());
        box.Click(box.Item(button));
    };
}

class FileDialogTest : public WindowTest
{
protected:
    FileDialogTest() { dialog.SetFilter(FILTER); }

    ScratchFolder folder;
    FileOpenDialog_CL dialog;
};
}

TEST_F(FileDialogTest, CancellingEitherDialogGivesFalse)
{
    for (const bool save : {false, true})
    {
        DialogDriver driver;
        std::wstring title;
        // The action has to be queued before the dialog is shown: ShowOpen and ShowSave do not
        // return until the dialog closes, and it is the action that closes it.
        driver.OnNextDialog([&](DialogView& shown) {
            title = shown.Title();
            shown.Click(shown.Item(IDCANCEL));
        });
        const bool chosen = save ? dialog.ShowSave(nullptr, L"保存のテスト") : dialog.ShowOpen(nullptr, L"開くテスト", false);
        EXPECT_FALSE(chosen) << (save ? "save" : "open");
        EXPECT_EQ(driver.Done(), 1u);
        EXPECT_EQ(title, save ? L"保存のテスト" : L"開くテスト");
    }
}

TEST_F(FileDialogTest, SaveStartsInTheInitialFolderWithTheNameAndAppendsTheExtension)
{
    dialog.SetInitialFolder(folder.Path());
    dialog.SetInitialFileName(L"新しいファイル1");
    // Given without a dot; the dialog puts one in, so the name becomes 新しいファイル1.bin.
    dialog.SetDefaultExtension(L"bin");
    TestParentWindow owner;
    DialogDriver driver;
    // Filled while the dialog is open and compared after it has closed, when its windows can no
    // longer be asked.
    std::wstring shownFolder, shownName, shownType;
    HWND shownOwner = nullptr;
    driver.OnNextDialog([&](DialogView& shown) {
        shownFolder = CurrentFolder(shown);
        shownName = shown.Text(NameBox(shown));
        shownType = shown.Text(shown.Item(FILE_TYPE_BOX));
        shownOwner = GetWindow(shown.Window(), GW_OWNER);
        // The name is typed back exactly as shown, without an extension, so the .bin in the result
        // was appended by the dialog.
        EXPECT_FALSE(Choose(shown, shownName));
    });

    ASSERT_TRUE(dialog.ShowSave(owner.Window(), L"名前を付けてファイルを保存"));

    EXPECT_EQ(driver.Done(), 1u);
    EXPECT_EQ(shownFolder, folder.Path());
    EXPECT_EQ(shownName, L"新しいファイル1");
    EXPECT_EQ(shownType, L"すべての形式(*.*)");
    EXPECT_EQ(shownOwner, owner.Window());
    // Wrapped in a string so that the contents are compared and not the pointers.
    EXPECT_EQ(std::wstring(dialog.GetResult()), folder.File(L"新しいファイル1.bin"));
    EXPECT_EQ(dialog.GetChosenPaths(), std::vector<std::wstring>{folder.File(L"新しいファイル1.bin")});
    // The dialog only chooses: nothing is written.
    EXPECT_EQ(GetFileAttributesW(folder.File(L"新しいファイル1.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileDialogTest, ChoosingAnExistingFileToSaveAsksFirst)
{
    ASSERT_TRUE(WriteFileBytes(folder.File(L"data.bin"), "kept"));
    dialog.SetInitialFolder(folder.Path());
    DialogDriver driver;
    std::vector<std::wstring> boxes;
    // Both start at the opposite of what is expected, so an action that never ran fails the test.
    bool openAfterNo = false;
    bool openAfterYes = true;
    // Each Choose brings up a question while its click is still in progress, so the two answers
    // queued below run inside this action: No for the first attempt, Yes for the second.
    driver.OnNextDialog([&](DialogView& shown) {
        openAfterNo = Choose(shown, L"data.bin");
        openAfterYes = Choose(shown, L"data.bin");
    });
    driver.OnNextDialog(Answer(IDNO, &boxes));
    driver.OnNextDialog(Answer(IDYES, &boxes));

    ASSERT_TRUE(dialog.ShowSave(nullptr, L"保存"));

    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(openAfterNo);
    EXPECT_FALSE(openAfterYes);
    EXPECT_EQ(std::wstring(dialog.GetResult()), folder.File(L"data.bin"));
    // Even after Yes the old contents remain, since the dialog returns a name and does not touch
    // the file.
    EXPECT_EQ(ReadFileBytes(folder.File(L"data.bin")), "kept");
}

TEST_F(FileDialogTest, OpenAcceptsOnlyAnExistingFile)
{
    ASSERT_TRUE(WriteFileBytes(folder.File(L"there.bin"), "x"));
    DialogDriver driver;
    std::vector<std::wstring> boxes;
    bool openAfterMissing = false;
    driver.OnNextDialog([&](DialogView& shown) {
        // Full paths are typed, so the folder the dialog happens to start in does not matter.
        openAfterMissing = Choose(shown, folder.File(L"missing.bin"));
        EXPECT_FALSE(Choose(shown, folder.File(L"there.bin")));
    });
    // Acknowledges the warning about the missing file. Only then does the first Choose return and
    // the second name get typed.
    driver.OnNextDialog(Answer(IDOK, &boxes));

    ASSERT_TRUE(dialog.ShowOpen(nullptr, L"ファイルを開く", false));

    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(openAfterMissing);
    EXPECT_EQ(dialog.GetChosenPaths(), std::vector<std::wstring>{folder.File(L"there.bin")});
}

TEST_F(FileDialogTest, MultipleSelectionGivesEveryChosenFileAsAFullPath)
{
    ASSERT_TRUE(WriteFileBytes(folder.File(L"a b.bin"), "a"));
    ASSERT_TRUE(WriteFileBytes(folder.File(L"データ.bin"), "b"));
    struct Case
    {
        // Several names are each put in quotes, which is what lets "a b.bin" contain a space. A
        // single name needs none.
        const wchar_t* typed;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"\"a b.bin\" \"データ.bin\"", {folder.File(L"a b.bin"), folder.File(L"データ.bin")}},
        {L"データ.bin", {folder.File(L"データ.bin")}},
    };
    for (const Case& c : cases)
    {
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& shown) {
            // Typing a folder and OK moves the dialog into it.
            EXPECT_TRUE(Choose(shown, folder.Path()));
            EXPECT_EQ(CurrentFolder(shown), folder.Path());
            EXPECT_FALSE(Choose(shown, c.typed));
        });
        ASSERT_TRUE(dialog.ShowOpen(nullptr, L"開く", true)) << Utf8(c.typed);
        // With several files the system returns the folder followed by bare names, and with one
        // file a single full path. GetChosenPaths must give full paths in both cases.
        EXPECT_EQ(dialog.GetChosenPaths(), c.expected) << Utf8(c.typed);
    }
}

TEST_F(FileDialogTest, AnInitialNameLongerThanTheBufferIsCutToFit)
{
    dialog.SetInitialFolder(folder.Path());
    // The 300 characters have to exceed SAVE_BUFFER_CHARS for anything to be cut.
    dialog.SetInitialFileName(std::wstring(300, L'n'));
    DialogDriver driver;
    std::wstring shownName;
    driver.OnNextDialog([&](DialogView& shown) {
        shownName = shown.Text(NameBox(shown));
        shown.Click(shown.Item(IDCANCEL));
    });

    EXPECT_FALSE(dialog.ShowSave(nullptr, L"保存"));
    // One character of the buffer is kept for the terminating null, so the name shown is one
    // shorter than the buffer.
    EXPECT_EQ(shownName, std::wstring(FileOpenDialog_CL::SAVE_BUFFER_CHARS - 1, L'n'));
}
