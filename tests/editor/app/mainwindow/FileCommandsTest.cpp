// The main window's file commands: where an opened file goes (this editor, another running
// Corvelnaut that has it, a new Corvelnaut, or nowhere with a message), save as with the
// proposed name and what a failed one leaves, the recent files after open and save as, and the
// watch-data commands through their dialogs.
#include <gtest/gtest.h>

#include <windows.h>
// commdlg.h declares the print dialog's structures only when COM's are declared first; the
// first inclusion decides it for the whole source file.
#include <objbase.h>
#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/app/commands/RecentFilesMenu.h"
#include "editor/app/filecommands/SaveAsName.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/watch/BinDumpMark.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/app/support/OutsideChange.h"
#include "tests/support/DialogDriver.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/editor/core/support/ViewTestSupport.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"

namespace
{
class FileCommands : public EditorWindow
{
protected:
    std::wstring Title() const { return WindowText(window->Window()); }
    std::wstring OwnRecordPath() const { return RecordPath(*g_SaveData.ownRecord); }
    // The texts of the recent-file items behind the File popup's own items.
    std::vector<std::wstring> RecentItems() const
    {
        std::vector<std::wstring> items;
        HMENU file = GetSubMenu(window->MainMenu(), 0);
        for (int at = g_SaveData.fileMenuBaseCount; at < GetMenuItemCount(file); ++at)
        {
            wchar_t text[512] = L"";
            GetMenuStringW(file, static_cast<UINT>(at), text, 512, MF_BYPOSITION);
            items.push_back(text);
        }
        return items;
    }
    static std::wstring NamedTitle(const std::wstring& path)
    {
        return GetFileNameOfPath(path) + L" [ " + GetFolderOfPath(path) + L" ] - Corvelnaut";
    }
    // The editor process whose record names the path, once one does.
    static const InstanceRecord_ST* EditorWith(const std::wstring& path)
    {
        const InstanceRecord_ST* record = nullptr;
        PumpUntil([&] { return (record = FindOpenRecord(*g_SaveData.registry, path)) != nullptr; }, 20000);
        return record;
    }
    // Starts the editor process on the file; the record that then names it (null when none does).
    static const InstanceRecord_ST* StartEditorWith(EditorProcess& editor, const std::wstring& path)
    {
        return editor.Start(L"\"" + path + L"\"") ? EditorWith(path) : nullptr;
    }
    // Types into the file dialog's name box and presses its OK button.
    static void Choose(DialogView& dialog, const std::wstring& path)
    {
        dialog.Type(dialog.ItemByClass(L"Edit"), path.c_str());
        dialog.Click(dialog.Item(IDOK));
    }
};

enum class Document
{
    Empty,
    UntitledWithAnEdit,
    OpenAndModified,
};

enum class Target
{
    File,
    Missing,
    Folder,
};

struct StayCase
{
    const char* name;
    Document document;
    Target target;
    const wchar_t* caption;  // of the one message; null: none, the file opens here
    const wchar_t* text;     // null: the system's text of the failure
};

class OpenStaysHere : public FileCommands, public testing::WithParamInterface<StayCase>
{
};

std::string CaseName(const testing::TestParamInfo<StayCase>& info)
{
    return info.param.name;
}
}

