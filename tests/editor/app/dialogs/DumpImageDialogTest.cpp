// The dump image dialog driven under Xvfb: entries from the selection, the proposed file, the
// stored encoding, the refusals, the overwrite question, the parameters it hands to the
// executor and the file the executor writes from them.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpSaveDumpImageDialog.h"
#include "editor/core/encoders/HexToString.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"

namespace
{
class DumpImageDialog : public WindowTest
{
protected:
    // The dialog object lives in this call until the modal run has ended, so an action may use its
    // controls but must not keep references to them. The title check confirms that the driver has
    // caught this dialog and not some other window.
    static INT_PTR Run(DialogBench& bench,
                       const std::function<void(DialogView&, BinDumpSaveDumpImageDialog_CL&)>& action,
                       int untitledNumber = 1)
    {
        BinDumpSaveDumpImageDialog_CL dialog(bench.view, untitledNumber);
        return bench.Run(dialog, [&](DialogView& view) {
            EXPECT_EQ(L"ダンプイメージの保存", view.Title());
            action(view, dialog);
        });
    }
    static int Encoding(BinDumpSaveDumpImageDialog_CL& dialog)
    {
        // The list index is compared with the TEXT_ENCODING_ values directly, so the entries have
        // to stand in the order of those constants.
        return static_cast<int>(SendMessageW(dialog.EncodingCombo()->Window(), CB_GETCURSEL, 0, 0));
    }
};

const std::string SIXTEEN = "0123456789ABCDEF";
}

TEST_F(DumpImageDialog, EntriesComeFromTheSelection)
{
    DialogBench bench(SIXTEEN);
    // The selection is half open, but the dialog shows the last byte included: [4, 8) becomes 4 to
    // 7.
    bench.Select(4, 8);
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        EXPECT_TRUE(view.IsChecked(dialog.RangeRadio()->Window()));
        EXPECT_FALSE(view.IsChecked(dialog.WholeRadio()->Window()));
        EXPECT_EQ(L"4", view.Text(dialog.StartEdit()->Window()));
        EXPECT_EQ(L"7", view.Text(dialog.EndEdit()->Window()));
        EXPECT_EQ(L"開始アドレス( 0000000000000000 ～ 0000000000000007 )", view.Text(dialog.StartLabel()->Window()));
        EXPECT_EQ(L"終了アドレス( 0000000000000000 ～ 0000000000000007 )", view.Text(dialog.EndLabel()->Window()));
        EXPECT_EQ(bench.settings.Folder().File(L"doc.dmp"), view.Text(dialog.PathEdit()->Window()));
        EXPECT_EQ(GetFocus(), dialog.StartEdit()->Window());
    });
}

TEST_F(DumpImageDialog, WithoutSelectionTheWholeDocumentIsProposed)
{
    DialogBench bench(SIXTEEN);
    // With no file name there is no folder to take over, so the desktop is proposed and the name
    // is built from the number passed to Run, here 7.
    bench.Executor().SetFileName(L"");
    Run(
        bench,
        [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
            EXPECT_TRUE(view.IsChecked(dialog.WholeRadio()->Window()));
            EXPECT_EQ(L"0", view.Text(dialog.StartEdit()->Window()));
            EXPECT_EQ(L"F", view.Text(dialog.EndEdit()->Window()));
            wchar_t desktop[MAX_PATH] = L"";
            SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, SHGFP_TYPE_CURRENT, desktop);
            EXPECT_EQ(std::wstring(desktop) + L"\\無題(7).dmp", view.Text(dialog.PathEdit()->Window()));
            view.Click(dialog.CancelButton()->Window());
        },
        7);
}

