// Printing the hex dump end to end on the test environment's PDF printer: the print dialog,
// the page limit, copies, and cancelling a job on its worker. The PDFs are read back after
// this program by check-pdf.sh (pdftotext runs on the Linux side): each test leaves, beside
// its PDF, an ".expect" file saying how many pages it must have and what text which page
// must show. Without a PDF printer the tests say so and skip.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "editor/options/print/PrintPreviewDialog.h"
#include "editor/options/print/Printer.h"
#include "editor/options/print/PrinterRestore.h"
#include "tests/editor/core/support/DumpModelTestModel.h"
#include "tests/editor/options/print/PrintTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Gives an offset as the dump's address column prints it, sixteen zero-padded upper-case digits:
// 32 becomes 0000000000000020. The expectations search the PDF's text for these strings.
std::wstring Address(int64_t offset)
{
    // Sixteen digits and the terminator take 17 of the 32 characters.
    wchar_t text[32];
    swprintf(text, 32, L"%016llX", static_cast<unsigned long long>(offset));
    return text;
}

// Prints in a TrueType face that Wine's PostScript driver embeds with its glyph names, so
// that the PDF's text can be read back: the Japanese face the programs print in is embedded
// without them.
class ReadablePrintPreview : public PrintPreviewDialog_CL
{
public:
    using PrintPreviewDialog_CL::PrintPreviewDialog_CL;
    const wchar_t* PrintFontFace() const override { return L"DejaVu Sans Mono"; }
};

// Page 1 waits on its drawing until the test lets it go, so that the cancel lands while
// that page is being printed.
class GatedPrintPreview : public ReadablePrintPreview
{
public:
    using ReadablePrintPreview::ReadablePrintPreview;
    // Draws the page first and waits afterwards, so page 1 is complete when the job is held, and
    // the cancel decides only whether page 2 follows. Other pages pass straight through. The wait
    // ends by itself after ten seconds, so a gate that is never opened delays the print but cannot
    // hang it.
    void DrawPage(int64_t page, IBinDumpRenderContext& context, const PrintRect_ST& body, bool preview) override
    {
        ReadablePrintPreview::DrawPage(page, context, body, preview);
        if (gate && page == 1)
            WaitForSingleObject(gate, 10000);
    }
    // Created and closed by the test; while it is null, page 1 does not wait.
    HANDLE gate = nullptr;
};

// Gives each test a restored printer at 600 dots per inch, its own settings and its own model. A
// test opens a document, measures, runs the print dialog and prints, then writes what the PDF must
// hold for the later check.
class PdfPrintTest : public WindowTest
{
protected:
    void SetUp() override
    {
        // Returning here does not skip anything: the test's body still runs. Each test therefore
        // has to begin with SKIP_WITHOUT_PDF_PRINTER, before it touches the printer that was not
        // restored.
        if (TestPdfPrinter().empty())
            return;
        SetTestTimeLimit(120);
        printer.SetOwner(owner.Window(), &settings.file);
        // A fatal failure in SetUp keeps the test's body from running, so no test prints on a
        // printer that was not restored or is not the PDF printer.
        ASSERT_EQ(RestorePrinterWithWatchdog(printer, owner.Window()), PrinterRestoreResult::RESTORED);
        ASSERT_EQ(printer.DeviceName(), TestPdfPrinter());
        // 600 dots per inch, as the user would choose in the printer's properties: the
        // dump's rows, 72 pixels to the em, are then narrower than an A4 page.
        ASSERT_TRUE(ChangeDevMode(printer, [](DEVMODEW& mode) {
            // A driver heeds only the DEVMODE members whose bits are set in dmFields, so the bits
            // go in together with the two resolutions.
            mode.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
            mode.dmPrintQuality = 600;
            mode.dmYResolution = 600;
        }));
    }

    // The print command as the main window runs it: measure, the print dialog (its OK
    // pressed), then the pages; adjust may change what the dialog returned, as a user would.
    void PrintFromDialog(PrintPreviewDialog_CL& dialog, const std::function<void()>& adjust = {})
    {
        // A fatal assertion leaves only this function, not the test that called it; the caller
        // goes on to its own checks.
        ASSERT_GT(dialog.MeasurePages(), 0);
        {
            // The handler is registered before the dialog opens because ShowPrintDialog returns
            // only once the dialog is closed. The driver's scope ends before Print, so it does not
            // act on what Print itself shows.
            DialogDriver driver;
            driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDOK)); });
            ASSERT_EQ(dialog.ShowPrintDialog(owner.Window()), static_cast<DWORD>(PD_RESULT_PRINT));
            EXPECT_EQ(driver.Done(), 1u);
        }
        // Runs between the dialog's return and the print, so its changes replace the flags and the
        // range that the dialog left. An empty function counts as false and leaves the dialog's
        // choice alone.
        if (adjust)
            adjust();
        dialog.Print(owner.Window());
    }

    // Members are destroyed in reverse order, so the printer goes before the settings and the
    // owner window it was given in SetUp.
    TestParentWindow owner;
    TestSettings settings;
    Printer_CL printer;
    TestModel model;
};
}

