#pragma once
// The print preview dialog and the print path behind it, whatever is printed: it measures
// the current printer's page, shows one page at a time scaled to the window, moves between
// pages, opens the print and page-setup dialogs, and prints a page range on a worker behind
// a progress dialog with a footer on every page and copies. A derived class says how many
// pages there are and draws one; the same drawing serves the preview and the printer.
// All page geometry is in printer pixels.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>

#include "editor/core/drawing/BackBuffer.h"
#include "editor/options/print/PrintLayout.h"
#include "editor/options/print/PrintPageLimit.h"
#include "library/bars/StatusBar.h"
#include "library/bars/ToolBar.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/MainWindowBase.h"
#include "library/windows/SubClassDialogBase.h"

class IBinDumpRenderContext;
class Inifile_CL;
class PrintPreviewDialogBaseProgress_CL;
class Printer_CL;

// The face of the texts on a page: the dump and the footer.
constexpr const wchar_t* PRINT_FONT_FACE = L"ＭＳ ゴシック";

// The page-number edit tells its dialog that Enter was pressed (wParam: the edit's id).
constexpr UINT UM_EDIT_ENTER = 0x9024;

enum : UINT
{
    CMD_PREVIEW_PAGE_BACK = 0x3010,
    CMD_PREVIEW_TEN_BACK = 0x3011,
    CMD_PREVIEW_TEN_FORWARD = 0x3012,
    CMD_PREVIEW_PAGE_FORWARD = 0x3013,
    CMD_PREVIEW_PRINT = 0x3014,
    CMD_PREVIEW_PAGE_SETUP = 0x3015,
};

class PrintPreviewDialogBase_CL : public SubClassDialogBase_CL
{
public:
    // The page view: the page image scaled to fit, centred on grey.
    class PrintImageView_CL : public MainWindowBase_CL
    {
    public:
        explicit PrintImageView_CL(PrintPreviewDialogBase_CL* dialog);
        LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
        ~PrintImageView_CL() override;
        HWND CreateView(HWND parent, UINT id);
        BackBuffer_CL& Buffer() { return m_buffer; }

    private:
        void Paint(HWND window);

        BackBuffer_CL m_buffer;
        PrintPreviewDialogBase_CL* m_dialog;
    };

    class ToolBarPrintPreviewDialog_CL : public ToolBar_CL
    {
    public:
        explicit ToolBarPrintPreviewDialog_CL(PrintPreviewDialogBase_CL* dialog) : m_dialog(dialog) {}
        ~ToolBarPrintPreviewDialog_CL() override = default;

    private:
        PrintPreviewDialogBase_CL* m_dialog;
    };

    // printer: the main window's (not owned); settings: where "PRINT" is read.
    PrintPreviewDialogBase_CL(Printer_CL* printer, Inifile_CL* settings);
    ~PrintPreviewDialogBase_CL() override;

    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual BOOL OnInitDialog();
    // The number of pages for a body rectangle, measured through the context; the base has none.
    virtual int64_t GetPageCount(IBinDumpRenderContext& context, const PrintRect_ST& body);
    // Draws page (from 1) into the body rectangle; the base draws nothing.
    virtual void DrawPage(int64_t page, IBinDumpRenderContext& context, const PrintRect_ST& body, bool preview);

    // The face every text on a page is written in; PRINT_FONT_FACE.
    virtual const wchar_t* PrintFontFace() const;
    // Whether what is printed has a selection, which the print dialog then offers to print;
    // the base has none.
    virtual bool HasSelection() const;
    // From the next count of pages on, the pages hold the selection alone (true) or all there
    // is (false); the base has no selection.
    virtual void LimitToSelection(bool selectionOnly);

    // The toolbar's images (the main toolbar's); the dialog borrows them.
    void SetToolbarImages(HIMAGELIST images) { m_toolbarImages = images; }

    // Measures the printer's page and counts the pages; returns the page the preview shows.
    // Without a printer the log says so and everything stays as it was.
    int64_t MeasurePages();
    // Draws page into the page image, without footer.
    void RenderPreviewPage(int64_t page);
    // The print dialog over owner for the pages counted last, offering the selection only
    // where there is one: 0 cancel, 1 print, 2 apply.
    DWORD ShowPrintDialog(HWND owner);
    // Prints the range the print dialog chose, counted on the page it chose (with the
    // selection chosen, the pages of the selection alone), asking first when it is above the
    // limit.
    void Print(HWND owner);
    // The job on the progress dialog's worker.
    void RunPrintJob(PrintPreviewDialogBaseProgress_CL* progress);
    // Runs the print job's progress dialog over owner until the job has ended. A derived
    // class whose pages read a document runs it as that document's job.
    virtual void RunPrintWorker(PrintPreviewDialogBaseProgress_CL& progress, HWND owner);
    void Layout();

    int64_t PageCount() const { return m_pageCount; }
    // The page the preview shows.
    int64_t PreviewPage() const { return m_previewPage; }
    const PrintPageGeometry_ST& Geometry() const { return m_geometry; }
    Gdiplus::Bitmap* PageImage() const { return m_pageImage.GetBitmap(); }
    Printer_CL* Printer() const { return m_printer; }
    HWND PageViewWindow() const { return m_pageView.Window(); }
    HWND PageEditWindow() const;
    HWND StatusBarWindow() const { return m_statusBar.Window(); }
    HWND ToolBarWindow() const { return m_toolBar.Window(); }

    static LRESULT CALLBACK PreviewPageEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Moves to a page the user asked for (clamped to 1 .. page count), shows it.
    void GoToPage(int64_t page);
    // Measures the printer's page and counts the pages. For the preview (forPreview) the page
    // image takes the page's size, the count is shown and the preview's page kept within it;
    // a print leaves all three alone. False when the printer's page could not be measured
    // (all stays as it was).
    bool Measure(bool forPreview);
    // The print dialog with this dialog as owner; prints on 1; measures again in every case
    // (the printer or paper may have changed).
    void OnPrintCommand();
    int32_t PageLimit() const;

    Printer_CL* m_printer;
    BackBuffer_CL m_pageImage;
    ControlFactory_CL m_factory;
    ToolBarPrintPreviewDialog_CL m_toolBar;
    StatusBar_CL m_statusBar;
    int m_pageEdit;
    PrintImageView_CL m_pageView;
    int m_backButton;
    int m_forwardButton;
    int m_tenBackButton;
    int m_tenForwardButton;
    int m_pageCountText;
    HIMAGELIST m_toolbarImages;
    std::string m_devMode;
    int64_t m_pageCount;
    int64_t m_previewPage;
    int32_t m_pageWidth;
    int32_t m_pageHeight;
    PrintPageGeometry_ST m_geometry;
    Inifile_CL* m_settings;

private:
    // While it lives, the pages are counted and drawn for the selection alone (when on);
    // afterwards they are counted for all there is again.
    class SelectionScope_CL
    {
    public:
        SelectionScope_CL(PrintPreviewDialogBase_CL& dialog, bool on);
        ~SelectionScope_CL();
        SelectionScope_CL(const SelectionScope_CL&) = delete;
        SelectionScope_CL& operator=(const SelectionScope_CL&) = delete;

    private:
        PrintPreviewDialogBase_CL& m_dialog;
        bool m_on;
    };

    void CreateControls(HWND dialog);
    void ShowCurrentPageNumber();
    // The toolbar's button texts live as long as its buttons.
    std::wstring m_printText;
    std::wstring m_setupText;
};