// Every way an open ends in this editor: opened here, or refused with a message and nothing
// changed (no new editor is started for a file it could not open either).
TEST_P(OpenStaysHere, OpensOrRefusesWithoutAnotherEditor)
{
    const StayCase& c = GetParam();
    const std::wstring held = MakeFile(L"開いている file.bin", "held");
    if (c.document == Document::UntitledWithAnEdit)
        TypeByte(0x41);
    if (c.document == Document::OpenAndModified)
    {
        Open(held);
        TypeByte(0x42);
    }
    const std::wstring titleBefore = Title();
    const std::wstring pathBefore = g_SaveData.currentPath;
    std::wstring target = scratch.File(L"データ ファイル.bin");
    if (c.target == Target::File)
    {
        ASSERT_TRUE(WriteFileBytes(target, "data"));
    }
    if (c.target == Target::Folder)
    {
        ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    }

    MessageBoxRecorder boxes;
    if (c.caption)
        boxes.Expect(IDOK);
    const HRESULT result = window->OpenFile(target);

    if (!c.caption)
    {
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(g_SaveData.currentPath, target);
        EXPECT_EQ(Title(), NamedTitle(target));
        EXPECT_EQ(OwnRecordPath(), target);
        EXPECT_EQ(view->GetAction()->GetSize(), 4);
        return;
    }
    EXPECT_TRUE(FAILED(result));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
    if (c.text)
    {
        EXPECT_EQ(boxes.Boxes()[0].text, c.text);
    }
    EXPECT_EQ(Title(), titleBefore);
    EXPECT_EQ(g_SaveData.currentPath, pathBefore);
    if (c.document != Document::Empty)
    {
        EXPECT_TRUE(view->GetAction()->GetUndoCount() > 0) << "the document keeps its edits";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenStaysHere,
    testing::Values(
        StayCase{"EmptyEditorOpensTheFile", Document::Empty, Target::File, nullptr, nullptr},
        StayCase{"EmptyEditorAndAMissingFile", Document::Empty, Target::Missing, L"エラー",
                 L"ファイルが存在しません。"},
        StayCase{"EmptyEditorAndAFolder", Document::Empty, Target::Folder, L"エラーが発生しました", nullptr},
        StayCase{"EditedUntitledAndAMissingFile", Document::UntitledWithAnEdit, Target::Missing, L"エラー",
                 L"ファイルが存在しません。"},
        StayCase{"OpenDocumentAndAMissingFile", Document::OpenAndModified, Target::Missing, L"エラー",
                 L"ファイルが存在しません。"},
        StayCase{"OpenDocumentAndAFolder", Document::OpenAndModified, Target::Folder, L"エラーが発生しました",
                 nullptr}),
    CaseName);

TEST_F(FileCommands, ASecondFileGoesToANewEditorProcess)
{
    SetTestTimeLimit(60);
    const std::wstring first = MakeFile(L"first.bin", "first");
    const std::wstring second = MakeFile(L"二つ目 の file.bin", "second");
    EditorProcess placed(scratch, L"new editor");
    ASSERT_TRUE(placed.placed);
    window->editorProgram = placed.folder + L"\\Corvelnaut.exe";
    Open(first);

    EXPECT_EQ(window->OpenFile(second), S_OK);

    const InstanceRecord_ST* other = EditorWith(second);
    ASSERT_NE(other, nullptr) << "no editor opened the second file";
    EXPECT_NE(other, g_SaveData.ownRecord);
    EXPECT_EQ(g_SaveData.currentPath, first);
    EXPECT_EQ(Title(), NamedTitle(first));
    // The new editor has the file unchanged and closes without asking.
    DWORD processId = 0;
    GetWindowThreadProcessId(RecordWindow(*other), &processId);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    ASSERT_NE(process, nullptr);
    PostMessageW(RecordWindow(*other), WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
    {
        ADD_FAILURE() << "the new editor did not close";
        TerminateProcess(process, 1);
    }
    CloseHandle(process);
}

TEST_F(FileCommands, AFileAnotherEditorHasBringsThatEditorBack)
{
    SetTestTimeLimit(60);
    const std::wstring path = MakeFile(L"共有 file.bin", "shared");
    EditorProcess other(scratch, L"other editor");
    ASSERT_NE(StartEditorWith(other, path), nullptr);
    ASSERT_TRUE(other.process.WaitUntilIdle()) << "the other editor did not finish starting";
    ShowWindow(other.window, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(other.window) != FALSE; }));
    const std::wstring titleBefore = Title();

    std::wstring shouted = path;
    CharUpperW(&shouted[0]);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(window->OpenFile(shouted), E_FAIL);

    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(other.window); }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, other.window);
    EXPECT_EQ(boxes.Boxes()[0].text, L"既にオープンされています。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Corvelnaut");
    EXPECT_EQ(Title(), titleBefore);
    EXPECT_TRUE(g_SaveData.currentPath.empty());
    EXPECT_EQ(other.Close(), 0u);
}

// An editor killed without its exit code leaves its record in use with the file's path; the
// file is no longer open anywhere and opens here without a word.
TEST_F(FileCommands, AFileOfAKilledEditorOpensHere)
{
    SetTestTimeLimit(60);
    const std::wstring path = MakeFile(L"残された file.bin", "left");
    EditorProcess killed(scratch, L"killed editor");
    const InstanceRecord_ST* record = StartEditorWith(killed, path);
    ASSERT_NE(record, nullptr);
    killed.process.Terminate();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(killed.window); }));
    EXPECT_TRUE(RecordInUse(*record)) << "the killed editor's record is expected to stay";

    MessageBoxRecorder boxes;
    EXPECT_EQ(window->OpenFile(path), S_OK);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(g_SaveData.currentPath, path);
    EXPECT_EQ(Title(), NamedTitle(path));
    EXPECT_EQ(view->GetAction()->GetSize(), 4);
}