TEST_F(PdfPrintTest, PagesCarryHeaderAddressesAndFooterWithinTheRange)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    // Five full pages and 40 bytes more, which take three rows on page 6. The size is built from
    // the measured page, so the test holds whatever number of rows the paper takes.
    model.Open(perPage * 5 + 40);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    // Taken before the print starts: the job's file is recognised by not being in this set.
    const std::set<std::wstring> before = PdfFiles();
    PrintFromDialog(dialog, [&] {
        printer.PrintDialog().Flags |= PD_PAGENUMS;
        printer.PageRange() = {4, 6};
    });
    // Counts the whole document, not the three pages of the range.
    ASSERT_EQ(dialog.PageCount(), 6);
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    PdfExpectation expect(true);
    expect.Pages(3);
    for (int page = 1; page <= 3; ++page)
    {
        expect.PageShows(page, L"Address");
        expect.PageShows(page, L"0123456789ABCDEF");
        expect.PageShows(page, L"- " + std::to_wstring(page) + L" / 3 -");
        // Sheet 1 is the document's page 4, which starts after three full pages: perPage * (1 +
        // 2).
        expect.PageShows(page, Address(perPage * (page + 2)));
    }
    // The last page ends with the document's last row, which holds 40 - 32 = 8 bytes.
    expect.PageShows(3, Address(perPage * 5 + 32));
    // The 40 bytes fill rows at +0, +16 and +32; a row at +48 would lie past the end of the
    // document.
    expect.PageLacks(3, Address(perPage * 5 + 48));
    expect.PageLacks(1, Address(0));
    expect.Write(pdf, "range 4 to 6 of 6");
}

