// The print preview dialog on the test environment's PDF printer: it opens at its size with
// the page count, moves between pages by buttons, wheel and typed numbers without leaving
// 1 .. page count, and renders each page into its page image (frame, rows, no footer), the
// rows where they belong and nothing below the last one. Without a usable printer it says
// so and closes.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/options/print/PrintPreviewDialog.h"
#include "editor/options/print/Printer.h"
#include "editor/options/print/PrinterRestore.h"
#include "tests/editor/core/support/DumpModelTestModel.h"
#include "tests/editor/options/print/PrintTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RepaintCheck.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Whether any pixel of the rectangle (clipped to the image) is darker than light grey.
bool HasInk(Gdiplus::Bitmap& image, int x, int y, int width, int height)
{
    // The far edges are taken before x and y are clamped, so a rectangle that starts outside keeps
    // its true end: x = -5 with width 10 gives right = 5 and then x = 0, five columns and not ten.
    const int right = std::min<int>(x + width, image.GetWidth());
    const int bottom = std::min<int>(y + height, image.GetHeight());
    x = std::max(0, x);
    y = std::max(0, y);
    // A rectangle that lies wholly outside the image, or has no size, counts as having no ink.
    if (right <= x || bottom <= y)
        return false;
    Gdiplus::Rect area(x, y, right - x, bottom - y);
    Gdiplus::BitmapData data;
    // Asking for 32bppRGB has GDI+ hand out four bytes a pixel whatever the bitmap's own format.
    // Scan0 is the corner of the locked area, so row and column below count from there and not
    // from the image's corner.
    if (image.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok)
        return false;
    bool ink = false;
    // The inner break leaves one row only; the test of ink here ends the outer loop. Both ways
    // lead to UnlockBits, which has to follow a successful LockBits before the bitmap is used
    // again.
    for (UINT row = 0; row < data.Height && !ink; ++row)
    {
        const auto* pixels = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) + row * data.Stride);
        for (UINT column = 0; column < data.Width; ++column)
        {
            const uint32_t p = pixels[column];
            // One channel below 0xC0 is enough, so colours count as well: pure red (FF0000) is ink
            // through its green and blue, while C0C0C0 itself is not.
            if (((p >> 16) & 0xFF) < 0xC0 || ((p >> 8) & 0xFF) < 0xC0 || (p & 0xFF) < 0xC0)
            {
                ink = true;
                break;
            }
        }
    }
    image.UnlockBits(&data);
    return ink;
}

class PreviewDialogTest : public WindowTest
{
protected:
    std::wstring EditText(PrintPreviewDialog_CL& dialog) { return WindowText(dialog.PageEditWindow()); }
    // The test environment's PDF printer made current, as a print command restores it.
    bool RestorePdfPrinter()
    {
        SetTestTimeLimit(120);
        printer.SetOwner(owner.Window(), &settings.file);
        // Results other than RESTORED give false, and the tests then stop at their ASSERT_TRUE
        // before a dialog is built.
        return RestorePrinterWithWatchdog(printer, owner.Window()) == PrinterRestoreResult::RESTORED;
    }

    // Members are destroyed in reverse order, so the printer goes before the settings file and the
    // window that SetOwner gave it.
    TestParentWindow owner;
    TestSettings settings;
    Printer_CL printer;
    TestModel model;
};
}

TEST_F(PreviewDialogTest, WithoutAUsablePrinterItSaysSoAndCloses)
{
    // The printer gets its owner and settings but is neither restored nor marked usable, so this
    // test runs without the PDF printer too.
    printer.SetOwner(owner.Window(), &settings.file);
    PrintPreviewDialog_CL dialog(&printer, owner.Window(), &model, &settings.file);
    LogCapture log;
    MessageBoxRecorder boxes;
    // The answer is arranged before DoModal, which does not return until the message box has been
    // answered.
    boxes.Expect(IDOK);
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"プリンターが使用できない状態でした。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"お知らせ");
    const std::vector<std::wstring> messages = log.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), L"プリンターが使用できない状態だった。"), messages.end());
}

