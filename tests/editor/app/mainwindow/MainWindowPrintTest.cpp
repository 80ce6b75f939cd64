// The print commands of a real main window: printing the open document to the test
// environment's PDF printer through the print dialog (commands posted meanwhile wait for the
// print), page setup and the preview over the main window, and a printer whose restore hangs.
// The printed PDF is read back by the print tests' check-pdf.sh, from the ".expect" file
// written beside it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "editor/options/print/PrintPageLimit.h"
#include "editor/options/print/PrintPreviewDialog.h"
#include "editor/options/print/Printer.h"
#include "editor/options/print/PrinterRestore.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/editor/options/print/PrintTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"

namespace
{
const wchar_t NOT_CONNECTED[] =
    L"プリンターに接続できませんでした。\n保存されていたプリンター設定を破棄しました。再度お試しください。";
const wchar_t NO_ANSWER[] = L"プリンターに接続できませんでした。\nプリンターが応答しませんでした。";
const wchar_t NO_PRINTER[] = L"プリンターに接続できませんでした。\n使用できるプリンターがありません。";
const wchar_t NO_PRINTER_DROPPED[] =
    L"プリンターに接続できませんでした。\n使用できるプリンターがありません。保存されていたプリンター設定は破棄しました。";

class MainWindowPrint : public EditorWindow
{
protected:
    // A printer saved by an earlier print, so that forgetting it shows.
    void SaveAPrinter()
    {
        g_Inifile.WriteInt(1, PRINTER_SECTION, PRINTER_KEY_COUNT);
        g_Inifile.WriteInt(0, PRINTER_SECTION, PRINTER_KEY_LAST_INDEX);
    }
    int SavedPrinters() { return g_Inifile.GetInt(PRINTER_SECTION, PRINTER_KEY_COUNT, 0); }
    // Runs the command, which opens no dialog (the driver would end one and fail) and shows one
    // warning box, answered OK; the box's text.
    std::wstring OnlyWarning(int command)
    {
        DialogDriver driver;
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        window->OnCommand(command);
        const std::vector<RecordedMessageBox> shown = boxes.Boxes();
        if (shown.size() != 1)
        {
            ADD_FAILURE() << shown.size() << " message boxes, not one";
            return std::wstring();
        }
        EXPECT_EQ(L"Corvelnaut", shown[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONWARNING), shown[0].type);
        return shown[0].text;
    }
    bool HasMarginSetting() { return g_Inifile.GetString(PRINTER_SECTION, PRINTER_KEY_MARGIN_LEFT, L"") != L""; }
};
}

TEST_F(MainWindowPrint, PrintingTheOpenDocumentWritesItsPagesToThePrinter)
{
    SKIP_WITHOUT_PDF_PRINTER();
    SetTestTimeLimit(120);
    // Three rows: 0x00, 0x10 and 0x20.
    Open(MakeFile(L"print.bin", std::string(40, 'P')));
    const std::set<std::wstring> before = PdfFiles();
    {
        // The print dialog, then the job's progress dialog, which closes itself.
        DialogDriver driver(60000);
        driver.OnNextDialog([&](DialogView& view) {
            EXPECT_EQ(window->Window(), GetWindow(view.Window(), GW_OWNER));
            view.Click(view.Item(IDOK));
        });
        window->OnCommand(CMD_FILE_PRINT);
        EXPECT_EQ(1u, driver.Done());
    }
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";
    // The command gave the printer back, and the printer it used is remembered.
    EXPECT_FALSE(window->Printer().IsUsable());
    EXPECT_FALSE(window->Printer().HasDevMode());
    EXPECT_EQ(1, SavedPrinters());

    PdfExpectation expect;
    expect.Pages(1);
    expect.PageShows(1, L"0000000000000000");
    expect.PageShows(1, L"0000000000000020");
    expect.PageLacks(1, L"0000000000000030");
    expect.PageShows(1, L"- 1 / 1 -");
    expect.Write(pdf, "main window, 40 bytes");
}