TEST_F(PdfPrintTest, CollatedCopiesRepeatTheRangeAndTheLimitCutsIt)
{
    SKIP_WITHOUT_PDF_PRINTER();
    // Stored before the print, with a value below the six pages the range asks for, so that the
    // question about the limit has to come.
    settings.file.WriteInt(4, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    // A size of exactly six pages counts as seven, the last with the header only, so a range up to
    // 7 is valid.
    model.Open(perPage * 6);

    MessageBoxRecorder boxes;
    // The answer is queued before printing, as the box comes up inside Print.
    boxes.Expect(IDOK);
    const std::set<std::wstring> before = PdfFiles();
    PrintFromDialog(dialog, [&] {
        printer.PrintDialog().Flags |= PD_PAGENUMS | PD_COLLATE;
        printer.PageRange() = {2, 7};
        printer.PrintDialog().nCopies = 2;
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, L"印刷枚数の確認");
    EXPECT_NE(boxes.Boxes()[0].text.find(L"印刷枚数が6枚"), std::wstring::npos);
    EXPECT_NE(boxes.Boxes()[0].text.find(L"4枚に補正"), std::wstring::npos);
    // The limit counts pages of the range, not sheets with copies: 2 to 5, twice.
    EXPECT_EQ(printer.PageRange().nFromPage, 2u);
    // The range is cut at its end and written back to the printer: 2 to 7 is six pages, and a
    // limit of four leaves 2 to 5.
    EXPECT_EQ(printer.PageRange().nToPage, 5u);
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    PdfExpectation expect(true);
    expect.Pages(8);
    for (int sheet = 0; sheet < 8; ++sheet)
    {
        // Collated copies start the range again after four sheets. Index 5 gives 5 % 4 = 1: sheet
        // 6 is the second page of the range, numbered 2 / 4, and starts at perPage * 2.
        const int inRange = sheet % 4;
        expect.PageShows(sheet + 1, L"- " + std::to_wstring(inRange + 1) + L" / 4 -");
        expect.PageShows(sheet + 1, Address(perPage * (inRange + 1)));
    }
    expect.Write(pdf, "collated copies of a limited range");
}

TEST_F(PdfPrintTest, AskingAboutTheLimitCanCancelAndAtTheLimitNothingIsAsked)
{
    SKIP_WITHOUT_PDF_PRINTER();
    settings.file.WriteInt(2, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    // Two exact pages count as three with the header page, one more than the limit of 2, so
    // printing everything raises the question.
    model.Open(PageBytes(dialog, model) * 2);
    {
        MessageBoxRecorder boxes;
        // The answers are used in order: Cancel for the question about the limit, then OK for the
        // notice that printing was cancelled.
        boxes.Expect(IDCANCEL);
        boxes.Expect(IDOK);
        PrintFromDialog(dialog);
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[1].text, L"印刷をキャンセルしました。");
        EXPECT_EQ(boxes.Boxes()[1].caption, L"お知らせ");
    }
    // Two pages of the range with a limit of 2: printed without a question.
    const std::set<std::wstring> before = PdfFiles();
    {
        // No answer is queued, since no box is expected here.
        MessageBoxRecorder boxes;
        PrintFromDialog(dialog, [&] {
            printer.PrintDialog().Flags |= PD_PAGENUMS;
            // The reversed range is swapped to 2 to 3. That is two pages, equal to the limit, and
            // only a count above the limit is asked about.
            printer.PageRange() = {3, 2};
        });
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";
    PdfExpectation expect(true);
    expect.Pages(2);
    expect.PageShows(1, L"- 1 / 2 -");
    expect.PageShows(2, L"- 2 / 2 -");
    expect.Write(pdf, "reversed range at the limit");
}

TEST_F(PdfPrintTest, CancellingTheProgressStopsAfterThePageAndEndsTheJob)
{
    SKIP_WITHOUT_PDF_PRINTER();
    // Well above the 31 pages, so that the question about the limit does not come between the test
    // and the progress dialog.
    settings.file.WriteInt(100, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    GatedPrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    // A manual-reset event, not yet set: once set it stays so, whether page 1 is already waiting
    // or reaches the gate later.
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    dialog.gate = gate;
    model.Open(PageBytes(dialog, model) * 30);

    MessageBoxRecorder boxes;
    // The only box expected is the notice after the cancel.
    boxes.Expect(IDOK);
    const std::set<std::wstring> before = PdfFiles();
    ASSERT_GT(dialog.MeasurePages(), 0);
    // This driver has to live through Print as well, because it answers two dialogs, the print
    // dialog and the progress. PrintFromDialog would end its driver too early.
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDOK)); });
    ASSERT_EQ(dialog.ShowPrintDialog(owner.Window()), static_cast<DWORD>(PD_RESULT_PRINT));
    std::wstring progressTitle;
    driver.OnNextDialog([&](DialogView& view) {
        progressTitle = view.Title();
        view.Click(view.ItemByText(L"キャンセル"));
        // Set only after the click on cancel. The other way round, page 1 could finish and page 2
        // start before the cancel arrives, and the PDF would have more than one page.
        SetEvent(gate);
    });
    dialog.Print(owner.Window());
    EXPECT_EQ(driver.Done(), 2u);
    EXPECT_EQ(progressTitle, L"印刷中");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"印刷をキャンセルしました。");
    // Closed only after Print has returned, since drawing page 1 waits on this handle.
    CloseHandle(gate);

    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "the pages sent before the cancel end as a job";
    PdfExpectation expect(true);
    expect.Pages(1);
    // The footer keeps the total of the whole range, 30 pages and the header page, although only
    // one sheet was sent.
    expect.PageShows(1, L"- 1 / 31 -");
    expect.Write(pdf, "cancelled during page 1 of 31");
}

TEST_F(PdfPrintTest, WithoutAStoredLimitPrintingStopsAtTheTwentyPagesTheSettingsPageShows)
{
    SKIP_WITHOUT_PDF_PRINTER();
    // The test is about the default, so a limit already stored in the settings would make it
    // meaningless.
    ASSERT_FALSE(settings.Has(PRINT_SECTION, PRINT_KEY_MAX_COUNT));
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    model.Open(perPage * 25 + 40);

    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    const std::set<std::wstring> before = PdfFiles();
    PrintFromDialog(dialog);
    ASSERT_EQ(dialog.PageCount(), 26);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, L"印刷枚数の確認");
    EXPECT_EQ(boxes.Boxes()[0].text, L"指定された設定では、印刷枚数が26枚になります。一度に印刷できる枚数は20枚までに制限されます。"
                                     L"印刷枚数を20枚に補正して印刷しますか。");
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    PdfExpectation expect(true);
    expect.Pages(20);
    expect.PageShows(1, L"- 1 / 20 -");
    expect.PageShows(20, L"- 20 / 20 -");
    // The twentieth page starts after nineteen full ones; the address of page 21 must not follow
    // it.
    expect.PageShows(20, Address(perPage * 19));
    expect.PageLacks(20, Address(perPage * 20));
    expect.Write(pdf, "the limit the settings page shows");
}

