// The watch-data commands driven through their file dialogs: what the save writes the load
// dialog lists and the load reads back, a file that may only be read loads, and every
// failure gets its own message while the watch points stay as they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "editor/app/filecommands/WatchDataCommands.h"
#include "editor/core/watch/BinDumpMark.h"
#include "tests/editor/core/support/WatchTestHelpers.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Drives the real open and save dialogs from callbacks that are queued before a command is called,
// because the command does not return until its dialog has closed. The fixture holds two sets of
// watch points: one to be written to files, and one that loads should replace on success and leave
// alone on failure. File dialogs and the overwrite question go to the dialog driver, while the
// commands' own messages go to the message box recorder. Several cases depend on a file handle
// staying open until the command has returned.
HWND NameBox(DialogView& dialog)
{
    return dialog.ItemByClass(L"Edit");
}

// Types a path and presses the dialog's OK button.
void Choose(DialogView& dialog, const std::wstring& path)
{
    dialog.Type(NameBox(dialog), path.c_str());
    dialog.Click(dialog.Item(IDOK));
}

// The names the dialog's file list shows.
std::vector<std::wstring> ListedNames(DialogView& dialog)
{
    std::vector<std::wstring> names;
    HWND list = dialog.ItemByClass(WC_LISTVIEWW);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        wchar_t text[MAX_PATH] = L"";
        // The item index travels in the message; the structure only names the column and the
        // buffer. The buffer's address works because the dialog runs in this process.
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        names.push_back(text);
    }
    return names;
}

// Keeps the order of the entries, so comparing two results checks the order as well as the names.
std::vector<std::wstring> Names(const BinDumpMark_CL& marks)
{
    std::vector<std::wstring> names;
    for (const WatchEntry_ST& entry : marks.GetEntries())
        names.push_back(entry.name);
    return names;
}

class WatchDataCommandsTest : public WindowTest
{
protected:
    // The two sets share no name, so a single look at the names tells whether current was
    // replaced.
    WatchDataCommandsTest()
    {
        saved.Add(Watch(0x10, 4, WATCH_FOLLOW_EDITS, 3, L"長さ"));
        saved.Add(Watch(0x40, 8, WATCH_FLOAT, 5, L"value"));
        current.Add(Watch(0x99, 1, 0, 0, L"kept"));
    }

    // Writes the saved watch points to path without the dialog.
    void WriteWatchFile(const std::wstring& path)
    {
        bool opened = false;
        // A fatal assertion in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(saved.SaveFile(path, &opened), S_OK);
    }

    // Runs the load command choosing path; the boxes it shows are answered and recorded.
    bool Load(const std::wstring& path, MessageBoxRecorder& boxes)
    {
        DialogDriver driver;
        // Queued before the command runs, since the call below blocks while the dialog is open.
        driver.OnNextDialog([&](DialogView& dialog) {
            title = dialog.Title();
            Choose(dialog, path);
        });
        boxes.Expect(IDOK);
        return LoadWatchDataCommand(owner.Window(), current);
    }

    TestParentWindow owner;
    ScratchFolder folder;
    BinDumpMark_CL saved;
    BinDumpMark_CL current;
    // Title of the file dialog last driven, copied while that dialog is still open.
    std::wstring title;
};
}