TEST_F(MainWindowPrint, PrintingOnPaperTurnedInThePrintDialogPrintsEveryPage)
{
    SKIP_WITHOUT_PDF_PRINTER();
    SetTestTimeLimit(120);
    g_Inifile.WriteInt(100, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    Open(MakeFile(L"turned.bin", std::string(3000, 'T')));
    // The pages of this document on the printer's paper turned, counted as the preview counts.
    int64_t upright = 0;
    int64_t turned = 0;
    {
        Printer_CL printer;
        printer.SetOwner(window->Window(), &g_Inifile);
        ASSERT_EQ(RestorePrinterWithWatchdog(printer, window->Window()), PrinterRestoreResult::RESTORED);
        PrintPreviewDialog_CL pages(&printer, window->Window(), window->DumpView(), &g_Inifile);
        ASSERT_EQ(pages.MeasurePages(), 1);
        upright = pages.PageCount();
        ASSERT_TRUE(ChangeDevMode(printer, [](DEVMODEW& mode) {
            mode.dmFields |= DM_ORIENTATION;
            mode.dmOrientation = DMORIENT_LANDSCAPE;
        }));
        ASSERT_EQ(pages.MeasurePages(), 1);
        turned = pages.PageCount();
        ASSERT_GT(turned, upright);
    }
    const std::set<std::wstring> before = PdfFiles();
    {
        // The print dialog, the printer's properties in it, then the job's progress dialog,
        // which closes itself.
        DialogDriver driver(60000);
        driver.OnNextDialog([&](DialogView& print) { TurnThePaperAndPrint(driver, print); });
        window->OnCommand(CMD_FILE_PRINT);
        EXPECT_EQ(2u, driver.Done());
    }
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";
    PdfExpectation expect;
    expect.Pages(static_cast<int>(turned));
    expect.Write(pdf, "main window, turned paper");
}

TEST_F(MainWindowPrint, ThePrintDialogOffersTheSelectionOnlyWhereThereIsOneAndPrintsTheRowsThatHoldIt)
{
    SKIP_WITHOUT_PDF_PRINTER();
    SetTestTimeLimit(120);
    Open(MakeFile(L"selection.bin", std::string(5000, 'S')));
    // The rows a page holds, counted as the print counts them.
    int32_t rowsPerPage = 0;
    {
        Printer_CL printer;
        printer.SetOwner(window->Window(), &g_Inifile);
        ASSERT_EQ(RestorePrinterWithWatchdog(printer, window->Window()), PrinterRestoreResult::RESTORED);
        PrintPreviewDialog_CL pages(&printer, window->Window(), window->DumpView(), &g_Inifile);
        ASSERT_EQ(pages.MeasurePages(), 1);
        rowsPerPage = pages.RowsPerPage();
        ASSERT_GT(pages.PageCount(), 2);
    }
    // 選択した部分 is the print dialog's second radio button.
    {
        DialogDriver driver(60000);
        bool offered = true;
        driver.OnNextDialog([&](DialogView& print) {
            offered = print.IsEnabled(print.Item(rad2));
            print.Click(print.Item(IDCANCEL));
        });
        window->OnCommand(CMD_FILE_PRINT);
        EXPECT_EQ(1u, driver.Done());
        EXPECT_FALSE(offered) << "選択した部分 is offered without a selection";
    }
    // From 0x25 over as many bytes as a page holds: one row more than a page, so two pages.
    window->SelectRange(0x25, int64_t(rowsPerPage) * 16);
    const std::set<std::wstring> before = PdfFiles();
    {
        DialogDriver driver(60000);
        bool offered = false;
        driver.OnNextDialog([&](DialogView& print) {
            offered = print.IsEnabled(print.Item(rad2));
            print.Click(print.Item(rad2));
            print.Click(print.Item(IDOK));
        });
        window->OnCommand(CMD_FILE_PRINT);
        EXPECT_EQ(1u, driver.Done());
        EXPECT_TRUE(offered);
    }
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";
    PdfExpectation expect;
    expect.Pages(2);
    expect.Write(pdf, "main window, the rows of a selection");
}

TEST_F(MainWindowPrint, WithoutAPrinterTheMessageSaysSoAndMentionsDroppedSettingsOnlyWhereTheyWere)
{
    SetTestTimeLimit(60);
    struct Case
    {
        const char* what;
        bool saved;
        bool restoreDrops;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"nothing saved", false, false, NO_PRINTER},
        {"saved printers kept", true, false, NO_PRINTER},
        {"saved printers dropped", true, true, NO_PRINTER_DROPPED},
    };
    for (const Case& c : cases)
    {
        const bool drops = c.restoreDrops;
        window->SetPrinterRestore(5000, [drops](Printer_CL& restoring) {
            // As the restore does when none of the saved printers can be opened.
            if (drops)
                restoring.ClearSavedPrinters();
            return false;
        });
        for (int command : {CMD_FILE_PRINT, CMD_FILE_PRINT_SETUP, CMD_FILE_PRINT_PREVIEW})
        {
            SCOPED_TRACE(testing::Message() << c.what << ", command " << command);
            if (c.saved)
                SaveAPrinter();
            EXPECT_EQ(c.text, OnlyWarning(command));
            EXPECT_FALSE(window->Printer().IsUsable());
            EXPECT_EQ(c.saved && !c.restoreDrops ? 1 : 0, SavedPrinters());
        }
    }
}