TEST_F(DumpImageDialog, EncodingListShowsTheStoredEncoding)
{
    struct Case
    {
        const wchar_t* stored;  // null: nothing stored
        int selected;
    } cases[] = {{nullptr, TEXT_ENCODING_UTF16LE}, {L"utf8", TEXT_ENCODING_UTF8}, {L"KOI8", TEXT_ENCODING_ASCII}};
    DialogBench bench(SIXTEEN);
    // The case with nothing stored must come first: the iterations share one settings file, and a
    // stored name stays there for the next. KOI8 selects ASCII, which is not the entry used when
    // nothing is stored.
    for (const Case& c : cases)
    {
        if (c.stored)
            g_Inifile.WriteString(L"APP_INFO", L"dump_image_encode", c.stored);
        Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
            EXPECT_EQ(c.selected, Encoding(dialog)) << (c.stored ? Utf8(c.stored) : "none");
            EXPECT_EQ(12, SendMessageW(dialog.EncodingCombo()->Window(), CB_GETCOUNT, 0, 0));
        });
    }
}

TEST_F(DumpImageDialog, WrongEntriesAreRefusedAndTheDialogStays)
{
    DialogBench bench(SIXTEEN);
    // The answers are queued before the dialog runs, since each box is modal and opens inside a
    // click.
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    boxes.Expect(IDOK);
    HWND dialogWindow = nullptr;
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        dialogWindow = view.Window();
        view.Type(dialog.PathEdit()->Window(), L"");
        view.Click(dialog.StartButton()->Window());
        view.Type(dialog.PathEdit()->Window(), bench.settings.Folder().File(L"out.dmp").c_str());
        // 8 to 7 with the end included is an empty range, as the exclusive end 7 + 1 equals the
        // start.
        view.Type(dialog.StartEdit()->Window(), L"8");
        view.Type(dialog.EndEdit()->Window(), L"7");
        view.Click(dialog.StartButton()->Window());
        EXPECT_TRUE(IsWindowVisible(view.Window()));
    });
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(L"出力先パスを入力してください。", boxes.Boxes()[0].text);
    EXPECT_EQ(L"開始アドレスもしくは終了アドレスが異常です。", boxes.Boxes()[1].text);
    for (const RecordedMessageBox& box : boxes.Boxes())
    {
        EXPECT_EQ(L"お知らせ", box.caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), box.type & MB_ICONMASK);
        EXPECT_EQ(dialogWindow, box.owner);
    }
    // The default handed in is also the expected text, so this holds when nothing was stored: a
    // refused start leaves no other encoding behind.
    EXPECT_EQ(L"UTF16(LE)", g_Inifile.GetString(L"APP_INFO", L"dump_image_encode", L"UTF16(LE)"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(bench.settings.Folder().File(L"out.dmp").c_str()));
}

TEST_F(DumpImageDialog, AnExistingFileIsOverwrittenOnlyOnYes)
{
    DialogBench bench(SIXTEEN);
    const std::wstring existing = bench.settings.Folder().File(L"old.dmp");
    ASSERT_TRUE(WriteFileBytes(existing, "old"));
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDNO);
        boxes.Expect(IDOK);
        Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
            view.Type(dialog.PathEdit()->Window(), existing.c_str());
            view.Click(dialog.StartButton()->Window());
            EXPECT_TRUE(IsWindowVisible(view.Window()));
            EXPECT_EQ(existing, view.Text(dialog.PathEdit()->Window()));
        });
        ASSERT_EQ(2u, boxes.Boxes().size());
        EXPECT_EQ(L"「" + existing + L"」は既に存在しますが、上書きで保存しますか？", boxes.Boxes()[0].text);
        EXPECT_EQ(L"ユーザー確認", boxes.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL), boxes.Boxes()[0].type & MB_TYPEMASK);
        EXPECT_EQ(L"キャンセルしました。", boxes.Boxes()[1].text);
        EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), boxes.Boxes()[1].type & MB_ICONMASK);
        // Both boxes belong to the view window, unlike the refusals of wrong entries, which the
        // dialog owns.
        for (const RecordedMessageBox& box : boxes.Boxes())
            EXPECT_EQ(bench.ViewWindow(), box.owner);
        EXPECT_EQ("old", ReadFileBytes(existing));
    }
    MessageBoxRecorder boxes;
    boxes.Expect(IDYES);
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        view.Type(dialog.PathEdit()->Window(), existing.c_str());
        // ASCII makes the file searchable as plain text below; in UTF-16 each of these characters
        // would take two bytes.
        SendMessageW(dialog.EncodingCombo()->Window(), CB_SETCURSEL, TEXT_ENCODING_ASCII, 0);
        view.Click(dialog.StartButton()->Window());
    });
    EXPECT_EQ(1u, boxes.Boxes().size());
    // The line end matters: the heading row, spelled out in StartWritesTheEditedRange, has a space
    // after its 0123456789ABCDEF, so it is the data row that matches.
    EXPECT_NE(std::string::npos, ReadFileBytes(existing).find("0123456789ABCDEF\r\n"));
}