TEST_F(WatchDataCommandsTest, WhatTheSaveWritesTheLoadListsAndReadsBack)
{
    {
        // The block ends this driver's life before the load below sets up its own.
        DialogDriver driver;
        std::wstring shownName;
        driver.OnNextDialog([&](DialogView& dialog) {
            title = dialog.Title();
            shownName = dialog.Text(NameBox(dialog));
            // The proposed name is typed back without an extension, so the extension on the
            // written file has to come from the dialog.
            Choose(dialog, folder.File(shownName));
        });
        SaveWatchDataCommand(owner.Window(), saved);
        EXPECT_EQ(title, L"ウォッチデータファイルの保存");
        EXPECT_EQ(shownName, L"新しいウォッチデータ");
    }
    // The default extension makes the file the load dialog's filter shows.
    const std::wstring written = folder.File(L"新しいウォッチデータ.Corvelnaut-W");
    ASSERT_NE(GetFileAttributesW(written.c_str()), INVALID_FILE_ATTRIBUTES);
    // A decoy that the load dialog's filter has to hide.
    ASSERT_TRUE(WriteFileBytes(folder.File(L"other.bin"), "not listed"));

    DialogDriver driver;
    std::vector<std::wstring> listed;
    driver.OnNextDialog([&](DialogView& dialog) {
        title = dialog.Title();
        // Typing the folder moves the dialog there.
        Choose(dialog, folder.Path());
        // The list must be read between the two choices: the first only changes the folder and
        // leaves the dialog open, the second closes it.
        listed = ListedNames(dialog);
        Choose(dialog, written);
    });
    EXPECT_TRUE(LoadWatchDataCommand(owner.Window(), current));

    EXPECT_EQ(title, L"ウォッチデータファイルを開く");
    EXPECT_EQ(listed.size(), 1u);
    ASSERT_FALSE(listed.empty());
    // Only the beginning is compared, because Windows may be set to hide file extensions in the
    // list.
    EXPECT_EQ(listed[0].rfind(L"新しいウォッチデータ", 0), 0u) << Utf8(listed[0]);
    EXPECT_EQ(Names(current), Names(saved));
    EXPECT_EQ(Addresses(current), Addresses(saved));
}

TEST_F(WatchDataCommandsTest, AFileThatMayOnlyBeReadLoads)
{
    const std::wstring path = folder.File(L"読み込み専用.Corvelnaut-W");
    WriteWatchFile(path);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Another program reads it and lets others only read (the attribute alone does not stop
    // the tests, which run as the system's administrator).
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);

    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, path); });
    EXPECT_TRUE(LoadWatchDataCommand(owner.Window(), current));

    // The handle has to stay open across the load; closed earlier, it would no longer restrict how
    // the file may be opened.
    CloseHandle(reader);
    EXPECT_EQ(Names(current), Names(saved));
    // Windows refuses to delete a file marked read-only, so the mark is removed before the scratch
    // folder is cleaned up.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

namespace
{
enum class BadFile
{
    NotWatchData,
    NewerVersion,
    CutShort,
    // The contents stay valid here; it is opening the file that fails.
    Locked,
};

struct LoadFailureCase
{
    BadFile file;
    const wchar_t* text;
};

// Adds the parameter through WithParamInterface because the fixture already is a test class;
// TestWithParam would bring in a second test base.
class WatchLoadFailure : public WatchDataCommandsTest, public testing::WithParamInterface<LoadFailureCase>
{
};
}

TEST_P(WatchLoadFailure, IsReportedAndKeepsTheWatchPoints)
{
    const LoadFailureCase& c = GetParam();
    const std::wstring path = folder.File(L"bad.Corvelnaut-W");
    WriteWatchFile(path);
    // Starts from a file the save code wrote, so each case spoils exactly one thing.
    std::string bytes = ReadFileBytes(path);
    HANDLE lock = INVALID_HANDLE_VALUE;
    switch (c.file)
    {
    case BadFile::NotWatchData:
        // One changed bit in the first byte is enough for the file not to be recognized.
        bytes[0] ^= 0x20;
        break;
    case BadFile::NewerVersion:
        // In little-endian order this is the third byte of a value starting at offset 32, so 3
        // counts as 3 * 0x10000.
        bytes[34] = 0x03;  // version 0x30000
        break;
    case BadFile::CutShort:
        // The beginning stays intact, so the file is recognized and fails only when its data ends
        // three bytes early.
        bytes.resize(bytes.size() - 3);
        break;
    case BadFile::Locked:
        break;
    }
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    // Locked after the rewrite above, which the lock would block. Share mode 0 makes every further
    // attempt to open the file fail while the handle is open.
    if (c.file == BadFile::Locked)
        lock = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);

    MessageBoxRecorder boxes;
    // True although nothing was loaded: the result does not tell success from failure. The
    // cancelled dialog is the case that expects false.
    EXPECT_TRUE(Load(path, boxes));

    // Released before the assertions, since a fatal one would leave the test with the file still
    // locked.
    if (lock != INVALID_HANDLE_VALUE)
        CloseHandle(lock);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const RecordedMessageBox box = boxes.Boxes()[0];
    EXPECT_EQ(box.owner, owner.Window());
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, L"エラー");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(Names(current), std::vector<std::wstring>{L"kept"});
}

