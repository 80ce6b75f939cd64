#include "editor/options/print/PrintPreviewDialog.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "editor/core/drawing/IBinDumpRenderContext.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/options/print/HexDumpPageLayout.h"
#include "editor/options/print/PrintPreviewDialogBaseProgress.h"
#include "library/log/LogFile.h"

namespace
{
const BinDumpColor_ST BLACK = {0, 0, 0, 255};

// The dump font of so many pixels to the em; a generic monospaced one where the system has no
// face of that name.
std::unique_ptr<Gdiplus::Font> MakeDumpFont(const wchar_t* face, float em)
{
    std::unique_ptr<Gdiplus::Font> font(new Gdiplus::Font(face, em, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel));
    if (font->GetLastStatus() == Gdiplus::Ok)
        return font;
    font.reset(new Gdiplus::Font(Gdiplus::FontFamily::GenericMonospace(), em, Gdiplus::FontStyleRegular,
                                 Gdiplus::UnitPixel));
    return font;
}

// Lines are measured and drawn with one format, so that a line measured to fit is drawn whole.
void SetLineFormat(Gdiplus::StringFormat& format)
{
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
}
}

PrintPreviewDialog_CL::PrintPreviewDialog_CL(Printer_CL* printer, HWND mainWindow, BinDumpModel_CL* view,
                                             Inifile_CL* settings)
    : PrintPreviewDialogBase_CL(printer, settings),
      m_mainWindow(mainWindow),
      m_view(view),
      m_decoder(view ? &view->m_ByteSource : nullptr),
      m_layout{HEX_DUMP_MAX_EM, 0, 0},
      m_selectionOnly(false),
      m_span{0, 0},
      m_pages(0)
{
}

PrintPreviewDialog_CL::~PrintPreviewDialog_CL() = default;