// Saving under the name of a file another editor has open would leave two records naming it
// and each editor writing over the other: refused as a file in use, with nothing changed. Onto
// this editor's own file it is a save.
TEST_F(FileCommands, SaveAsOntoAFileAnotherEditorHasIsRefused)
{
    SetTestTimeLimit(60);
    const std::wstring held = MakeFile(L"使用中 file.bin", "held");
    EditorProcess other(scratch, L"other editor");
    const InstanceRecord_ST* holder = StartEditorWith(other, held);
    ASSERT_NE(holder, nullptr);
    const std::wstring opened = MakeFile(L"a.bin", "aaaa");
    Open(opened);
    TypeByte(0x7A);
    const std::wstring title = Title();
    {
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, held); });
        // The dialog asks before an existing file is chosen.
        driver.OnNextDialog([](DialogView& box) { box.Click(box.Item(IDYES)); });
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        EXPECT_EQ(window->SaveAs(), HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));

        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, L"エラーが発生しました");
        EXPECT_EQ(boxes.Boxes()[0].owner, view->Window());
    }
    EXPECT_EQ(ReadFileBytes(held), "held");
    EXPECT_EQ(FindOpenRecord(*g_SaveData.registry, held), holder);
    EXPECT_EQ(g_SaveData.currentPath, opened);
    EXPECT_EQ(OwnRecordPath(), opened);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(view->GetAction()->IsModified());

    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, opened); });
    driver.OnNextDialog([](DialogView& box) { box.Click(box.Item(IDYES)); });
    EXPECT_EQ(window->SaveAs(), S_OK);
    EXPECT_EQ(ReadFileBytes(opened), "zaaaa");
    EXPECT_EQ(other.Close(), 0u);
}

TEST_F(FileCommands, ANewEditorThatCannotStartIsReported)
{
    TypeByte(0x41);
    const std::wstring path = MakeFile(L"a.bin", "a");
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);

    EXPECT_TRUE(FAILED(window->OpenFile(path)));

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, window->Window());
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"新しいCorvelnautを起動できませんでした。", 0), 0u);
    EXPECT_TRUE(g_SaveData.currentPath.empty());
}

TEST_F(FileCommands, SaveAsProposesTheNameAndMovesTheDocumentWithTheRecentFiles)
{
    const std::wstring opened = MakeFile(L"元の file.bin", "old");
    const std::wstring folder = scratch.File(L"保存先");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\新しいファイル1.bin", "taken"));
    StoreSaveAsFolder(folder + L"\\earlier.bin");
    Open(opened);
    EXPECT_EQ(RecentItems(), std::vector<std::wstring>{RecentFileMenuText(1, opened)});
    TypeByte(0x7A);

    DialogDriver driver;
    std::wstring dialogTitle, shownFolder, shownName;
    driver.OnNextDialog([&](DialogView& dialog) {
        dialogTitle = dialog.Title();
        wchar_t current[MAX_PATH] = L"";
        SendMessageW(dialog.Window(), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(current));
        shownFolder = current;
        shownName = dialog.Text(dialog.ItemByClass(L"Edit"));
        dialog.Click(dialog.Item(IDOK));
    });
    ASSERT_EQ(window->SaveAs(), S_OK);

    const std::wstring saved = folder + L"\\新しいファイル2.bin";
    EXPECT_EQ(dialogTitle, L"名前を付けてファイルを保存");
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(shownName, L"新しいファイル2.bin");
    EXPECT_EQ(ReadFileBytes(saved), std::string("z") + "old");
    EXPECT_EQ(ReadFileBytes(opened), "old");
    EXPECT_EQ(g_SaveData.currentPath, saved);
    EXPECT_EQ(Title(), NamedTitle(saved));
    EXPECT_EQ(OwnRecordPath(), saved);
    EXPECT_FALSE(view->GetAction()->IsModified());
    EXPECT_EQ(g_SaveData.openHistory, (std::vector<std::wstring>{saved, opened}));
    EXPECT_EQ(RecentItems(), (std::vector<std::wstring>{RecentFileMenuText(1, saved), RecentFileMenuText(2, opened)}));
    EXPECT_EQ(LoadSaveAsFolder(), folder);
}