TEST_F(MainWindowPrint, PageSetupAndPreviewRunOverTheMainWindowAndThePreviewsPageSetupOverThePreview)
{
    SKIP_WITHOUT_PDF_PRINTER();
    SetTestTimeLimit(120);
    Open(MakeFile(L"preview.bin", std::string(100, 'V')));
    ASSERT_FALSE(HasMarginSetting());
    HWND preview = nullptr;
    {
        DialogDriver driver(20000);
        driver.OnNextDialog([&](DialogView& view) {
            EXPECT_EQ(window->Window(), GetWindow(view.Window(), GW_OWNER));
            view.Click(view.Item(IDOK));
        });
        window->OnCommand(CMD_FILE_PRINT_SETUP);
        EXPECT_EQ(1u, driver.Done());
    }
    EXPECT_TRUE(HasMarginSetting()) << "the confirmed page setup was not stored";
    EXPECT_FALSE(window->Printer().IsUsable());
    {
        DialogDriver driver(20000);
        driver.OnNextDialog([&](DialogView& view) {
            EXPECT_EQ(L"印刷プレビュー", view.Title());
            EXPECT_EQ(window->Window(), GetWindow(view.Window(), GW_OWNER));
            // One page of seven rows, with the main toolbar's images on the preview's toolbar.
            EXPECT_NE(nullptr, view.ItemByText(L"/ 1"));
            HWND toolbar = view.ItemByClass(TOOLBARCLASSNAMEW);
            ASSERT_NE(nullptr, toolbar);
            EXPECT_EQ(reinterpret_cast<LRESULT>(window->Toolbar()->GetImageList()),
                      SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
            preview = view.Window();
            PostMessageW(preview, WM_COMMAND, CMD_PREVIEW_PAGE_SETUP, 0);
        });
        // The preview's own page setup is modal to the preview, which stays over the main
        // window: the main window takes no input until the preview has closed.
        driver.OnNextDialog([&](DialogView& setup) {
            EXPECT_EQ(preview, GetWindow(setup.Window(), GW_OWNER));
            EXPECT_FALSE(IsWindowEnabled(window->Window()));
            setup.Click(setup.Item(IDOK));
            PostMessageW(preview, WM_CLOSE, 0, 0);
        });
        window->OnCommand(CMD_FILE_PRINT_PREVIEW);
        EXPECT_EQ(2u, driver.Done());
    }
    EXPECT_FALSE(window->Printer().IsUsable());
}

TEST_F(MainWindowPrint, APrinterWhoseRestoreHangsIsGivenUpAndTheSavedListForgotten)
{
    SetTestTimeLimit(60);
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    window->SetPrinterRestore(300, [gate](Printer_CL&) {
        WaitForSingleObject(gate, 20000);
        return true;
    });
    for (int command : {CMD_FILE_PRINT, CMD_FILE_PRINT_SETUP, CMD_FILE_PRINT_PREVIEW, 0})
    {
        SCOPED_TRACE(command);
        // Last, the print command once more: no saved printers are left to drop.
        const bool saved = command != 0;
        if (saved)
            SaveAPrinter();
        EXPECT_EQ(std::wstring(saved ? NOT_CONNECTED : NO_ANSWER), OnlyWarning(saved ? command : CMD_FILE_PRINT));
        EXPECT_EQ(0, SavedPrinters());
        EXPECT_EQ(-1, g_Inifile.GetInt(PRINTER_SECTION, PRINTER_KEY_LAST_INDEX, 0));
        EXPECT_FALSE(window->Printer().IsUsable());
    }
    // The given-up restores end now; the event stays open for them.
    SetEvent(gate);
}

namespace
{
// Samples, on the user-interface thread inside the print's progress loop, what the document
// and the gate show while the print runs.
struct PrintWatch
{
    TestMainWindow* window = nullptr;
    int64_t smallest = INT64_MAX;
    int samples = 0;
    bool heldWhilePrinting = false;
};
PrintWatch* g_printWatch = nullptr;

void CALLBACK SamplePrint(HWND, UINT, UINT_PTR, DWORD)
{
    PrintWatch* watch = g_printWatch;
    if (!watch || !watch->window->DumpView()->IsWorkerRunning())
        return;
    // The print only reads the document: its size can be read beside it.
    watch->smallest = std::min(watch->smallest, watch->window->DumpView()->GetAction()->GetSize());
    ++watch->samples;
    if (watch->window->Gate().HasHeld())
        watch->heldWhilePrinting = true;
}
}

TEST_F(MainWindowPrint, CommandsPostedWhileItPrintsWaitForThePrintAndRunAfterIt)
{
    SKIP_WITHOUT_PDF_PRINTER();
    SetTestTimeLimit(180);
    // More pages than the limit: the question is answered OK and the limit's full pages print.
    constexpr int64_t BYTES = 0x40000;
    Open(MakeFile(L"printed.bin", std::string(BYTES, 'P')));
    const std::set<std::wstring> before = PdfFiles();
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    PrintWatch watch;
    watch.window = window.get();
    g_printWatch = &watch;
    UINT_PTR timer = 0;
    {
        DialogDriver driver(120000);
        driver.OnNextDialog([&](DialogView& print) { print.Click(print.Item(IDOK)); });
        // Select all and cut, as another program posts them while "印刷中" shows.
        driver.OnNextDialog([&](DialogView& progress) {
            EXPECT_EQ(L"印刷中", progress.Title());
            PostMessageW(window->Window(), WM_COMMAND, CMD_EDIT_SELECT_ALL, 0);
            PostMessageW(window->Window(), WM_COMMAND, CMD_EDIT_CUT, 0);
            timer = SetTimer(nullptr, 0, 20, &SamplePrint);
        });
        window->OnCommand(CMD_FILE_PRINT);
        EXPECT_EQ(2u, driver.Done());
    }
    KillTimer(nullptr, timer);
    g_printWatch = nullptr;
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"印刷枚数の確認", boxes.Boxes()[0].caption);
    EXPECT_GT(watch.samples, 0) << "the print was never seen running";
    EXPECT_EQ(BYTES, watch.smallest) << "the document changed during the print";
    EXPECT_TRUE(watch.heldWhilePrinting);
    // Then both ran: everything was cut.
    EXPECT_TRUE(PumpUntil([&] { return view->GetAction()->GetSize() == 0; }, 10000));

    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";
    PdfExpectation expect;
    expect.Pages(PRINT_MAX_COUNT_DEFAULT);
    expect.Write(pdf, "main window, commands during the print");
}
