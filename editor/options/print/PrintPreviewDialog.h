#pragma once
// The print preview and printing of the editor's document as a hex dump: on every page a
// header line, a rule and rows of 16 bytes with the address, the bytes in hexadecimal and
// the text decoded in the dump view's current encoding.
#include <windows.h>

#include <cstdint>

#include "editor/core/encoders/HexToString.h"
#include "editor/options/print/HexDumpPageLayout.h"
#include "editor/options/print/PrintPreviewDialogBase.h"

class BinDumpModel_CL;

class PrintPreviewDialog_CL : public PrintPreviewDialogBase_CL
{
public:
    static constexpr int DIALOG_WIDTH = 640;
    static constexpr int DIALOG_HEIGHT = 740;

    // printer: the main window's; view: the dump view whose document is printed (its size,
    // bytes and text encoding are read when the pages are measured and drawn).
    PrintPreviewDialog_CL(Printer_CL* printer, HWND mainWindow, BinDumpModel_CL* view, Inifile_CL* settings);
    ~PrintPreviewDialog_CL() override;

    BOOL OnInitDialog() override;
    int64_t GetPageCount(IBinDumpRenderContext& context, const PrintRect_ST& body) override;
    void DrawPage(int64_t page, IBinDumpRenderContext& context, const PrintRect_ST& body, bool preview) override;
    // The view's selection: its rows alone are printed when the print dialog chooses it.
    bool HasSelection() const override;
    void LimitToSelection(bool selectionOnly) override;
    // The print job holds the view's job slot, as the editing jobs do.
    void RunPrintWorker(PrintPreviewDialogBaseProgress_CL& progress, HWND owner) override;

    // The layout of the last count of pages, which the pages are drawn in.
    const HexDumpLayout_ST& PageLayout() const { return m_layout; }
    int32_t LineHeight() const { return m_layout.lineHeight; }
    int32_t RowsPerPage() const { return m_layout.rowsPerPage; }

private:
    HWND m_mainWindow;
    BinDumpModel_CL* m_view;
    // A decoder of its own over the view's document: decoding pages must not replace the
    // cells of the view's visible rows.
    HexToString_CL m_decoder;
    HexDumpLayout_ST m_layout;
    // What the last count of pages covers: the whole document, or the rows of the selection.
    bool m_selectionOnly;
    HexDumpSpan_ST m_span;
    int64_t m_pages;
};
