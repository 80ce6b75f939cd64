/*
 * Shows a document's pages in a preview dialog and prints them. Measure turns the printer's
 * settings into the page geometry and a page count, RenderPreviewPage draws one page into an image
 * of the sheet's size, and the page view scales that image into its window. A print command
 * measures again for the chosen printer, fixes the page range, stores it in the printer object and
 * starts the job, which reads it back there and draws through the same DrawPage. A derived class
 * supplies GetPageCount and DrawPage; counting must come before drawing, because the layout found
 * while counting may be the one the pages are drawn in.
 */
#include "editor/options/print/PrintPreviewDialogBase.h"

#include <commctrl.h>
// The print dialog's structures are declared only when COM's are.
#include <objbase.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>

#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"
#include "editor/options/print/PrintPreviewDialogBaseProgress.h"
#include "editor/options/print/Printer.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "library/windows/ClientLayout.h"
#include "library/windows/UserMessage.h"

// Threads: the dialog lives on the user-interface thread. A print runs RunPrintJob on the
// progress dialog's worker while the user-interface thread sits in the progress dialog's
// modal loop, so the preview is not used meanwhile, except that its page view may still be
// painted: the job therefore measures without touching the page image.

namespace
{
const wchar_t TITLE[] = L"印刷プレビュー";
const wchar_t CAPTION_NOTICE[] = L"お知らせ";
const wchar_t TEXT_NO_PRINTER[] = L"プリンターが使用できない状態でした。";
const wchar_t LOG_NO_PRINTER[] = L"プリンターが使用できない状態だった。";
const wchar_t LOG_NO_DEVMODE[] = L"プリンターが使用できなかった。";
const wchar_t TEXT_CANCELLED[] = L"印刷をキャンセルしました。";
const wchar_t TEXT_PRINT_FAILED[] = L"印刷を開始できませんでした。";
// A format that takes one long long, the last page there is.
const wchar_t TEXT_NO_SUCH_PAGES[] = L"指定されたページはありません。この用紙では%lldページまでです。";
const wchar_t CAPTION_LIMIT[] = L"印刷枚数の確認";
// The name under which the job appears in the print queue.
const wchar_t PRINT_DOCUMENT_NAME[] = L"aaa";
const wchar_t PAGE_VIEW_CLASS[] = L"PrintImageView";

// Outer size of the window, frame included; a derived class may set another after OnInitDialog.
constexpr int INITIAL_WIDTH = 600;
constexpr int INITIAL_HEIGHT = 720;
constexpr UINT ID_TOOLBAR = 0x3001;
constexpr UINT ID_STATUSBAR = 0x3002;
constexpr UINT ID_PAGE_VIEW = 0x3003;
// Positions of the two pictures in the toolbar's image list.
constexpr int TOOLBAR_PRINT_IMAGE = 14;
constexpr int TOOLBAR_SETUP_IMAGE = 9;
// Fills what the scaled page leaves free of the view.
constexpr uint32_t PAGE_VIEW_BACKGROUND = 0xFFC8C8C8;
// The footer's em: 64 printer pixels whatever the resolution (4608 = 64 x 72).
constexpr float FOOTER_EM_POINTS_AT_ONE_DPI = 4608.0f;

const BinDumpColor_ST BLACK = {0, 0, 0, 255};
const BinDumpColor_ST WHITE = {255, 255, 255, 255};

Gdiplus::RectF ToRectF(const PrintRect_ST& rect)
{
    return Gdiplus::RectF(rect.x, rect.y, rect.width, rect.height);
}
}

// ---------------------------------------------------------------------------------------
// Page view

PrintPreviewDialogBase_CL::PrintImageView_CL::PrintImageView_CL(PrintPreviewDialogBase_CL* dialog)
    : m_buffer(PixelFormat32bppRGB), m_dialog(dialog)
{
    m_className = PAGE_VIEW_CLASS;
    m_windowName = L"";
    m_style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
    m_background = nullptr;
    // Created without a size: Layout places the view once the heights of the toolbar and the
    // status bar are known.
    m_width = 0;
    m_height = 0;
}

PrintPreviewDialogBase_CL::PrintImageView_CL::~PrintImageView_CL() = default;

HWND PrintPreviewDialogBase_CL::PrintImageView_CL::CreateView(HWND parent, UINT id)
{
    m_parent = parent;
    // For a child window the menu handle carries the control's id.
    m_menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
    return Create();
}

LRESULT PrintPreviewDialogBase_CL::PrintImageView_CL::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                                 LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
        // The buffer follows the client area, so Paint can copy it to the window without scaling.
        m_buffer.Resize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done: Paint covers the whole client area from the buffer, and
        // erasing first would only flicker.
        return 1;
    }
    // Not the base's procedure: that one ends the message loop when the window goes.
    return DefWindowProcW(window, message, wParam, lParam);
}