TEST_F(PreviewDialogTest, PagesStayWithinTheCountAndRenderWithoutFooter)
{
    // GTEST_SKIP returns from the function it stands in, so the macro belongs in the test body
    // itself, ahead of the first use of the printer.
    SKIP_WITHOUT_PDF_PRINTER();
    ASSERT_TRUE(RestorePdfPrinter());
    PrintPreviewDialog_CL dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t perPage = PageBytes(dialog, model);
    ASSERT_GT(perPage, 0);
    // PageBytes left a one-byte document open, which this replaces. Exactly 25 full pages are
    // counted as 26: a document that ends on a page boundary gets one more page, checked at the
    // end of the callback.
    model.Open(perPage * 25);

    DialogDriver driver(20000);
    // The callback is registered first because DoModal blocks; it runs while the dialog is open
    // and must close it for DoModal to return.
    driver.OnNextDialog([&](DialogView& view) {
        EXPECT_EQ(view.Title(), L"印刷プレビュー");
        RECT frame;
        GetWindowRect(view.Window(), &frame);
        EXPECT_EQ(frame.right - frame.left, PrintPreviewDialog_CL::DIALOG_WIDTH);
        EXPECT_EQ(frame.bottom - frame.top, PrintPreviewDialog_CL::DIALOG_HEIGHT);
        EXPECT_TRUE(StyleOf(view.Window()) & WS_THICKFRAME);
        ASSERT_EQ(dialog.PageCount(), 26);
        EXPECT_EQ(dialog.PreviewPage(), 1);
        EXPECT_EQ(EditText(dialog), L"1");
        EXPECT_NE(view.ItemByText(L"/ 26"), nullptr);
        EXPECT_EQ(SendMessageW(dialog.ToolBarWindow(), TB_BUTTONCOUNT, 0, 0), 2);

        // The page image is the whole sheet in printer pixels.
        Gdiplus::Bitmap* image = dialog.PageImage();
        // The pointer is kept for the whole callback. rowHasInk and the later checks read it again
        // after page moves, so they rely on the dialog drawing each page into this same bitmap
        // while the paper stays the same.
        ASSERT_NE(image, nullptr);
        const PrintPageGeometry_ST& page = dialog.Geometry();
        EXPECT_EQ(static_cast<float>(image->GetWidth()), page.page.width);
        EXPECT_EQ(static_cast<float>(image->GetHeight()), page.page.height);
        const PrintRect_ST& body = page.body;
        const int lineHeight = dialog.LineHeight();
        // The rows start one header line and 20 pixels below the top of the body. With body.y 200
        // and a line height of 50 that is 270, so the band tested for row 0 covers y 272 to 317
        // and row 1 starts at 322.
        const int firstRowY = static_cast<int>(body.y) + lineHeight + 20;
        // Four pixels are left out on either side so that the body's frame is not taken for text.
        const int rowBandX = static_cast<int>(body.x) + 4;
        const int rowBandWidth = static_cast<int>(body.width) - 8;
        auto rowHasInk = [&](int row) {
            return HasInk(*image, rowBandX, firstRowY + row * lineHeight + 2, rowBandWidth, lineHeight - 4);
        };
        // The frame of the body, the header, the rows, and nothing in the footer band.
        EXPECT_TRUE(HasInk(*image, static_cast<int>(body.x) - 1, static_cast<int>(body.y + body.height / 2), 3, 1));
        // The left margin is tested over the full height of the sheet and ends three pixels short
        // of the body, clear of the frame line.
        EXPECT_FALSE(HasInk(*image, 0, 0, static_cast<int>(body.x) - 3, image->GetHeight()));
        EXPECT_TRUE(HasInk(*image, rowBandX, static_cast<int>(body.y) + 2, rowBandWidth, lineHeight - 4));
        EXPECT_TRUE(rowHasInk(0));
        EXPECT_TRUE(rowHasInk(dialog.RowsPerPage() - 1));
        const int footerTop = static_cast<int>(body.y + body.height) + 3;
        EXPECT_FALSE(HasInk(*image, 0, footerTop, image->GetWidth(), image->GetHeight() - footerTop))
            << "the preview shows no footer";

        struct Step
        {
            const char* what;
            UINT command;
            int64_t page;
        };
        // Each step starts from the page the one before it reached, so the order matters: 1, 1, 2,
        // 12, 22, then 32 cut to 26, 26, 16, 15. The wheel checks below go on from 15.
        const Step steps[] = {
            {"back at the first page", CMD_PREVIEW_PAGE_BACK, 1},
            {"ten back at the first page", CMD_PREVIEW_TEN_BACK, 1},
            {"forward", CMD_PREVIEW_PAGE_FORWARD, 2},
            {"ten forward", CMD_PREVIEW_TEN_FORWARD, 12},
            {"ten forward", CMD_PREVIEW_TEN_FORWARD, 22},
            {"ten forward stops at the count", CMD_PREVIEW_TEN_FORWARD, 26},
            {"forward at the last page", CMD_PREVIEW_PAGE_FORWARD, 26},
            {"ten back", CMD_PREVIEW_TEN_BACK, 16},
            {"back", CMD_PREVIEW_PAGE_BACK, 15},
        };
        for (const Step& step : steps)
        {
            view.Command(step.command);
            EXPECT_EQ(dialog.PreviewPage(), step.page) << step.what;
            EXPECT_EQ(EditText(dialog), std::to_wstring(step.page)) << step.what;
        }
        // The turn is a signed number in the high word of wParam; the cast to WORD keeps -120 as
        // 0xFF88. One notch moves one page.
        SendMessageW(view.Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
        EXPECT_EQ(dialog.PreviewPage(), 16) << "a turn towards the user moves on";
        SendMessageW(view.Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        EXPECT_EQ(dialog.PreviewPage(), 15);

        // Typed numbers, entered with the Enter key in the page edit.
        HWND edit = dialog.PageEditWindow();
        // Without this flag the dialog manager would keep Enter for the default button. The
        // messages below go straight to the edit and bypass the manager, so the flag is checked
        // separately.
        EXPECT_TRUE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
        // Numbers outside the range go to the nearest end, and the edit is rewritten to match. 25
        // stands last because the checks after the loop start from that page.
        const struct
        {
            const wchar_t* typed;
            int64_t page;
        } typed[] = {{L"7", 7}, {L"0", 1}, {L"-5", 1}, {L"999", 26}, {L"25", 25}};
        for (const auto& entry : typed)
        {
            view.Type(edit, entry.typed);
            SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
            EXPECT_EQ(dialog.PreviewPage(), entry.page) << Utf8(entry.typed);
            EXPECT_EQ(EditText(dialog), std::to_wstring(entry.page)) << Utf8(entry.typed);
        }
        // Page 25 is full; page 26 (the document fills whole pages) has the header only.
        EXPECT_TRUE(rowHasInk(dialog.RowsPerPage() - 1));
        view.Command(CMD_PREVIEW_PAGE_FORWARD);
        ASSERT_EQ(dialog.PreviewPage(), 26);
        EXPECT_TRUE(HasInk(*image, rowBandX, static_cast<int>(body.y) + 2, rowBandWidth, lineHeight - 4));
        // The area runs from the first row to two pixels above the bottom of the body, so the
        // frame line does not count as ink.
        EXPECT_FALSE(HasInk(*image, rowBandX, firstRowY, rowBandWidth,
                            static_cast<int>(body.y + body.height) - firstRowY - 2));
        view.Close();
    });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), 0);
    // DoModal returns 0 without a usable printer too; the count is what shows that the dialog
    // opened and the callback ran.
    EXPECT_EQ(driver.Done(), 1u);
}