namespace
{
// The bytes a file holds now; -1 when there is none.
int64_t FileBytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // Widened before the shift, because a 32-bit DWORD cannot be shifted by 32; high 1 and low 5
    // give 0x100000005.
    return int64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// Presses the cancel button of the dump image's progress dialog once the image has begun to
// reach the disk (its temporary file, or the target itself): a thread timer, run by the
// progress dialog's modal loop.
class CancelHalfWay
{
public:
    // The timer callback gets no user pointer, so the object is reached through s_self and there
    // can be just one at a time. The target's size is taken now, before the image starts, as the
    // mark to compare with. The timer has no window, so its ticks come through whichever message
    // loop this thread runs.
    CancelHalfWay(const std::wstring& folder, const std::wstring& target, HWND imageDialog)
        : m_folder(folder), m_target(target), m_targetBytes(FileBytes(target)), m_imageDialog(imageDialog)
    {
        s_self = this;
        m_timer = SetTimer(nullptr, 0, 20, &CancelHalfWay::Tick);
    }
    ~CancelHalfWay()
    {
        KillTimer(nullptr, m_timer);
        s_self = nullptr;
    }
    // The bytes written when the button was pressed; 0 while not pressed.
    int64_t pressedAt = 0;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_self && !s_self->pressedAt)
            s_self->Look();
    }
    // Among this thread's top-level windows, picks a standard dialog (class #32770) other than the
    // image dialog. The enumeration runs to its end, so the last match is kept.
    static BOOL CALLBACK FindProgress(HWND window, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CancelHalfWay*>(lParam);
        if (window != self->m_imageDialog && ClassNameOf(window) == L"#32770")
            self->m_progress = window;
        return TRUE;
    }
    // Each tick checks anew whether output has begun and then whether the progress dialog is
    // there; if either is missing it returns, and the next tick tries again.
    void Look()
    {
        const std::vector<std::wstring> temporary = FilesIn(m_folder, L"Corvelnaut-*");
        // Exactly one temporary file counts. An empty one gives 0 and one that has just vanished
        // gives -1, and both mean waiting for another tick.
        int64_t written = temporary.size() == 1 ? FileBytes(m_folder + L"\\" + temporary[0]) : 0;
        const int64_t target = FileBytes(m_target);
        // A target whose size has changed counts as begun even without a temporary file: if it
        // goes from 36 to 4096 bytes, written becomes max(0, 1) = 1. A target that is missing at
        // this moment does not count.
        if (target >= 0 && target != m_targetBytes)
            written = std::max<int64_t>(written, 1);
        if (written <= 0)
            return;
        // Cleared so that a window found by an earlier tick is not used again.
        m_progress = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &CancelHalfWay::FindProgress, reinterpret_cast<LPARAM>(this));
        HWND cancel = m_progress ? FindWindowExW(m_progress, nullptr, L"Button", L"キャンセル") : nullptr;
        if (!cancel)
            return;
        // Set before the click is sent: should the click run a message loop, ticks arriving in it
        // find pressedAt set and do nothing.
        pressedAt = written;
        SendMessageW(cancel, BM_CLICK, 0, 0);
    }

    static CancelHalfWay* s_self;
    std::wstring m_folder;
    std::wstring m_target;
    int64_t m_targetBytes;
    HWND m_imageDialog;
    HWND m_progress = nullptr;
    UINT_PTR m_timer = 0;
};
CancelHalfWay* CancelHalfWay::s_self = nullptr;
}