// Puts the background and the page together in the buffer and then copies the result to the window
// in one step, so a half-drawn page is not seen.
void PrintPreviewDialogBase_CL::PrintImageView_CL::Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Gdiplus::Bitmap* target = m_buffer.GetBitmap();
    if (dc && target)
    {
        const float width = static_cast<float>(target->GetWidth());
        const float height = static_cast<float>(target->GetHeight());
        {
            // The inner block destroys this Graphics before the buffer itself serves as the source
            // of a drawing below.
            Gdiplus::Graphics graphics(target);
            BinDumpRenderContextGdiplus_CL context(&graphics);
            context.FillRect(Gdiplus::RectF(0, 0, width, height), BinDumpColor_ST::FromArgb(PAGE_VIEW_BACKGROUND));
            Gdiplus::Bitmap* page = m_dialog->PageImage();
            if (page && page->GetWidth() > 0 && page->GetHeight() > 0)
            {
                const float pageWidth = static_cast<float>(page->GetWidth());
                const float pageHeight = static_cast<float>(page->GetHeight());
                // The smaller ratio shows the whole page in its proportions. A page of 4960 x 7016
                // in a view of 600 x 600 is scaled by 600 / 7016 to about 424 x 600, which leaves
                // some 88 pixels free at the left and at the right.
                const float scale = std::min(width / pageWidth, height / pageHeight);
                const float drawWidth = pageWidth * scale;
                const float drawHeight = pageHeight * scale;
                const Gdiplus::RectF destination((width - drawWidth) / 2, (height - drawHeight) / 2, drawWidth,
                                                 drawHeight);
                context.DrawImage(page, destination, 0, 0, pageWidth, pageHeight, 1.0f);
            }
        }
        Gdiplus::Graphics screen(dc);
        screen.DrawImage(target, 0, 0);
    }
    // Reached without a buffer too: BeginPaint needs its EndPaint, and the pair validates the
    // window, which would otherwise keep receiving WM_PAINT.
    EndPaint(window, &paint);
}

// ---------------------------------------------------------------------------------------
// Dialog

PrintPreviewDialogBase_CL::PrintPreviewDialogBase_CL(Printer_CL* printer, Inifile_CL* settings)
    : m_printer(printer),
      m_pageImage(PixelFormat32bppRGB),
      m_toolBar(this),
      m_pageEdit(-1),
      m_pageView(this),
      m_backButton(-1),
      m_forwardButton(-1),
      m_tenBackButton(-1),
      m_tenForwardButton(-1),
      m_pageCountText(-1),
      m_toolbarImages(nullptr),
      m_pageCount(0),
      m_previewPage(1),
      m_pageWidth(0),
      m_pageHeight(0),
      m_geometry{},
      m_settings(settings),
      m_printText(L"印刷\u3000\u3000\u3000"),
      m_setupText(L"ページ設定")
{
}

PrintPreviewDialogBase_CL::~PrintPreviewDialogBase_CL() = default;

// Without an override there are no pages: the preview shows an empty frame, and Print ends before
// a job starts.
int64_t PrintPreviewDialogBase_CL::GetPageCount(IBinDumpRenderContext&, const PrintRect_ST&)
{
    return 0;
}

// The last argument is true for the preview and false for a printed sheet. The rectangle is in
// printer pixels in both cases, so an override can draw both alike.
void PrintPreviewDialogBase_CL::DrawPage(int64_t, IBinDumpRenderContext&, const PrintRect_ST&, bool)
{
}

// The footer is set in this face, and PrintPreviewDialog_CL measures and draws its rows in it.
const wchar_t* PrintPreviewDialogBase_CL::PrintFontFace() const
{
    return PRINT_FONT_FACE;
}

bool PrintPreviewDialogBase_CL::HasSelection() const
{
    return false;
}

void PrintPreviewDialogBase_CL::LimitToSelection(bool)
{
}

// Limits the pages to the selection for as long as the object lives. It does not count them: the
// caller must call Measure afterwards, as Print does.
PrintPreviewDialogBase_CL::SelectionScope_CL::SelectionScope_CL(PrintPreviewDialogBase_CL& dialog, bool on)
    : m_dialog(dialog), m_on(on)
{
    if (m_on)
        m_dialog.LimitToSelection(true);
}