TEST_F(PdfPrintTest, TheSelectionIsOfferedOnlyWhereThereIsOneAndPrintsTheRowsThatHoldIt)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    model.Open(perPage * 3);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    ASSERT_EQ(dialog.MeasurePages(), 1);
    ASSERT_EQ(dialog.PageCount(), 4);
    // 選択した部分 is the print dialog's second radio button.
    auto offered = [&](DialogView& print) { return print.IsEnabled(print.Item(rad2)); };
    {
        DialogDriver driver(20000);
        // Starts with the opposite of what is expected, so the check also fails when the handler
        // never ran. The second driver below starts from false for the same reason.
        bool selectionOffered = true;
        driver.OnNextDialog([&](DialogView& print) {
            selectionOffered = offered(print);
            print.Click(print.Item(IDCANCEL));
        });
        EXPECT_EQ(dialog.ShowPrintDialog(owner.Window()), static_cast<DWORD>(PD_RESULT_CANCEL));
        EXPECT_EQ(driver.Done(), 1u);
        EXPECT_FALSE(selectionOffered) << "選択した部分 is offered without a selection";
    }

    struct Case
    {
        const char* what;
        int64_t start, length;
        int pages;
        int64_t firstRow, lastRow;
    };
    // In the first case the last byte is 0x25 + 64 - 1 = 0x64, so rows 0x20 to 0x60 print. In the
    // second it is 2 * perPage + 0x35: the rows from perPage + 0x30 to 2 * perPage + 0x30 are one
    // more than a page holds. Pages are filled from the selection's first row, not from the
    // document's page boundaries.
    const Case cases[] = {
        {"0x25 to 0x64 on page 1", 0x25, 64, 1, 0x20, 0x60},
        {"from page 2 into page 3, a row more than a page holds", perPage + 0x35, perPage + 1, 2, perPage + 0x30,
         2 * perPage + 0x30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The first call places the caret at the start, the second extends the selection to just
        // past its last byte.
        model.SetCaret(c.start, false);
        model.SetCaret(c.start + c.length, true);
        const std::set<std::wstring> before = PdfFiles();
        {
            DialogDriver driver(20000);
            bool selectionOffered = false;
            driver.OnNextDialog([&](DialogView& print) {
                selectionOffered = offered(print);
                print.Click(print.Item(rad2));
                print.Click(print.Item(IDOK));
            });
            ASSERT_EQ(dialog.ShowPrintDialog(owner.Window()), static_cast<DWORD>(PD_RESULT_PRINT));
            EXPECT_EQ(driver.Done(), 1u);
            EXPECT_TRUE(selectionOffered);
        }
        // Fatal, because without this flag the print would not be one of the selection, and the
        // PDF would say nothing about it.
        ASSERT_TRUE(printer.PrintDialog().Flags & PD_SELECTION) << "the dialog's choice of the selection was lost";
        dialog.Print(owner.Window());
        // The preview counts the whole document again.
        EXPECT_EQ(dialog.PageCount(), 4);
        const std::wstring pdf = WaitForNewPdf(before);
        ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

        PdfExpectation expect(true);
        expect.Pages(c.pages);
        expect.PageShows(1, L"- 1 / " + std::to_wstring(c.pages) + L" -");
        expect.PageShows(1, Address(c.firstRow));
        // The rows just before the first and just after the last must be absent, 0x10 and 0x70 in
        // the first case, so a row too many at either end is found.
        expect.PageLacks(1, Address(c.firstRow - 16));
        expect.PageShows(c.pages, Address(c.lastRow));
        expect.PageLacks(c.pages, Address(c.lastRow + 16));
        expect.Write(pdf, c.what);
    }
}