BOOL PrintPreviewDialog_CL::OnInitDialog()
{
    const BOOL result = PrintPreviewDialogBase_CL::OnInitDialog();
    if (m_dialog && IsWindow(m_dialog) && PageEditWindow())
        SetWindowPos(m_dialog, nullptr, 0, 0, DIALOG_WIDTH, DIALOG_HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return result;
}

int64_t PrintPreviewDialog_CL::GetPageCount(IBinDumpRenderContext& context, const PrintRect_ST& body)
{
    // The one place the layout is found: the pages are drawn in what was counted here.
    Gdiplus::StringFormat format;
    SetLineFormat(format);
    auto measure = [&](float em, const wchar_t* text, bool wantWidth) {
        std::unique_ptr<Gdiplus::Font> font = MakeDumpFont(PrintFontFace(), em);
        float width = 0.0f;
        float height = 0.0f;
        context.MeasureString(text, -1, font.get(), &format, &width, &height);
        return wantWidth ? width : height;
    };
    m_layout = ComputeHexDumpLayout(
        body.width, body.height, [&](float em) { return measure(em, HEX_DUMP_HEADER, true); },
        [&](float em) { return measure(em, L"Ｗ", false); });
    const int64_t size = m_view && m_view->GetAction() ? m_view->GetAction()->GetSize() : 0;
    if (m_selectionOnly)
    {
        int64_t start = 0;
        int64_t length = 0;
        if (m_view)
            m_view->GetSelection(&start, &length);
        m_span = HexDumpSelectionRows(start, length, size);
        m_pages = HexDumpSpanPageCount(m_span, m_layout.rowsPerPage);
    }
    else
    {
        m_span = {0, size};
        m_pages = HexDumpPageCount(size, m_layout.rowsPerPage);
    }
    if (m_layout.rowsPerPage < 1)
        WriteLog(g_LogFile, L"印刷ページを計算できなかった( 行の高さ = %d )", m_layout.lineHeight);
    return m_pages;
}

bool PrintPreviewDialog_CL::HasSelection() const
{
    int64_t start = 0;
    int64_t length = 0;
    if (m_view)
        m_view->GetSelection(&start, &length);
    return length > 0;
}

void PrintPreviewDialog_CL::LimitToSelection(bool selectionOnly)
{
    m_selectionOnly = selectionOnly;
}

void PrintPreviewDialog_CL::DrawPage(int64_t page, IBinDumpRenderContext& context, const PrintRect_ST& body, bool)
{
    BinDumpAction_IF* action = m_view ? m_view->GetAction() : nullptr;
    const int32_t rows = m_layout.rowsPerPage;
    const float lineHeight = static_cast<float>(m_layout.lineHeight);
    if (!action || page < 1 || page > m_pages || rows < 1 || lineHeight < 1.0f)
        return;
    // The em is in pixels of the target, whatever its resolution.
    std::unique_ptr<Gdiplus::Font> font = MakeDumpFont(PrintFontFace(), m_layout.em);

    const int64_t size = action->GetSize();
    const int64_t pageBytes = int64_t(rows) * HEX_DUMP_BYTES_PER_ROW;
    const int64_t first = m_span.first + HexDumpPageStart(page, rows);
    const int64_t end = std::min(size, m_span.end);
    const int64_t wanted = std::max<int64_t>(0, std::min(pageBytes, end - first));
    std::vector<uint8_t> bytes(static_cast<size_t>(wanted));
    // A source that delivers fewer bytes (a file cut short by another program, a read
    // error) must not print the rest as believable zeros: only what came is printed.
    int64_t available = 0;
    if (wanted > 0)
        available = std::max<int32_t>(0, action->ReadRange(bytes.data(), first, static_cast<int32_t>(wanted)));
    if (available < wanted)
        WriteLog(g_LogFile, L"印刷ページを読み込めなかった( %lld, %lld / %lld )", static_cast<long long>(first),
                 static_cast<long long>(available), static_cast<long long>(wanted));

    // The text column in the view's encoding as it is now, from the bytes of this page.
    const DisplayCell_ST* cells = nullptr;
    m_decoder.SelectEncoding(m_view->m_TextDecoder.CurrentIndex());
    if (available > 0)
    {
        try
        {
            m_decoder.Decode(first, static_cast<uint32_t>(available));
            cells = m_decoder.Cells();
        }
        catch (const std::bad_alloc&)
        {
            WriteLog(g_LogFile, L"印刷ページの文字列を作れなかった( %lld )", static_cast<long long>(first));
        }
    }

    Gdiplus::StringFormat format;
    SetLineFormat(format);
    const float x = body.x;
    float y = body.y;
    const float bottom = body.y + body.height;
    auto lineRect = [&]() { return Gdiplus::RectF(x, y, body.width, std::max(0.0f, bottom - y)); };

    context.DrawString(HEX_DUMP_HEADER, -1, lineRect(), BLACK, font.get(), &format);
    y += lineHeight;
    context.DrawLine(x, y, x + body.width, y, BLACK, 1.0f);
    y += HEX_DUMP_RULE_GAP;
    for (int32_t row = 0; row < rows; ++row)
    {
        const int64_t offset = first + int64_t(row) * HEX_DUMP_BYTES_PER_ROW;
        if (offset >= end)
            break;
        const int64_t inRow = std::min<int64_t>(HEX_DUMP_BYTES_PER_ROW, available - int64_t(row) * HEX_DUMP_BYTES_PER_ROW);
        const std::wstring line = FormatHexDumpRow(offset, bytes.data() + size_t(row) * HEX_DUMP_BYTES_PER_ROW,
                                                   static_cast<int32_t>(std::max<int64_t>(0, inRow)), cells,
                                                   m_decoder.RangeStart(), cells ? m_decoder.CellCount() : 0, size);
        context.DrawString(line.c_str(), static_cast<int32_t>(line.size()), lineRect(), BLACK, font.get(), &format);
        y += lineHeight;
    }
}

void PrintPreviewDialog_CL::RunPrintWorker(PrintPreviewDialogBaseProgress_CL& progress, HWND owner)
{
    // The pages are read on the worker through the view's document, its read cache and its
    // decoder's byte source: with the view's job slot taken, the user-interface thread reads
    // none of them meanwhile (the view shows what it read last), and the editor holds every
    // request that would change or close the document until the print has ended.
    if (m_view)
        progress.SetJobSlot(&m_view->m_pJobThread);
    PrintPreviewDialogBase_CL::RunPrintWorker(progress, owner);
    if (m_view)
        m_view->CatchUpAfterJob();
}