// A dump image cancelled half way over an existing file, as the user does it: agreed to
// overwrite, then the progress dialog's cancel button. The old file stays byte for byte, no
// temporary file is left, and the message says that the file was left unchanged.
TEST_F(DumpImageDialog, ACancelHalfWayLeavesTheExistingFileUnchanged)
{
    SetTestTimeLimit(120);
    // 64 MiB: far more rows than are written before the cancel takes effect.
    std::string bytes(size_t(64) << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 9));
    DialogBench bench(bytes);
    bytes.clear();
    const std::wstring folder = bench.settings.Folder().Path();
    const std::wstring existing = bench.settings.Folder().File(L"old.dmp");
    const std::string old = "an older dump image the user keeps\r\n";
    ASSERT_TRUE(WriteFileBytes(existing, old));

    MessageBoxRecorder boxes;
    boxes.Expect(IDYES);  // overwrite the existing file
    boxes.Expect(IDOK);
    std::unique_ptr<CancelHalfWay> canceller;
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        view.Type(dialog.PathEdit()->Window(), existing.c_str());
        // Created after the path is typed and before Start is clicked: the image dialog's window
        // is known by then, and the timer has to be running when the click enters the progress
        // dialog's modal loop.
        canceller.reset(new CancelHalfWay(folder, existing, view.Window()));
        view.Click(dialog.StartButton()->Window());
    });
    ASSERT_TRUE(canceller);
    EXPECT_GT(canceller->pressedAt, 0) << "the cancel button was never pressed";
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(L"キャンセルしました。\r\n出力先の既存のファイルは変更されていません。", boxes.Boxes()[1].text);
    EXPECT_EQ(L"お知らせ", boxes.Boxes()[1].caption);
    EXPECT_TRUE(ReadFileBytes(existing) == old) << "the existing file changed";
    EXPECT_EQ(std::vector<std::wstring>{}, FilesIn(folder, L"Corvelnaut-*")) << "a temporary file was left";
}

TEST_F(DumpImageDialog, StartWritesTheEditedRange)
{
    DialogBench bench(SIXTEEN);
    bench.Select(2, 6);
    const std::wstring target = bench.settings.Folder().File(L"out.dmp");
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        // The radio buttons only tell where the entries came from.
        view.Click(dialog.WholeRadio()->Window());
        view.Type(dialog.PathEdit()->Window(), target.c_str());
        // The start is not typed over and stays at 2 from the selection. ffff lies past the 16
        // bytes and is cut back to the document's end, which is kept as the exclusive end 16.
        view.Type(dialog.EndEdit()->Window(), L"ffff");
        SendMessageW(dialog.EncodingCombo()->Window(), CB_SETCURSEL, TEXT_ENCODING_EUC, 0);
        view.Click(dialog.StartButton()->Window());
    });
    EXPECT_EQ(target, bench.view.m_DumpImagePath);
    EXPECT_EQ(2, bench.view.m_DumpImageStart);
    EXPECT_EQ(16, bench.view.m_DumpImageEnd);
    EXPECT_EQ(TEXT_ENCODING_EUC, bench.view.m_DumpImageEncoder);
    EXPECT_EQ(L"EUC", g_Inifile.GetString(L"APP_INFO", L"dump_image_encode", L""));
    // The row still begins at address 0: bytes 0 and 1 are outside the range and leave two blank
    // cells of three characters each in the hexadecimal part and two blanks in the text part. The
    // line of 78 dashes is as wide as the heading.
    const std::string expected =
        " ADDRESS   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF \r\n" + std::string(78, '-') +
        "\r\n"
        " 00000000        32 33 34 35 36 37 38 39 41 42 43 44 45 46     23456789ABCDEF\r\n";
    EXPECT_EQ(expected, ReadFileBytes(target));
}