TEST_F(PdfPrintTest, PrintAndPageSetupDialogsRunOverTheOwnerAndKeepTheChoice)
{
    SKIP_WITHOUT_PDF_PRINTER();
    // No owner given: the printer's own owner is used, so the dialog shows (and is cancelled).
    {
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDCANCEL)); });
        EXPECT_EQ(printer.ShowPrintDialog(nullptr, 3, false), static_cast<DWORD>(PD_RESULT_CANCEL));
        EXPECT_EQ(driver.Done(), 1u);
        EXPECT_TRUE(printer.HasDevMode());
        // Both dialogs work on one DEVMODE handle, so paper chosen in one is seen in the other;
        // cancelling must not separate them.
        EXPECT_EQ(printer.PrintDialog().hDevMode, printer.PageSetup().hDevMode);
    }
    // Page setup confirmed: the margins are stored; cancelled: nothing changes.
    settings.file.DeleteKey(PRINTER_SECTION, PRINTER_KEY_MARGIN_LEFT);
    {
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDOK)); });
        EXPECT_TRUE(printer.ShowPageSetupDialog());
        EXPECT_EQ(driver.Done(), 1u);
    }
    // The key was deleted above, so the default of -1 would come back if confirming had stored
    // nothing.
    EXPECT_EQ(settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_MARGIN_LEFT, -1), printer.Margins().left);
    EXPECT_TRUE(printer.HasDevMode());
    EXPECT_EQ(settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_COUNT, 0), 1);
    {
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDCANCEL)); });
        EXPECT_FALSE(printer.ShowPageSetupDialog());
        EXPECT_EQ(driver.Done(), 1u);
        EXPECT_TRUE(printer.HasDevMode());
    }
}

TEST_F(PdfPrintTest, APageRangeTypedInThePrintDialogPrintsThosePages)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    model.Open(perPage * 5 + 40);
    ASSERT_EQ(dialog.MeasurePages(), 1);
    ASSERT_EQ(dialog.PageCount(), 6);
    const std::set<std::wstring> before = PdfFiles();
    {
        DialogDriver driver(20000);
        driver.OnNextDialog([](DialogView& print) { PrintPages(print, 2, 3); });
        ASSERT_EQ(dialog.ShowPrintDialog(owner.Window()), static_cast<DWORD>(PD_RESULT_PRINT));
        EXPECT_EQ(driver.Done(), 1u);
    }
    // Checked before Print, so that a choice lost in the dialog is told apart from a range printed
    // wrongly.
    EXPECT_TRUE(printer.PrintDialog().Flags & PD_PAGENUMS) << "the dialog's choice of pages was lost";
    dialog.Print(owner.Window());
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    PdfExpectation expect(true);
    expect.Pages(2);
    expect.PageShows(1, L"- 1 / 2 -");
    // The range starts at the document's page 2, whose first row lies one full page into the
    // document, while the footer counts from 1.
    expect.PageShows(1, Address(perPage));
    expect.PageLacks(1, Address(0));
    expect.PageShows(2, L"- 2 / 2 -");
    expect.PageShows(2, Address(perPage * 2));
    expect.PageLacks(2, Address(perPage * 3));
    expect.Write(pdf, "pages 2 to 3 typed in the print dialog");
}