INSTANTIATE_TEST_SUITE_P(Table, WatchLoadFailure,
                         testing::Values(LoadFailureCase{BadFile::NotWatchData, L"ウォッチデータではありません。"},
                                         LoadFailureCase{BadFile::NewerVersion, L"不明なバージョンのデータです。"},
                                         LoadFailureCase{BadFile::CutShort, L"ウォッチデータが読み込めませんでした。"},
                                         LoadFailureCase{BadFile::Locked, L"ウォッチデータが読み込めませんでした。"}));

TEST_F(WatchDataCommandsTest, SaveFailuresAreReportedInTheirOwnWords)
{
    struct Row
    {
        const wchar_t* name;
        bool exists;  // the dialog asks before it is replaced
        // The two texts differ in one character, the large オ against the small ォ in the first
        // word, so a match also shows which of the two steps failed.
        const wchar_t* text;
    };
    // Its temporary file cannot be created (a folder has its name), or the written file cannot
    // take the place of the chosen one (held open by someone else).
    const Row rows[] = {{L"blocked.Corvelnaut-W", false, L"ウオッチデータの保存に失敗しました。"},
                        {L"held.Corvelnaut-W", true, L"ウォッチデータの保存に失敗しました。"}};
    // The save writes to the chosen name with .tmp added. The chosen file itself does not exist,
    // so the dialog has nothing to ask about.
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"blocked.Corvelnaut-W.tmp").c_str(), nullptr));
    WriteWatchFile(folder.File(L"held.Corvelnaut-W"));
    // With share mode 0 the file can be neither replaced nor deleted by others. The temporary file
    // can still be written, so the save gets as far as the exchange.
    HANDLE held = CreateFileW(folder.File(L"held.Corvelnaut-W").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    for (const Row& row : rows)
    {
        DialogDriver driver;
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, folder.File(row.name)); });
        // Answers the question whether to replace the file, which comes up while the save dialog
        // is still open. It is queued second because the callbacks are used in order, and only for
        // the row where the question appears.
        if (row.exists)
            driver.OnNextDialog([](DialogView& box) { box.Click(box.Item(IDYES)); });
        SaveWatchDataCommand(owner.Window(), saved);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << Utf8(row.name);
        EXPECT_EQ(boxes.Boxes()[0].text, row.text);
        EXPECT_EQ(boxes.Boxes()[0].caption, L"エラー");
        EXPECT_EQ(boxes.Boxes()[0].owner, owner.Window());
    }
    CloseHandle(held);
}

TEST_F(WatchDataCommandsTest, CancellingEitherDialogDoesNothing)
{
    for (const bool save : {false, true})
    {
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& dialog) { dialog.Click(dialog.Item(IDCANCEL)); });
        if (save)
            SaveWatchDataCommand(owner.Window(), saved);
        else
            EXPECT_FALSE(LoadWatchDataCommand(owner.Window(), current));
        // Shows that a dialog really came up; a command that did nothing at all would pass the
        // other checks.
        EXPECT_EQ(driver.Done(), 1u);
    }
    EXPECT_EQ(Names(current), std::vector<std::wstring>{L"kept"});
}