TEST_F(PreviewDialogTest, EscClosesItWhereverTheFocusIs)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ASSERT_TRUE(RestorePdfPrinter());
    model.Open(100);
    std::unique_ptr<PrintPreviewDialog_CL> dialog;
    std::vector<std::wstring> kinds;
    EscapeFromEveryKind(
        [&] {
            // A new dialog is built for each opening. The pointer lives outside the lambda, so a
            // dialog outlasts its DoModal until the next one replaces it or the test ends.
            dialog.reset(new PrintPreviewDialog_CL(&printer, owner.Window(), &model, &settings.file));
            return dialog->DoModal(0, 0, owner.Window());
        },
        nullptr,
        [&](const std::wstring& kind, INT_PTR result) {
            kinds.push_back(kind);
            EXPECT_EQ(0, result);
        },
        10000);
    // The buttons, the page edit and the page view at least.
    EXPECT_GE(kinds.size(), 3u);
}

TEST_F(PreviewDialogTest, PrintingOnPaperTurnedInThePrintDialogPrintsEveryPageAndThePreviewTakesTheNewPage)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ASSERT_TRUE(RestorePdfPrinter());
    settings.file.WriteInt(100, PRINT_SECTION, PRINT_KEY_MAX_COUNT);
    PrintPreviewDialog_CL dialog(&printer, owner.Window(), &model, &settings.file);
    const int64_t portraitPage = PageBytes(dialog, model);
    ASSERT_GT(portraitPage, 0);
    // Three full pages and 40 bytes over make the four pages expected below.
    model.Open(portraitPage * 3 + 40);
    // Taken before printing, since WaitForNewPdf looks for a name that is not in this set.
    const std::set<std::wstring> before = PdfFiles();

    DialogDriver driver(20000);
    driver.OnNextDialog([&](DialogView& view) {
        Gdiplus::Bitmap* image = dialog.PageImage();
        ASSERT_NE(image, nullptr);
        const UINT portraitWidth = image->GetWidth();
        const UINT portraitHeight = image->GetHeight();
        // The paper must start upright, or the swapped width and height below would prove nothing.
        ASSERT_LT(portraitWidth, portraitHeight);
        ASSERT_EQ(dialog.PageCount(), 4);

        // 印刷, and in the print dialog the paper turned in the printer's properties.
        driver.OnNextDialog([&](DialogView& print) { TurnThePaperAndPrint(driver, print); });
        // The command does not return until the print dialog is closed, so that dialog's callback
        // had to be registered first. It registers a third one for the printer's properties.
        view.Command(CMD_PREVIEW_PRINT);
        // The image is fetched again because the earlier pointer belongs to the old paper; its
        // width and height were copied while it was current.
        Gdiplus::Bitmap* printed = dialog.PageImage();
        // A plain branch and not an ASSERT, which would leave the callback before view.Close().
        if (printed)
        {
            EXPECT_EQ(static_cast<float>(printed->GetWidth()), dialog.Geometry().page.width);
            EXPECT_EQ(static_cast<float>(printed->GetHeight()), dialog.Geometry().page.height);
            EXPECT_EQ(printed->GetWidth(), portraitHeight) << "the page image kept the old paper";
            EXPECT_EQ(printed->GetHeight(), portraitWidth);
        }
        else
        {
            ADD_FAILURE() << "no page image after printing";
        }
        // Turned paper holds fewer rows, so the same bytes need more pages. The exact number
        // depends on the printer's paper, so only the growth is checked here.
        EXPECT_GT(dialog.PageCount(), 4);
        EXPECT_NE(view.ItemByText((L"/ " + std::to_wstring(dialog.PageCount())).c_str()), nullptr);
        view.Close();
    });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), 0);
    // Three dialogs: the preview, the print dialog and the printer's properties.
    EXPECT_EQ(driver.Done(), 3u);

    // The pages printed are the pages the preview counts on that paper.
    const std::wstring pdf = WaitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF appeared";
    PdfExpectation expect;
    // The count is read from the dialog object after it has closed. PdfExpectation is built
    // without readable text, so the number of pages is all that is checked.
    expect.Pages(static_cast<int>(dialog.PageCount()));
    expect.Write(pdf, "the preview's print on turned paper");
}