TEST_F(PdfPrintTest, ARangeBeyondTheLastPageOfThePaperPrintsNothingAndSaysHowManyPagesThereAre)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    // Six pages, so a range of 7 to 9 starts past the last one and comes out empty once its end is
    // cut to 6.
    model.Open(PageBytes(dialog, model) * 5 + 40);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    // Has to exist before the print, whose log line is checked below.
    LogCapture log;
    const std::set<std::wstring> before = PdfFiles();
    PrintFromDialog(dialog, [&] {
        printer.PrintDialog().Flags |= PD_PAGENUMS;
        printer.PageRange() = {7, 9};
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"指定されたページはありません。この用紙では6ページまでです。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"お知らせ");
    EXPECT_TRUE(log.Contains(L"印刷するページがない( 7 - 9 / 6 )"));
    // Nothing is expected to appear, so the wait is given its own limit instead of the default
    // one.
    EXPECT_TRUE(WaitForNewPdf(before, 1500).empty()) << "a job was printed";
}

TEST_F(PdfPrintTest, ADocumentPrintedAfterTurningThePaperInThePrintDialogHoldsEveryByte)
{
    SKIP_WITHOUT_PDF_PRINTER();
    // Turned paper takes more pages than the four counted upright; a high limit keeps the range
    // from being cut.
    settings.file.WriteInt(100, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t portraitPage = PageBytes(dialog, model);
    const int64_t size = portraitPage * 3 + 40;
    model.Open(size);
    ASSERT_EQ(dialog.MeasurePages(), 1);
    ASSERT_EQ(dialog.PageCount(), 4);

    const std::set<std::wstring> before = PdfFiles();
    {
        DialogDriver driver(20000);
        // The handler needs the driver itself, because turning the paper opens a second dialog
        // from the print dialog; hence the two dialogs counted below.
        driver.OnNextDialog([&](DialogView& print) { TurnThePaperAndPrint(driver, print); });
        ASSERT_EQ(dialog.ShowPrintDialog(owner.Window()), static_cast<DWORD>(PD_RESULT_PRINT));
        EXPECT_EQ(driver.Done(), 2u);
    }
    ASSERT_EQ(Orientation(printer), DMORIENT_LANDSCAPE);
    dialog.Print(owner.Window());
    // Read after Print, since the four pages measured earlier belong to the upright paper.
    const int64_t pages = dialog.PageCount();
    const int64_t landscapePage = int64_t(dialog.RowsPerPage()) * 16;
    // Fewer rows fit on the turned page. This is what gives the test its point: a print that kept
    // the upright page count would leave out the end of the document.
    ASSERT_LT(landscapePage, portraitPage);
    ASSERT_EQ(pages, size / landscapePage + 1);
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    // Every page of the turned paper, from the first byte to the last row.
    PdfExpectation expect(true);
    expect.Pages(static_cast<int>(pages));
    for (int page = 1; page <= pages; ++page)
    {
        expect.PageShows(page, L"- " + std::to_wstring(page) + L" / " + std::to_wstring(pages) + L" -");
        expect.PageShows(page, Address(landscapePage * (page - 1)));
    }
    // Rounds the last byte's offset down to its row. The size ends 40 bytes into a page, so the
    // last byte is at +39 and 39 / 16 * 16 gives the row at +32.
    expect.PageShows(static_cast<int>(pages), Address((size - 1) / 16 * 16));
    expect.Write(pdf, "all pages after turning the paper");

    // The preview then counts the pages that were printed.
    EXPECT_EQ(dialog.MeasurePages(), 1);
    EXPECT_EQ(dialog.PageCount(), pages);
}

TEST_F(PdfPrintTest, At300DotsPerInchEveryRowHoldsItsSixteenBytesAndTheTextAndThePreviewCountIsPrinted)
{
    SKIP_WITHOUT_PDF_PRINTER();
    settings.file.WriteInt(100, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    // Only the values change here; SetUp has already set their bits in dmFields. It comes before
    // the page is measured, as the resolution decides the em and the rows.
    ASSERT_TRUE(ChangeDevMode(printer, [](DEVMODEW& mode) {
        mode.dmPrintQuality = 300;
        mode.dmYResolution = 300;
    }));
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    ASSERT_LT(dialog.PageLayout().em, 72.0f) << "A4 at 300 dpi is narrower than a row at 72 pixels to the em";

    // Two pages and a row of text whose every byte is printable.
    const std::string phrase = "Sixteen bytes ok";
    std::string bytes;
    // The phrase is exactly one row of 16 bytes and a page is a whole number of rows, so the loop
    // stops at perPage + 48: one full page and three rows on the second.
    while (int64_t(bytes.size()) < perPage + 48)
        bytes += phrase;
    ScratchFolder folder;
    ASSERT_EQ(model.OpenBytes(folder, bytes), S_OK);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    ASSERT_EQ(dialog.MeasurePages(), 1);
    const int64_t previewed = dialog.PageCount();
    ASSERT_EQ(previewed, 2);

    const std::set<std::wstring> before = PdfFiles();
    PrintFromDialog(dialog);
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    // The sixteen bytes of the phrase in hexadecimal, four blanks, and the phrase itself.
    // Searching for the row as one string finds a line cut at the page's edge, which would lack
    // its end.
    const std::wstring row = L"53 69 78 74 65 65 6E 20 62 79 74 65 73 20 6F 6B    " + std::wstring(phrase.begin(), phrase.end());
    PdfExpectation expect(true);
    expect.Pages(static_cast<int>(previewed));
    expect.PageShows(1, Address(0) + L"    " + row);
    // The last row of the first page, and below it the last of the three rows on page 2, so the
    // ends of both pages are checked.
    expect.PageShows(1, Address(perPage - 16) + L"    " + row);
    expect.PageShows(2, Address(perPage + 32) + L"    " + row);
    expect.Write(pdf, "whole rows at 300 dpi");
}