TEST_F(DumpImageDialog, AddressesAreReadInHexadecimalAndKeptInsideTheDocument)
{
    // Ends are typed inclusive and kept exclusive. -10 is -16 and rises to 0, while end 3 becomes
    // 4. 7FFFFFFFFFFFFFFF is the largest int64_t and still has to give 16, though adding 1 to it
    // would overflow. An end of -1 becomes 0, and a start of 10 is 16, the document's size; both
    // leave nothing to write.
    struct Case
    {
        const wchar_t* start;
        const wchar_t* end;
        bool written;
        int64_t first;
        int64_t endExclusive;
    } cases[] = {
        {L"-10", L"3", true, 0, 4},
        {L"0", L"7FFFFFFFFFFFFFFF", true, 0, 16},
        {L"0", L"FFFFFFFFFFFFFFFF", false, 0, 0},  // reads as -1: nothing left
        {L"10", L"20", false, 0, 0},
    };
    DialogBench bench(SIXTEEN);
    const std::wstring target = bench.settings.Folder().File(L"range.dmp");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.start) + ".." + Utf8(c.end));
        // A file left by the case before would bring up the overwrite question, and would hide
        // that this case wrote nothing.
        DeleteFileW(target.c_str());
        // -1 is not among the expected results, so values left by the case before cannot pass for
        // this one's.
        bench.view.m_DumpImageStart = bench.view.m_DumpImageEnd = -1;
        MessageBoxRecorder boxes;
        if (!c.written)
            boxes.Expect(IDOK);
        Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
            view.Type(dialog.PathEdit()->Window(), target.c_str());
            view.Type(dialog.StartEdit()->Window(), c.start);
            view.Type(dialog.EndEdit()->Window(), c.end);
            view.Click(dialog.StartButton()->Window());
        });
        if (c.written)
        {
            EXPECT_EQ(c.first, bench.view.m_DumpImageStart);
            EXPECT_EQ(c.endExclusive, bench.view.m_DumpImageEnd);
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(target.c_str()));
        }
        else
        {
            ASSERT_EQ(1u, boxes.Boxes().size());
            EXPECT_EQ(L"開始アドレスもしくは終了アドレスが異常です。", boxes.Boxes()[0].text);
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(target.c_str()));
        }
    }
}

TEST_F(DumpImageDialog, BrowseChoosesTheOutputFile)
{
    DialogBench bench(SIXTEEN);
    const std::wstring folder = bench.settings.Folder().Path();
    const int FILE_NAME_BOX = 0x47C;  // of the system's Explorer-style file dialogs
    // Run drives a single dialog, so it is not used here: two choosers open while the first dialog
    // is still up.
    BinDumpSaveDumpImageDialog_CL dialog(bench.view, 1);
    std::vector<std::wstring> paths;
    DialogDriver driver;
    // Each click on Browse returns only after its chooser has closed, so the second and third
    // actions run inside this one, and the path read after each click is that chooser's outcome.
    driver.OnNextDialog([&](DialogView& view) {
        view.Click(dialog.BrowseButton()->Window());  // chosen
        paths.push_back(view.Text(dialog.PathEdit()->Window()));
        view.Click(dialog.BrowseButton()->Window());  // cancelled
        paths.push_back(view.Text(dialog.PathEdit()->Window()));
        view.Close();
    });
    driver.OnNextDialog([&](DialogView& chooser) {
        EXPECT_EQ(L"ダンプイメージの出力ファイルを選択してください。", chooser.Title());
        EXPECT_EQ(L"doc.dmp", chooser.Text(chooser.Item(FILE_NAME_BOX)));
        wchar_t shown[MAX_PATH] = L"";
        SendMessageW(chooser.Window(), CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(shown));
        EXPECT_EQ(folder, shown);
        chooser.Type(chooser.Item(FILE_NAME_BOX), L"別の名前");
        chooser.Command(IDOK);
    });
    driver.OnNextDialog([&](DialogView& chooser) {
        // The second chooser starts from the name chosen before, which by now has its extension,
        // and cancelling it leaves the path alone.
        EXPECT_EQ(L"別の名前.dmp", chooser.Text(chooser.Item(FILE_NAME_BOX)));
        chooser.Command(IDCANCEL);
    });
    dialog.DoModal(0, 0, bench.ViewWindow());
    EXPECT_EQ(3u, driver.Done());
    // The extra brackets keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ((std::vector<std::wstring>{folder + L"\\別の名前.dmp", folder + L"\\別の名前.dmp"}), paths);
}