TEST_F(FileCommands, AFailedSaveAsLeavesTheDocumentOnTheFileItCameFrom)
{
    const std::wstring opened = MakeFile(L"a.bin", "aaaa");
    const std::wstring folder = scratch.File(L"read only");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring locked = folder + L"\\locked.bin";
    ASSERT_TRUE(WriteFileBytes(locked, "locked"));
    ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    Open(opened);
    TypeByte(0x7A);
    const std::wstring title = Title();
    const std::vector<std::wstring> recent = RecentItems();

    // Cancelled first: nothing at all happens.
    {
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& dialog) { dialog.Click(dialog.Item(IDCANCEL)); });
        EXPECT_EQ(window->SaveAs(), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    }
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, locked); });
    // The dialog asks before an existing file is chosen.
    driver.OnNextDialog([](DialogView& box) { box.Click(box.Item(IDYES)); });
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(window->SaveAs(), E_FAIL);

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"読み込み専用ファイルです。このファイルには書き込めません。");
    EXPECT_EQ(ReadFileBytes(locked), "locked");
    EXPECT_EQ(g_SaveData.currentPath, opened);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(OwnRecordPath(), opened);
    EXPECT_EQ(RecentItems(), recent);
    EXPECT_EQ(g_SaveData.openHistory.front(), opened);
    EXPECT_TRUE(view->GetAction()->IsModified());
    // The folder chosen is remembered all the same.
    EXPECT_EQ(LoadSaveAsFolder(), folder);
    // A later save still goes to the file the document came from.
    EXPECT_EQ(window->Save(), S_OK);
    EXPECT_EQ(ReadFileBytes(opened), "zaaaa");
    SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
}

namespace
{
enum class SaveBy
{
    CtrlS,
    SaveCommand,
    Closing,
};

struct OutsideChangeCase
{
    const char* name;
    SaveBy by;
    int reopen;     // the answer to the question whether to reopen the file
    int overwrite;  // the answer to the question whether to write over the change; 0: not asked
};
}

// A save over a file another program changed asks whether to reopen it and, when not,
// whether to write over the other program's change; the questions as the user sees them.
// (SavingOverAnOutsideChangeTest drives every road and answer in editor processes.)
TEST_F(FileCommands, ASaveOverAFileAnotherProgramChangedAsksFirst)
{
    SetTestTimeLimit(60);
    const OutsideChangeCase cases[] = {
        {"Ctrl+S, yes: reopened, nothing written", SaveBy::CtrlS, IDYES, 0},
        {"Ctrl+S, no, no: nothing written", SaveBy::CtrlS, IDNO, IDNO},
        {"the save command, no, yes: written over the change", SaveBy::SaveCommand, IDNO, IDYES},
        {"closing, no, no: nothing written and the window stays", SaveBy::Closing, IDNO, IDNO},
    };
    for (const OutsideChangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring path = scratch.File(L"grown" + std::to_wstring(&c - cases) + L".bin");
        const std::string original(4096, 'a');
        ASSERT_TRUE(WriteFileBytes(path, original));
        view->GetExecutor()->Close();
        Open(path);
        TypeByte(0x7A);  // the caret's byte, typed over or inserted
        ASSERT_TRUE(view->GetAction()->IsModified());
        const std::string edited = DocumentBytes(*view->GetExecutor());
        AppendAsAnotherProgram(path, "written by another program");
        const std::string grown = original + "written by another program";

        MessageBoxRecorder boxes;
        if (c.by == SaveBy::Closing)
            boxes.Expect(IDYES);  // save the changes
        boxes.Expect(c.reopen);
        if (c.overwrite)
            boxes.Expect(c.overwrite);
        switch (c.by)
        {
        case SaveBy::CtrlS:
            SetModifiers(true, false);
            SendMessageW(view->Window(), WM_KEYDOWN, 'S', 0);
            SendMessageW(view->Window(), WM_KEYUP, 'S', 0);
            SetModifiers(false, false);
            break;
        case SaveBy::SaveCommand:
            window->OnCommand(CMD_FILE_SAVE);
            break;
        case SaveBy::Closing:
            EXPECT_FALSE(Close());
            break;
        }
        PumpMessages(0);
        std::vector<RecordedMessageBox> shown = boxes.Boxes();
        if (c.by == SaveBy::Closing)
            shown.erase(shown.begin());
        ASSERT_EQ(c.overwrite ? 2u : 1u, shown.size());
        EXPECT_EQ(REOPEN_QUESTION_TEXT, shown[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONWARNING), shown[0].type);
        if (c.overwrite)
        {
            EXPECT_EQ(OVERWRITE_QUESTION_TEXT, shown[1].text);
            // No is the default: Enter alone must not destroy the other program's bytes.
            EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2), shown[1].type);
        }
        for (const RecordedMessageBox& box : shown)
        {
            EXPECT_EQ(OUTSIDE_CHANGE_CAPTION, box.caption);
            EXPECT_EQ(view->Window(), box.owner);
        }
        const bool written = c.overwrite == IDYES;
        EXPECT_EQ(written ? edited : grown, ReadFileBytes(path));
        EXPECT_EQ(written, GetFileAttributesW((path + L".bak").c_str()) != INVALID_FILE_ATTRIBUTES);
        const bool editsKept = c.reopen != IDYES && !written;
        EXPECT_EQ(editsKept, view->GetAction()->IsModified());
        EXPECT_EQ(c.reopen == IDYES ? grown : edited, DocumentBytes(*view->GetExecutor()));
        EXPECT_TRUE(IsWindow(window->Window()));
    }
}

