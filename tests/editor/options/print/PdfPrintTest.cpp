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
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
std::wstring Address(int64_t offset)
{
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
    void DrawPage(int64_t page, IBinDumpRenderContext& context, const PrintRect_ST& body, bool preview) override
    {
        ReadablePrintPreview::DrawPage(page, context, body, preview);
        if (gate && page == 1)
            WaitForSingleObject(gate, 10000);
    }
    HANDLE gate = nullptr;
};

class PdfPrintTest : public WindowTest
{
protected:
    void SetUp() override
    {
        if (TestPdfPrinter().empty())
            return;
        SetTestTimeLimit(120);
        printer.SetOwner(owner.Window(), &settings.file);
        ASSERT_TRUE(RestorePrinterWithWatchdog(printer, owner.Window()));
        ASSERT_EQ(printer.DeviceName(), TestPdfPrinter());
        // 600 dots per inch, as the user would choose in the printer's properties: the
        // dump's rows, 72 pixels to the em, are then narrower than an A4 page.
        ASSERT_TRUE(ChangeDevMode(printer, [](DEVMODEW& mode) {
            mode.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
            mode.dmPrintQuality = 600;
            mode.dmYResolution = 600;
        }));
    }

    // The print command as the main window runs it: measure, the print dialog (its OK
    // pressed), then the pages; adjust may change what the dialog returned, as a user would.
    void PrintFromDialog(PrintPreviewDialog_CL& dialog, const std::function<void()>& adjust = {})
    {
        ASSERT_GT(dialog.MeasurePages(), 0);
        {
            DialogDriver driver;
            driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDOK)); });
            ASSERT_EQ(printer.ShowPrintDialog(owner.Window(), dialog.PageCount()), static_cast<DWORD>(PD_RESULT_PRINT));
            EXPECT_EQ(driver.Done(), 1u);
        }
        if (adjust)
            adjust();
        dialog.Print(owner.Window());
    }

    // Bytes on one page, measured on a one-byte document (the rows do not depend on it).
    int64_t PageBytes(PrintPreviewDialog_CL& dialog)
    {
        model.Open(1);
        EXPECT_GT(dialog.MeasurePages(), 0);
        return int64_t(dialog.RowsPerPage()) * 16;
    }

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
    const int64_t perPage = PageBytes(dialog);
    model.Open(perPage * 5 + 40);
    model.SetTextEncoding(TEXT_ENCODING_ASCII);
    const std::set<std::wstring> before = PdfFiles();
    PrintFromDialog(dialog, [&] {
        printer.PrintDialog().Flags |= PD_PAGENUMS;
        printer.PageRange() = {4, 6};
    });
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
        expect.PageShows(page, Address(perPage * (page + 2)));
    }
    // The last page ends with the document's last row, which holds 40 - 32 = 8 bytes.
    expect.PageShows(3, Address(perPage * 5 + 32));
    expect.PageLacks(3, Address(perPage * 5 + 48));
    expect.PageLacks(1, Address(0));
    expect.Write(pdf, "range 4 to 6 of 6");
}

TEST_F(PdfPrintTest, CollatedCopiesRepeatTheRangeAndTheLimitCutsIt)
{
    SKIP_WITHOUT_PDF_PRINTER();
    settings.file.WriteInt(4, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    ReadablePrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog);
    model.Open(perPage * 6);

    MessageBoxRecorder boxes;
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
    EXPECT_EQ(printer.PageRange().nToPage, 5u);
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";

    PdfExpectation expect(true);
    expect.Pages(8);
    for (int sheet = 0; sheet < 8; ++sheet)
    {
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
    model.Open(PageBytes(dialog) * 2);
    {
        MessageBoxRecorder boxes;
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
        MessageBoxRecorder boxes;
        PrintFromDialog(dialog, [&] {
            printer.PrintDialog().Flags |= PD_PAGENUMS;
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
    settings.file.WriteInt(100, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    GatedPrintPreview dialog(&printer, owner.Window(), &model, &settings.file);
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    dialog.gate = gate;
    model.Open(PageBytes(dialog) * 30);

    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    const std::set<std::wstring> before = PdfFiles();
    ASSERT_GT(dialog.MeasurePages(), 0);
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDOK)); });
    ASSERT_EQ(printer.ShowPrintDialog(owner.Window(), dialog.PageCount()), static_cast<DWORD>(PD_RESULT_PRINT));
    std::wstring progressTitle;
    driver.OnNextDialog([&](DialogView& view) {
        progressTitle = view.Title();
        view.Click(view.ItemByText(L"キャンセル"));
        SetEvent(gate);
    });
    dialog.Print(owner.Window());
    EXPECT_EQ(driver.Done(), 2u);
    EXPECT_EQ(progressTitle, L"印刷中");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"印刷をキャンセルしました。");
    CloseHandle(gate);

    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "the pages sent before the cancel end as a job";
    PdfExpectation expect(true);
    expect.Pages(1);
    expect.PageShows(1, L"- 1 / 31 -");
    expect.Write(pdf, "cancelled during page 1 of 31");
}

TEST_F(PdfPrintTest, PrintAndPageSetupDialogsRunOverTheOwnerAndKeepTheChoice)
{
    SKIP_WITHOUT_PDF_PRINTER();
    // No owner given: the printer's own owner is used, so the dialog shows (and is cancelled).
    {
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDCANCEL)); });
        EXPECT_EQ(printer.ShowPrintDialog(nullptr, 3), static_cast<DWORD>(PD_RESULT_CANCEL));
        EXPECT_EQ(driver.Done(), 1u);
        EXPECT_TRUE(printer.HasDevMode());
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