// Runs on every way out of Print. The count is taken again because m_pageCount, and the layout a
// derived class keeps, would otherwise still describe the selection while the preview shows the
// whole document.
PrintPreviewDialogBase_CL::SelectionScope_CL::~SelectionScope_CL()
{
    if (!m_on)
        return;
    m_dialog.LimitToSelection(false);
    m_dialog.Measure(false);
}

// Null when there is no such control; PrintPreviewDialog_CL::OnInitDialog resizes the dialog only
// if it gets a window here.
HWND PrintPreviewDialogBase_CL::PageEditWindow() const
{
    ControlBase_CL* edit = m_factory.Control(m_pageEdit);
    return edit ? edit->Window() : nullptr;
}

int32_t PrintPreviewDialogBase_CL::PageLimit() const
{
    return ReadPrintPageLimit(m_settings);
}

BOOL PrintPreviewDialogBase_CL::OnInitDialog()
{
    HWND dialog = m_dialog;
    SetTitle(TITLE);
    // An empty DEVMODE counts as no printer, since Measure could not open a device context with
    // it.
    bool usable = m_printer && m_printer->IsUsable() && !m_printer->CopyDevMode().empty();
    if (!usable)
    {
        WriteLog(g_LogFile, LOG_NO_PRINTER);
        ShowMessageBox(dialog, TEXT_NO_PRINTER, CAPTION_NOTICE, MB_OK);
        // EndDialog during WM_INITDIALOG closes the dialog before it is shown. No controls have
        // been made at this point, so later steps must cope with their absence.
        EndDialog(dialog, 0);
        return TRUE;
    }
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE) | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    SetWindowLongPtrW(dialog, GWL_STYLE, style);
    // SWP_FRAMECHANGED makes Windows apply the frame styles set above. The call also sends
    // WM_SIZE, so Layout runs once here before any control exists.
    SetWindowPos(dialog, nullptr, 0, 0, INITIAL_WIDTH, INITIAL_HEIGHT,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The order matters: Layout places the controls, MeasurePages writes the page count into one
    // of them and sizes the image, and RenderPreviewPage draws with the geometry and the count
    // found there.
    CreateControls(dialog);
    Layout();
    MeasurePages();
    RenderPreviewPage(m_previewPage);
    if (ControlBase_CL* edit = m_factory.Control(m_pageEdit))
        edit->Subclass(&PrintPreviewDialogBase_CL::PreviewPageEditSubclassProc, this);
    ShowWindow(dialog, SW_SHOW);
    return TRUE;
}