// A change seen at a click whose question kept the edits still counts at the next save, and
// at every save after one that wrote nothing; once written over, only a new change asks.
TEST_F(FileCommands, AChangeKeptAtAClickIsAskedAboutAgainAtTheSave)
{
    const std::wstring path = MakeFile(L"kept.bin", std::string(64, 'k'));
    Open(path);
    TypeByte(0x21);
    const std::string edited = DocumentBytes(*view->GetExecutor());
    AppendAsAnotherProgram(path, "more");
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDNO);  // keep the edits, do not reopen
        SendMessageW(view->Window(), WM_LBUTTONUP, 0, 0);
        ASSERT_EQ(1u, boxes.Boxes().size());
    }
    for (int save = 0; save < 2; ++save)
    {
        SCOPED_TRACE(save);
        MessageBoxRecorder boxes;
        boxes.Expect(IDNO);
        boxes.Expect(IDNO);
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CANCELLED), window->Save());
        ASSERT_EQ(2u, boxes.Boxes().size());
        EXPECT_EQ(REOPEN_QUESTION_TEXT, boxes.Boxes()[0].text);
        EXPECT_EQ(OVERWRITE_QUESTION_TEXT, boxes.Boxes()[1].text);
        EXPECT_EQ(std::string(64, 'k') + "more", ReadFileBytes(path));
        EXPECT_TRUE(view->GetAction()->IsModified());
    }
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDNO);
        boxes.Expect(IDYES);
        EXPECT_EQ(S_OK, window->Save());
        EXPECT_EQ(2u, boxes.Boxes().size());
        EXPECT_EQ(edited, ReadFileBytes(path));
    }
    // Saved: the file is the editor's own again, and only a new change asks.
    TypeByte(0x22);
    const std::string again = DocumentBytes(*view->GetExecutor());
    EXPECT_EQ(S_OK, window->Save());
    EXPECT_EQ(again, ReadFileBytes(path));
    TypeByte(0x23);
    AppendAsAnotherProgram(path, "later");
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDNO);
        boxes.Expect(IDNO);
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CANCELLED), window->Save());
        EXPECT_EQ(2u, boxes.Boxes().size());
        EXPECT_EQ(again + "later", ReadFileBytes(path));
    }
}

TEST_F(FileCommands, SavingAnUnmodifiedUntitledDocumentWritesNothingAndAsksNothing)
{
    EXPECT_EQ(window->Save(), S_OK);
    EXPECT_TRUE(g_SaveData.currentPath.empty());
}

TEST_F(FileCommands, WatchDataSavedAndLoadedThroughTheMenuCommands)
{
    Open(MakeFile(L"watched.bin", std::string(64, '\x01')));
    view->SetCaret(8, false);
    view->SetCaret(12, true);
    view->ExecuteCommand(CMD_WATCH_ADD);
    BinDumpMark_CL& marks = view->GetAction()->GetMarks();
    ASSERT_EQ(marks.GetEntries().size(), 1u);
    const std::wstring file = scratch.File(L"watch.Corvelnaut-W");
    {
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, file); });
        window->OnCommand(CMD_WATCH_SAVE);
    }
    marks.Clear();
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { Choose(dialog, file); });
    window->OnCommand(CMD_WATCH_LOAD);

    ASSERT_EQ(marks.GetEntries().size(), 1u);
    EXPECT_EQ(marks.GetEntries()[0].address, 8);
    EXPECT_EQ(marks.GetEntries()[0].size, 4);
}