TEST_F(PreviewDialogTest, APrinterThatCannotStartTheJobIsReported)
{
    printer.SetOwner(owner.Window(), &settings.file);
    printer.TakeDevMode(MakeDevMode(L"No Such Printer", 0, 0), nullptr);
    // Marked usable by hand so that printing gets as far as CreateDC, which fails on the made-up
    // printer name.
    printer.SetUsable(true);
    PrintPreviewDialog_CL dialog(&printer, owner.Window(), &model, &settings.file);
    model.Open(100);
    printer.PageRange() = {1, 1};
    printer.PrintDialog().Flags = PD_PAGENUMS;
    LogCapture log;
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    // Print is called directly, without DoModal. The page range and flags set above stand in for a
    // choice made in the print dialog.
    dialog.Print(owner.Window());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"印刷を開始できませんでした。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"お知らせ");
    EXPECT_TRUE(log.Contains(L"CreateDCの失敗( No Such Printer"));
}

// Maximised, restored and made larger: the toolbar, the page view, the navigation row and the
// status bar show at their new places at once (the row and the status bar were left blank
// until the mouse passed over them).
TEST_F(PreviewDialogTest, ControlsALayoutMovedAreDrawnAtTheirNewPlacesAtOnce)
{
    SKIP_WITHOUT_PDF_PRINTER();
    ASSERT_TRUE(RestorePdfPrinter());
    // 100 bytes fit on one page, and the label \"/ 1\" looked up below depends on that.
    model.Open(100);
    PrintPreviewDialog_CL dialog(&printer, owner.Window(), &model, &settings.file);
    DialogDriver driver(60000);
    driver.OnNextDialog([&](DialogView& view) {
        // Not the page-number edit, whose caret blinks.
        const std::vector<HWND> controls = {dialog.ToolBarWindow(),  dialog.PageViewWindow(), view.ItemByText(L"<<"),
                                            view.ItemByText(L"< "),  view.ItemByText(L" >"),   view.ItemByText(L">>"),
                                            view.ItemByText(L"/ 1"), dialog.StatusBarWindow()};
        // A control not found by its text is caught here, before the resizes.
        for (HWND control : controls)
            ASSERT_TRUE(control);
        const std::vector<std::string> faults = RepaintCheck::FaultsAfterResizes(view.Window(), controls);
        EXPECT_TRUE(faults.empty()) << RepaintCheck::Lines(faults);
        view.Close();
    });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), 0);
    EXPECT_EQ(driver.Done(), 1u);
}