// Makes the controls at position 0, 0 and gives them their ids, fonts and sizes; Layout puts them
// in place.
void PrintPreviewDialogBase_CL::CreateControls(HWND dialog)
{
    HWND toolbar = m_toolBar.Create(dialog, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER | CCS_TOP,
                                    ID_TOOLBAR);
    if (toolbar)
    {
        // The message answers the list that was set before, which the toolbar does not free
        // itself; it is destroyed unless it is the same list.
        HIMAGELIST previous = reinterpret_cast<HIMAGELIST>(
            SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_toolbarImages)));
        if (previous && previous != m_toolbarImages)
            ImageList_Destroy(previous);
        ToolButton_ST* print = m_toolBar.NextFreeRecord();
        print->button.iBitmap = TOOLBAR_PRINT_IMAGE;
        print->button.idCommand = CMD_PREVIEW_PRINT;
        print->button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        m_toolBar.AddButton(print, m_printText.c_str());
        ToolButton_ST* setup = m_toolBar.NextFreeRecord();
        setup->button.iBitmap = TOOLBAR_SETUP_IMAGE;
        setup->button.idCommand = CMD_PREVIEW_PAGE_SETUP;
        setup->button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE;
        m_toolBar.AddButton(setup, m_setupText.c_str());
        ShowWindow(toolbar, SW_SHOW);
    }

    m_tenBackButton = m_factory.AddButton(dialog, L"<<", 0, 0);
    m_backButton = m_factory.AddButton(dialog, L"< ", 0, 0);
    // ES_WANTRETURN, which works only with ES_MULTILINE, leaves Enter to the edit instead of the
    // dialog's default button; PreviewPageEditSubclassProc turns it into a page change.
    m_pageEdit = m_factory.AddEdit(dialog, 10, 1, ES_RIGHT | ES_MULTILINE | ES_WANTRETURN, 0, 0);
    m_forwardButton = m_factory.AddButton(dialog, L" >", 0, 0);
    m_tenForwardButton = m_factory.AddButton(dialog, L">>", 0, 0);
    // A placeholder as wide as nine digits; Measure replaces it with the real count.
    m_pageCountText = m_factory.AddStatic(dialog, L"/ 999999999", 0, 0);
    const struct
    {
        int index;
        UINT id;
    } commands[] = {{m_tenBackButton, CMD_PREVIEW_TEN_BACK},
                    {m_backButton, CMD_PREVIEW_PAGE_BACK},
                    {m_forwardButton, CMD_PREVIEW_PAGE_FORWARD},
                    {m_tenForwardButton, CMD_PREVIEW_TEN_FORWARD}};
    // With these ids the clicks arrive in DialogProc as WM_COMMAND.
    for (const auto& command : commands)
    {
        if (ControlBase_CL* button = m_factory.Control(command.index))
            button->SetId(command.id);
    }
    // The page number and the count read larger than the dialog's text.
    for (int index : {m_pageEdit, m_pageCountText})
    {
        ControlBase_CL* control = m_factory.Control(index);
        if (!control || !control->Window())
            continue;
        // The font comes first, because the height and width below are measured in it. The edit's
        // width of 60 is repeated in Layout and must change with it.
        control->SetScaledFont(1.2);
        const int height = control->GetTextHeight(L"W") + 4;
        const int width = index == m_pageEdit ? 60 : control->GetTextWidth(L"/ 999999999") + 4;
        control->Resize(width, height, TRUE);
    }
    if (ControlBase_CL* edit = m_factory.Control(m_pageEdit))
        edit->SetText(L"1");

    m_pageView.CreateView(dialog, ID_PAGE_VIEW);
    m_statusBar.Create(dialog, ID_STATUSBAR);
    if (m_statusBar.Window())
        SendMessageW(m_statusBar.Window(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
}

// Stacks the toolbar, the page view, the row with the page number and its buttons, and the status
// bar from top to bottom. The page view gets the height that the others leave.
void PrintPreviewDialogBase_CL::Layout()
{
    HWND dialog = m_dialog;
    if (!dialog)
        return;
    RECT client;
    GetClientRect(dialog, &client);
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;

    int toolbarBottom = 0;
    if (m_toolBar.Window())
    {
        RECT fitted = {};
        m_toolBar.FitToButtons(&fitted);
        RECT placed;
        GetWindowRect(m_toolBar.Window(), &placed);
        // Screen to dialog coordinates; the rectangle is passed as its two corner points.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&placed), 2);
        toolbarBottom = placed.bottom > 0 ? placed.bottom : 0;
    }
    const int statusHeight = m_statusBar.Window() ? m_statusBar.DockBottom() : 0;

    ControlBase_CL* edit = m_factory.Control(m_pageEdit);
    ControlBase_CL* countText = m_factory.Control(m_pageCountText);
    ControlBase_CL* back = m_factory.Control(m_backButton);
    ControlBase_CL* tenBack = m_factory.Control(m_tenBackButton);
    ControlBase_CL* forward = m_factory.Control(m_forwardButton);
    ControlBase_CL* tenForward = m_factory.Control(m_tenForwardButton);
    // WM_SIZE can arrive before CreateControls has run.
    if (!edit || !countText || !back || !tenBack || !forward || !tenForward)
        return;
    RECT editRect;
    edit->GetClientRect(&editRect);
    const int editWidth = edit->GetWindowHeight() > 0 ? 60 : 0;
    const int editHeight = edit->GetWindowHeight();
    RECT countRect;
    GetWindowRect(countText->Window(), &countRect);
    const int countWidth = countRect.right - countRect.left;
    RECT backRect;
    GetWindowRect(back->Window(), &backRect);
    const int w = backRect.right - backRect.left;

    const int rowHeight = editHeight + 8;
    const int rowTop = clientHeight - statusHeight - rowHeight;
    const int buttonY = rowTop + 2;
    // Centres the edit and the count with 8 pixels between them. With a client width of 584 and a
    // count 100 wide, e is (584 - 60 - 100 - 8) / 2 = 208: the edit spans 208 .. 268, the count
    // 276 .. 376, and 208 pixels remain at the right.
    const int e = (clientWidth - editWidth - countWidth - 8) / 2;
    edit->MoveTo(e, buttonY + 1);
    countText->MoveTo(e + editWidth + 8, buttonY + 3);
    back->MoveTo(e - 24, buttonY);
    // Leaves 16 pixels between this button and the single-step one, the same gap as on the forward
    // side.
    tenBack->MoveTo(e - w - 40, buttonY);
    forward->MoveTo(e + editWidth + countWidth + 16, buttonY);
    tenForward->MoveTo(e + editWidth + countWidth + w + 32, buttonY);

    // In a window too low for everything the view's height is 0 rather than negative.
    if (m_pageView.Window())
        PlaceWindow(m_pageView.Window(), 0, toolbarBottom, clientWidth, std::max(0, rowTop - toolbarBottom));
}

// Answers the preview page as Measure left it, which is a lower one if the new paper holds the
// document in fewer pages. After a failed measurement the former geometry and count stay in force.
int64_t PrintPreviewDialogBase_CL::MeasurePages()
{
    Measure(true);
    return m_previewPage;
}

// Finds the geometry and the page count for the printer's present settings. With forPreview it
// also resizes the page image, shows the count and corrects the preview page; without it those
// three are left alone. Both failures return before any member is changed.
bool PrintPreviewDialogBase_CL::Measure(bool forPreview)
{
    std::string mode = m_printer ? m_printer->CopyDevMode() : std::string();
    if (mode.empty())
    {
        WriteLog(g_LogFile, LOG_NO_DEVMODE);
        return false;
    }
    const std::wstring device = m_printer->DeviceName();
    // The DEVMODE makes the context describe the chosen paper and orientation instead of the
    // printer's defaults. The string holds the structure's bytes and must outlive the call.
    HDC dc = CreateDCW(L"WINSPOOL", device.c_str(), nullptr, reinterpret_cast<const DEVMODEW*>(mode.data()));
    if (!dc)
    {
        WriteLog(g_LogFile, L"CreateDCの失敗( %ls, LastError = %d )", device.c_str(), static_cast<int>(GetLastError()));
        return false;
    }
    // Kept only once a context could be opened with it; mode holds the former settings from here
    // on and is not used again.
    m_devMode.swap(mode);
    PrinterPageMetrics_ST metrics;
    metrics.physicalWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
    metrics.physicalHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
    metrics.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    metrics.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    metrics.offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    metrics.offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    DeleteDC(dc);

    m_pageWidth = metrics.physicalWidth;
    m_pageHeight = metrics.physicalHeight;
    // Must be done before the pages are counted, since GetPageCount fits them into this body.
    m_geometry = ComputePrintPageGeometry(metrics, m_printer->Margins());
    // One image pixel for each printer pixel, so the preview is drawn with the very coordinates of
    // the sheet. This is large: 4960 x 7016 pixels of 4 bytes take about 139 MB.
    if (forPreview)
        m_pageImage.Resize(m_pageWidth, m_pageHeight);
    // The page count is measured on a bitmap like the page image (same resolution), but not
    // on the page image itself, which the page view may be painting from.
    Gdiplus::Bitmap measure(1, 1, PixelFormat32bppRGB);
    {
        Gdiplus::Graphics graphics(&measure);
        BinDumpRenderContextGdiplus_CL context(&graphics);
        m_pageCount = GetPageCount(context, m_geometry.body);
    }
    // A print may count other pages (the selection's alone): the preview keeps its own.
    if (!forPreview)
        return true;
    if (ControlBase_CL* count = m_factory.Control(m_pageCountText))
    {
        wchar_t text[48];
        swprintf(text, 48, L"/ %lld", static_cast<long long>(m_pageCount));
        count->SetText(text);
    }
    // With no pages this gives 0, for which RenderPreviewPage draws just the empty frame.
    if (m_previewPage > m_pageCount)
        m_previewPage = m_pageCount;
    return true;
}

// Draws into the page image only; the caller must invalidate the page view to make the result
// visible. The image and the geometry come from a preceding Measure(true).
void PrintPreviewDialogBase_CL::RenderPreviewPage(int64_t page)
{
    Gdiplus::Bitmap* image = m_pageImage.GetBitmap();
    if (!image)
        return;
    Gdiplus::Graphics graphics(image);
    BinDumpRenderContextGdiplus_CL context(&graphics);
    // The image still holds the page drawn last, so the whole sheet is painted over first.
    context.FillRect(ToRectF(m_geometry.page), WHITE);
    context.DrawRect(ToRectF(m_geometry.body), BLACK, 1.0f);
    if (page >= 1 && page <= m_pageCount)
        DrawPage(page, context, m_geometry.body, true);
}

void PrintPreviewDialogBase_CL::ShowCurrentPageNumber()
{
    if (ControlBase_CL* edit = m_factory.Control(m_pageEdit))
    {
        wchar_t text[32];
        swprintf(text, 32, L"%lld", static_cast<long long>(m_previewPage));
        edit->SetText(text);
    }
}

// Sets the preview page and the number in the edit but draws nothing: the callers render the page
// afterwards.
void PrintPreviewDialogBase_CL::GoToPage(int64_t page)
{
    if (m_previewPage > m_pageCount)
        m_previewPage = m_pageCount;
    if (page == m_previewPage)
        return;
    // With 12 pages, 500 leads to page 12 and 0 to page 1.
    m_previewPage = std::max<int64_t>(1, std::min(page, m_pageCount));
    ShowCurrentPageNumber();
}

DWORD PrintPreviewDialogBase_CL::ShowPrintDialog(HWND owner)
{
    return m_printer->ShowPrintDialog(owner, m_pageCount, HasSelection());
}

void PrintPreviewDialogBase_CL::OnPrintCommand()
{
    const DWORD action = ShowPrintDialog(m_dialog);
    if (action == PD_RESULT_PRINT)
        Print(m_dialog);
    // Also after printing: the job measured the chosen printer's page on its worker but left
    // the page image alone, which must now take the new page's size before it is drawn.
    MeasurePages();
}

// Settles everything the job needs while still on the calling thread: the page count for the
// chosen printer, the range, the user's consent to a shortened range, and the flags. The job then
// starts with a range that holds at least one page.
void PrintPreviewDialogBase_CL::Print(HWND owner)
{
    // With the selection chosen, the pages hold its rows alone, for the job too.
    const SelectionScope_CL selection(*this, (m_printer->PrintDialog().Flags & PD_SELECTION) != 0);
    // The print dialog may have chosen another printer, paper or orientation: the pages are
    // counted on that page before the range is fixed, so that "all pages" is every page on
    // it and a typed range is held against its count. The page image stays as it is.
    if (!Measure(false))
    {
        ShowMessageBox(owner, TEXT_PRINT_FAILED, CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
        return;
    }
    // A reference into the printer object: the flags changed below are the ones kept there.
    PRINTDLGEXW& dialog = m_printer->PrintDialog();
    const PRINTPAGERANGE chosen = m_printer->PageRange();
    PrintRange_ST range = ChoosePrintRange(dialog.Flags, chosen.nFromPage, chosen.nToPage, PreviewPage(), m_pageCount);
    if (range.Count() < 1)
    {
        WriteLog(g_LogFile, L"印刷するページがない( %u - %u / %lld )", static_cast<unsigned>(chosen.nFromPage),
                 static_cast<unsigned>(chosen.nToPage), static_cast<long long>(m_pageCount));
        // Tells a document without pages, which is reported as cancelled, from a range that lies
        // outside the existing pages, for which the user learns the last page number.
        if (m_pageCount < 1)
        {
            ShowMessageBox(owner, TEXT_CANCELLED, CAPTION_NOTICE, MB_OK);
            return;
        }
        wchar_t text[256];
        swprintf(text, 256, TEXT_NO_SUCH_PAGES, static_cast<long long>(m_pageCount));
        ShowMessageBox(owner, text, CAPTION_NOTICE, MB_OK);
        return;
    }
    const int64_t count = range.Count();
    const int64_t limit = PageLimit();
    // The limit applies to the pages of the range, not to the sheets: 20 pages in 3 copies pass a
    // limit of 20.
    if (count > limit)
    {
        wchar_t text[512];
        swprintf(text, 512,
                 L"指定された設定では、印刷枚数が%lld枚になります。一度に印刷できる枚数は%lld枚までに制限されます。"
                 L"印刷枚数を%lld枚に補正して印刷しますか。",
                 static_cast<long long>(count), static_cast<long long>(limit), static_cast<long long>(limit));
        if (ShowMessageBox(owner, text, CAPTION_LIMIT, MB_OKCANCEL) != IDOK)
        {
            ShowMessageBox(owner, TEXT_CANCELLED, CAPTION_NOTICE, MB_OK);
            return;
        }
        // From page 5 with a limit of 20 the range becomes 5 .. 24, which is 20 pages.
        range.to = range.from + limit - 1;
    }
    // A limit below 1 leaves nothing to print.
    if (range.Count() < 1)
    {
        WriteLog(g_LogFile, L"印刷するページがない( %lld - %lld )", static_cast<long long>(range.from),
                 static_cast<long long>(range.to));
        ShowMessageBox(owner, TEXT_CANCELLED, CAPTION_NOTICE, MB_OK);
        return;
    }
    // RunPrintJob takes its range from here, so the shortened one has to be stored.
    m_printer->PageRange() = {static_cast<DWORD>(range.from), static_cast<DWORD>(range.to)};
    // The flags now say what the range says: the current page or the selection has become plain
    // page numbers. PD_SELECTION can go because the scope at the top read it before, and that
    // scope still limits the pages.
    dialog.Flags = (dialog.Flags & ~(PD_CURRENTPAGE | PD_SELECTION)) | PD_PAGENUMS;
    PrintPreviewDialogBaseProgress_CL progress(this);
    // Has to return only after the job has ended, since progress and the selection scope are
    // locals that the job depends on.
    RunPrintWorker(progress, owner);
}

// Separate so that a derived class can wrap the run, as PrintPreviewDialog_CL does to hold the
// view's job slot.
void PrintPreviewDialogBase_CL::RunPrintWorker(PrintPreviewDialogBaseProgress_CL& progress, HWND owner)
{
    progress.Run(0, 0, owner, 0, 0);
}

// Prints the range that Print stored, using the geometry and layout of its measurement. It opens
// its own printer context from the current settings, sends the sheets one by one and reports each
// to the progress dialog.
void PrintPreviewDialogBase_CL::RunPrintJob(PrintPreviewDialogBaseProgress_CL* progress)
{
    // The page was measured for this printer when the range was fixed (Print).
    // Nothing reaches the printer in these cases, which the user must hear of: the log alone
    // would leave them waiting for paper.
    auto fail = [&](const wchar_t* call, const std::wstring& device) {
        // Logged before the message box, whose own calls could replace the last error.
        WriteLog(g_LogFile, L"%lsの失敗( %ls, LastError = %d )", call, device.c_str(), static_cast<int>(GetLastError()));
        ShowMessageBox(progress->Window(), TEXT_PRINT_FAILED, CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
    };
    const std::string mode = m_printer->CopyDevMode();
    if (mode.empty())
    {
        fail(L"CopyDevMode", std::wstring());
        return;
    }
    const std::wstring device = m_printer->DeviceName();
    HDC dc = CreateDCW(L"WINSPOOL", device.c_str(), nullptr, reinterpret_cast<const DEVMODEW*>(mode.data()));
    if (!dc)
    {
        fail(L"CreateDC", device);
        return;
    }
    m_printer->SetDocumentName(PRINT_DOCUMENT_NAME);
    DOCINFOW document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = m_printer->DocumentName().c_str();
    // StartDoc answers a job number above 0, or 0 or less on failure.
    if (StartDocW(dc, &document) <= 0)
    {
        fail(L"StartDoc", device);
        DeleteDC(dc);
        return;
    }

    const PRINTDLGEXW& dialog = m_printer->PrintDialog();
    PrintRange_ST range = {m_printer->PageRange().nFromPage, m_printer->PageRange().nToPage};
    if (range.from > range.to)
        std::swap(range.from, range.to);
    const int64_t pages = range.Count();
    const bool collate = (dialog.Flags & PD_COLLATE) != 0;
    const int32_t copies = dialog.nCopies < 1 ? 1 : static_cast<int32_t>(dialog.nCopies);
    // The total is in sheets, like the steps of AddDone: 3 copies of 4 pages make 12.
    progress->AddTotal(int64_t(copies) * pages);

    Gdiplus::StringFormat footerFormat;
    footerFormat.SetAlignment(Gdiplus::StringAlignmentCenter);
    // Far puts the footer at the bottom of the printable area, in the band that the body leaves
    // free.
    footerFormat.SetLineAlignment(Gdiplus::StringAlignmentFar);
    ForEachPrintedSheet(range, copies, collate, [&](int64_t page) {
        StartPage(dc);
        {
            // A graphics per page: the printer's context starts each page afresh.
            Gdiplus::Graphics graphics(dc);
            // The geometry is in device pixels, while a Graphics on a printer starts out with
            // another unit.
            graphics.SetPageUnit(Gdiplus::UnitPixel);
            BinDumpRenderContextGdiplus_CL context(&graphics);
            // At 600 dpi this is 7.68 points, and 7.68 x 600 / 72 gives the 64 pixels.
            Gdiplus::Font footerFont(PrintFontFace(), FOOTER_EM_POINTS_AT_ONE_DPI / graphics.GetDpiX(),
                                     Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
            // Numbered within the range: page 7 of 5 .. 9 reads "- 3 / 5 -".
            const std::wstring footer = FormatPrintFooter(page - range.from + 1, pages);
            context.DrawString(footer.c_str(), -1, ToRectF(m_geometry.printable), BLACK, &footerFont, &footerFormat);
            context.DrawRect(ToRectF(m_geometry.body), BLACK, 1.0f);
            DrawPage(page, context, m_geometry.body, false);
        }
        // The block above has destroyed the Graphics, so its drawing has reached the printer
        // context before the page is closed.
        EndPage(dc);
        progress->AddDone(1);
        // Asked after a whole sheet, so cancelling does not leave one half drawn.
        if (progress->IsCancelled())
        {
            ShowMessageBox(progress->Window(), TEXT_CANCELLED, CAPTION_NOTICE, MB_OK);
            return false;
        }
        return true;
    });
    // Also after a cancel: the document is closed normally, and the sheets sent until then still
    // print.
    EndDoc(dc);
    if (m_printer->PrintDialog().hDC)
    {
        DeleteDC(m_printer->PrintDialog().hDC);
        // Cleared so that a later job does not delete the same context again.
        m_printer->PrintDialog().hDC = nullptr;
    }
    DeleteDC(dc);
}

// TRUE marks a message as handled; FALSE leaves it to the dialog manager.
INT_PTR PrintPreviewDialogBase_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_SIZE:
        Layout();
        return TRUE;
    case WM_CLOSE:
        if (m_toolBar.Window())
            SendMessageW(m_toolBar.Window(), TB_SETIMAGELIST, 0, 0);
        EndDialog(dialog, 0);
        return TRUE;
    case WM_MOUSEWHEEL:
        // One page for each wheel message, whatever its distance; turning towards the user goes
        // forward. Sending the button's command reuses its bounds check and redraw.
        SendMessageW(dialog, WM_COMMAND,
                     GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? CMD_PREVIEW_PAGE_FORWARD : CMD_PREVIEW_PAGE_BACK, 0);
        return TRUE;
    case UM_EDIT_ENTER:
    {
        ControlBase_CL* edit = m_factory.Control(m_pageEdit);
        // The sender passes the edit's id in wParam; other ids are refused.
        if (!edit || wParam != edit->Id())
            return FALSE;
        const int64_t before = m_previewPage;
        GoToPage(ParseDecimal(edit->GetText()));
        // GoToPage leaves the edit alone when the page stays the same, so the number is written
        // back here, for instance over a typed 007 on page 7.
        ShowCurrentPageNumber();
        if (m_previewPage != before)
        {
            RenderPreviewPage(m_previewPage);
            InvalidateRect(m_pageView.Window(), nullptr, FALSE);
        }
        return TRUE;
    }
    case WM_COMMAND:
    {
        const UINT id = LOWORD(wParam);
        switch (id)
        {
        case CMD_PREVIEW_PAGE_BACK:
            if (m_previewPage >= 2)
                GoToPage(m_previewPage - 1);
            break;
        case CMD_PREVIEW_TEN_BACK:
            // From page 7 the step back would give -3 and is held at 1; forward from page 5 of 12
            // it stops at 12.
            if (m_previewPage >= 2)
                GoToPage(std::max<int64_t>(1, m_previewPage - 10));
            break;
        case CMD_PREVIEW_TEN_FORWARD:
            if (m_previewPage < m_pageCount)
                GoToPage(std::min(m_pageCount, m_previewPage + 10));
            break;
        case CMD_PREVIEW_PAGE_FORWARD:
            if (m_previewPage < m_pageCount)
                GoToPage(m_previewPage + 1);
            break;
        case CMD_PREVIEW_PRINT:
            OnPrintCommand();
            break;
        case CMD_PREVIEW_PAGE_SETUP:
            m_printer->ShowPageSetupDialog(m_dialog);
            // Paper, orientation or margins may be different now, which changes the geometry, the
            // image size and the page count.
            MeasurePages();
            break;
        default:
            return FALSE;
        }
        // Shared by the commands above, after each has settled the preview page.
        RenderPreviewPage(m_previewPage);
        InvalidateRect(m_pageView.Window(), nullptr, FALSE);
        return TRUE;
    }
    }
    return FALSE;
}

// Keeps the keys that a dialog normally takes for itself in the page number edit and makes Enter
// go to the typed page. SetHandled marks the messages that are answered here.
LRESULT CALLBACK PrintPreviewDialogBase_CL::PreviewPageEditSubclassProc(HWND window, UINT message, WPARAM wParam,
                                                                        LPARAM lParam)
{
    ControlBase_CL* edit = ControlBase_CL::FromWindow(window);
    if (!edit)
        return 0;
    switch (message)
    {
    case WM_GETDLGCODE:
        edit->SetHandled();
        // DLGC_WANTALLKEYS is added to the edit's own answer so that the dialog manager passes on
        // Enter, Tab and Esc instead of acting on them.
        return CallWindowProcW(edit->PreviousProc(), window, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            edit->SetHandled();
            // Sent, not posted: the page has changed by the time this returns.
            SendMessageW(GetParent(window), UM_EDIT_ENTER, edit->Id(), 0);
            return 0;
        }
        break;
    case WM_CHAR:
        // WM_CHAR follows the key press separately. Dropping these characters keeps line breaks
        // and tabs out of the multiline edit.
        if (wParam == L'\t' || wParam == L'\r' || wParam == L'\n' || wParam == 0x1B)
        {
            edit->SetHandled();
            return 0;
        }
        break;
    }
    return 0;
}