TEST_F(FileCommands, DroppedFilesOpenAndDroppedFoldersAreSkipped)
{
    const std::wstring folder = scratch.File(L"dropped folder");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring file = MakeFile(L"落とした file.bin", "dropped");
    SendMessageW(window->Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({folder, file})), 0);

    EXPECT_EQ(g_SaveData.currentPath, file);
    EXPECT_EQ(Title(), NamedTitle(file));
    EXPECT_EQ(view->GetAction()->GetSize(), 7);
}

namespace
{
// How a file reaches the empty editor's view.
enum class Arrival
{
    OpenCommand,
    Drop,
    RecentFile,
    ReopenAfterOutsideChange,
};

// The view's address column and the rows below the header as the window shows them.
std::vector<COLORREF> AddressPixels(BinDump_CL& view)
{
    InvalidateRect(view.Window(), nullptr, FALSE);
    UpdateWindow(view.Window());
    const int width = view.m_AddressColumnWidth;
    const int height = 3 * view.m_Style.lineHeight;
    MemoryCanvas canvas(width, height);
    HDC dc = GetDC(view.Window());
    BitBlt(canvas.Dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ReleaseDC(view.Window(), dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}
}

// However a file past 4 GiB arrives, the view shows 16-digit addresses at once: what the
// window shows equals what a new layout of the same document draws.
TEST_F(FileCommands, AFilePastFourGibibytesShowsSixteenDigitAddressesHoweverItArrives)
{
    SetTestTimeLimit(60);
    const int64_t size = (int64_t(5) << 30) + 17;
    const struct
    {
        const char* name;
        Arrival arrival;
    } cases[] = {{"File > Open", Arrival::OpenCommand},
                 {"a drop", Arrival::Drop},
                 {"a recent file", Arrival::RecentFile},
                 {"the reopen after an outside change", Arrival::ReopenAfterOutsideChange}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A file of its own: this editor's record still names the one before.
        const std::wstring big = scratch.File(L"big" + std::to_wstring(static_cast<int>(c.arrival)) + L".bin");
        // The editor holds no document: the file opens here.
        view->GetExecutor()->Close();
        view->Refresh();
        ASSERT_EQ(view->m_WideAddress, 0);
        MessageBoxRecorder boxes;
        switch (c.arrival)
        {
        case Arrival::OpenCommand:
            ASSERT_TRUE(MakeSparseFile(big, size));
            boxes.Expect(IDYES);  // opened directly, without a work copy
            Open(big);
            break;
        case Arrival::Drop:
            ASSERT_TRUE(MakeSparseFile(big, size));
            boxes.Expect(IDYES);
            SendMessageW(window->Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({big})), 0);
            break;
        case Arrival::RecentFile:
            ASSERT_TRUE(MakeSparseFile(big, size));
            g_SaveData.AddOpenHistory(big);
            boxes.Expect(IDYES);
            SendMessageW(window->Window(), WM_COMMAND, CMD_RECENT_FILE_FIRST, 0);
            break;
        case Arrival::ReopenAfterOutsideChange:
        {
            ASSERT_TRUE(WriteFileBytes(big, "small"));
            Open(big);
            ASSERT_EQ(view->m_WideAddress, 0);
            // Another program makes the file large, later than the open.
            Sleep(1100);
            ASSERT_TRUE(MakeSparseFile(big, size));
            boxes.Expect(IDYES);  // reopen
            boxes.Expect(IDYES);  // directly
            SendMessageW(view->Window(), WM_LBUTTONUP, 0, 0);
            break;
        }
        }
        ASSERT_EQ(boxes.Pending(), 0u);
        ASSERT_EQ(view->GetExecutor()->GetSize(), size);
        EXPECT_EQ(view->m_WideAddress, 1);
        const std::vector<COLORREF> shown = AddressPixels(*view);
        view->Relayout();
        EXPECT_EQ(shown, AddressPixels(*view));
    }
}
