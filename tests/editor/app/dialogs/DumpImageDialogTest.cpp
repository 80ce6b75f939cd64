// The dump image dialog driven under Xvfb: entries from the selection, the proposed file, the
// stored encoding, the refusals, the overwrite question, the parameters it hands to the
// executor and the file the executor writes from them.
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpSaveDumpImageDialog.h"
#include "editor/core/encoders/HexToString.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
class DumpImageDialog : public WindowTest
{
protected:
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
        return static_cast<int>(SendMessageW(dialog.EncodingCombo()->Window(), CB_GETCURSEL, 0, 0));
    }
};

const std::string SIXTEEN = "0123456789ABCDEF";
}

TEST_F(DumpImageDialog, EntriesComeFromTheSelection)
{
    DialogBench bench(SIXTEEN);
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
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    boxes.Expect(IDOK);
    HWND dialogWindow = nullptr;
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        dialogWindow = view.Window();
        view.Type(dialog.PathEdit()->Window(), L"");
        view.Click(dialog.StartButton()->Window());
        view.Type(dialog.PathEdit()->Window(), bench.settings.Folder().File(L"out.dmp").c_str());
        view.Type(dialog.StartEdit()->Window(), L"8");
        view.Type(dialog.EndEdit()->Window(), L"7");
        view.Click(dialog.StartButton()->Window());
        EXPECT_TRUE(IsWindowVisible(view.Window()));
    });
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(L"出力先パスを入力してくたざい。", boxes.Boxes()[0].text);
    EXPECT_EQ(L"開始アドレスもしくは終了アドレスが異常です。", boxes.Boxes()[1].text);
    for (const RecordedMessageBox& box : boxes.Boxes())
    {
        EXPECT_EQ(L"お知らせ", box.caption);
        EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), box.type & MB_ICONMASK);
        EXPECT_EQ(dialogWindow, box.owner);
    }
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
        for (const RecordedMessageBox& box : boxes.Boxes())
            EXPECT_EQ(bench.ViewWindow(), box.owner);
        EXPECT_EQ("old", ReadFileBytes(existing));
    }
    MessageBoxRecorder boxes;
    boxes.Expect(IDYES);
    Run(bench, [&](DialogView& view, BinDumpSaveDumpImageDialog_CL& dialog) {
        view.Type(dialog.PathEdit()->Window(), existing.c_str());
        SendMessageW(dialog.EncodingCombo()->Window(), CB_SETCURSEL, TEXT_ENCODING_ASCII, 0);
        view.Click(dialog.StartButton()->Window());
    });
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_NE(std::string::npos, ReadFileBytes(existing).find("0123456789ABCDEF\r\n"));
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
        view.Type(dialog.EndEdit()->Window(), L"ffff");
        SendMessageW(dialog.EncodingCombo()->Window(), CB_SETCURSEL, TEXT_ENCODING_EUC, 0);
        view.Click(dialog.StartButton()->Window());
    });
    EXPECT_EQ(target, bench.view.m_DumpImagePath);
    EXPECT_EQ(2, bench.view.m_DumpImageStart);
    EXPECT_EQ(16, bench.view.m_DumpImageEnd);
    EXPECT_EQ(TEXT_ENCODING_EUC, bench.view.m_DumpImageEncoder);
    EXPECT_EQ(L"EUC", g_Inifile.GetString(L"APP_INFO", L"dump_image_encode", L""));
    const std::string expected =
        " ADDRESS   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF \r\n" + std::string(78, '-') +
        "\r\n"
        " 00000000        32 33 34 35 36 37 38 39 41 42 43 44 45 46     23456789ABCDEF\r\n";
    EXPECT_EQ(expected, ReadFileBytes(target));
}

TEST_F(DumpImageDialog, AddressesAreReadInHexadecimalAndKeptInsideTheDocument)
{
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
        DeleteFileW(target.c_str());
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
    BinDumpSaveDumpImageDialog_CL dialog(bench.view, 1);
    std::vector<std::wstring> paths;
    DialogDriver driver;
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
        EXPECT_EQ(L"別の名前.dmp", chooser.Text(chooser.Item(FILE_NAME_BOX)));
        chooser.Command(IDCANCEL);
    });
    dialog.DoModal(0, 0, bench.ViewWindow());
    EXPECT_EQ(3u, driver.Done());
    EXPECT_EQ((std::vector<std::wstring>{folder + L"\\別の名前.dmp", folder + L"\\別の名前.dmp"}), paths);
}
