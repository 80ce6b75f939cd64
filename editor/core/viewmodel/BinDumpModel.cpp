/*
 * Turns caret moves, edits, scrolling and window sizes into a top row, a column geometry and a
 * filled set of screen cells. A refreshing move runs in a fixed order: read the size and row
 * count, place the caret, scroll, refill the cells, then redraw, since each step uses what the one
 * before it set. Layout decides bytes per row and clears the cells, so a refill has to follow it.
 * While a job's worker uses the document, these steps return early and leave a flag, and
 * CatchUpAfterJob makes up for them once the worker is gone.
 */
#include "editor/core/viewmodel/BinDumpModel.h"

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/viewmodel/AddressDigits.h"

#include <algorithm>

// m_ByteSource is declared before m_TextDecoder in the class, so the decoder receives the address
// of an object that is already constructed. Keep that order of declaration.
BinDumpModel_CL::BinDumpModel_CL() : m_ByteSource(this), m_TextDecoder(&m_ByteSource)
{
    // Until a font is measured the style has these metrics.
    m_Style.charWidth = 8;
    m_Style.lineHeight = 16;
    m_Style.SetColorStyle(1);
}

BinDumpModel_CL::~BinDumpModel_CL() = default;

void BinDumpModel_CL::SetAction(std::unique_ptr<BinDumpAction_IF> action)
{
    m_pAction = std::move(action);
}

// Not a plain query: a true answer also sets m_WaitedForJob, which is what makes CatchUpAfterJob
// do its work later. Use IsJobThreadRunning where nothing has to be caught up.
bool BinDumpModel_CL::WaitsForJob()
{
    if (!IsJobThreadRunning())
        return false;
    m_WaitedForJob = 1;
    return true;
}

void BinDumpModel_CL::CatchUpAfterJob()
{
    if (!m_WaitedForJob || IsJobThreadRunning())
        return;
    m_WaitedForJob = 0;
    // The size is read before Relayout because Layout takes the address width and the row count
    // from m_DocumentSize.
    if (m_pAction)
        m_DocumentSize = m_pAction->GetSize();
    m_RedrawAll = 1;
    Relayout();
}

bool BinDumpModel_CL::IsShiftDown()
{
    // The sign bit of GetKeyState is set while the key is down. It reflects the input messages
    // this thread has taken from its queue, not the key at this instant.
    return GetKeyState(VK_SHIFT) < 0;
}

// The two ends may lie in either order: anchor 10 and active end 4 give start 4 and length 6, so
// the byte at offset 10 is not part of it.
void BinDumpModel_CL::GetSelection(int64_t* start, int64_t* length) const
{
    *start = std::min(m_SelectionAnchor, m_SelectionActive);
    *length = std::max(m_SelectionAnchor, m_SelectionActive) - *start;
}

void BinDumpModel_CL::SetCaret(int64_t offset, bool extend)
{
    // An offset equal to the size is allowed: the caret can stand just behind the last byte.
    m_Caret = offset > m_DocumentSize ? m_DocumentSize : offset;
    if (extend)
    {
        // The anchor stays where it is, so the selection grows or shrinks around it, and
        // m_SearchContinue keeps its value.
        m_SelectionActive = m_Caret;
        return;
    }
    if (m_SelectionAnchor != m_SelectionActive)
        m_RedrawAll = 1;
    m_SelectionAnchor = m_SelectionActive = m_Caret;
    m_SearchContinue = 0;
}

// Unlike SetCaret, this does not ask for a full repaint when a selection disappears; a caller that
// needs one sets m_RedrawAll itself, before the call, while the two ends still differ.
void BinDumpModel_CL::CollapseCaret(int64_t offset)
{
    m_Caret = std::min(offset, m_DocumentSize);
    m_SelectionAnchor = m_SelectionActive = m_Caret;
    m_SearchContinue = 0;
}

int32_t BinDumpModel_CL::GetOffsetRow(int64_t offset, int64_t* row) const
{
    *row = offset / m_BytesPerRow;
    return (*row >= m_TopRow && *row <= m_TopRow + m_VisibleRows - 1) ? 1 : 0;
}

void BinDumpModel_CL::ReadSizeAndRowCount()
{
    if (m_pAction)
        m_DocumentSize = m_pAction->GetSize();
    // A size on the other side of 4 GiB needs the other address width: whichever way the
    // document came (opened, reopened, edited), the columns are laid out again for it.
    if (m_WideAddress != (AddressDigits(m_DocumentSize) == 16 ? 1 : 0))
    {
        // Layout can change m_BytesPerRow, so it has to run before the row count below is
        // computed. It also zeroes the cells, which the callers refill afterwards.
        Layout();
        m_RedrawAll = 1;
    }
    // There is a row for the caret behind the last byte even when the last row is full: 32 bytes
    // at 16 per row give 48 / 16 = 3 rows, and an empty document gives 1.
    m_RowCount = (m_DocumentSize + m_BytesPerRow) / m_BytesPerRow;
}

// Changes the top row only as far as needed and neither refills nor redraws. m_RowCount is used as
// last computed, so after a change of size it must be brought up to date first.
void BinDumpModel_CL::ScrollIntoView(int64_t offset)
{
    if (WaitsForJob())
        return;
    if (m_pAction)
        m_DocumentSize = m_pAction->GetSize();
    offset = std::max<int64_t>(0, std::min(offset, m_DocumentSize));
    int64_t row = offset / m_BytesPerRow;
    int64_t visible = m_VisibleRows;
    if (row >= m_TopRow && row <= m_TopRow + visible - 1)
    {
        // Near the end, pull the band down so that no empty rows show below the last one.
        if (m_TopRow + visible >= m_RowCount)
            m_TopRow = std::max<int64_t>(0, m_RowCount - visible);
    }
    else if (row > m_TopRow + visible - 1)
    {
        // The target becomes the last visible row: with 20 visible rows, row 50 gives top row 31,
        // which shows rows 31 to 50.
        m_TopRow = std::max<int64_t>(0, row - (visible - 1));
    }
    else
    {
        m_TopRow = row;
        if (m_TopRow + visible > m_RowCount)
            m_TopRow = std::max<int64_t>(0, m_RowCount - visible);
    }
}

void BinDumpModel_CL::RefreshAfterEdit(int64_t offset, bool setCaret)
{
    if (WaitsForJob())
        return;
    // The size comes first because CollapseCaret clamps to m_DocumentSize; with the old size, a
    // caret behind newly appended bytes would be held back at the former end.
    ReadSizeAndRowCount();
    // What the edit changed is found by the painting's frame keys (bytes, marks, caret,
    // selection, decoded text): a typed byte draws its row only.
    if (setCaret)
        CollapseCaret(offset);
    // The offset as passed, not the clamped caret: ScrollIntoView clamps it itself.
    ScrollIntoView(offset);
    RefillScreen();
    Redraw();
}

void BinDumpModel_CL::GoToOffset(int64_t offset)
{
    if (WaitsForJob())
        return;
    ReadSizeAndRowCount();
    SetCaret(offset, IsShiftDown());
    ScrollIntoView(offset);
    RefillScreen();
    Redraw();
}

void BinDumpModel_CL::MoveCaretKeepRow(int64_t oldOffset, int64_t newOffset, bool setCaret)
{
    if (WaitsForJob())
        return;
    // This may lay the view out again with other bytes per row, so the rows below are computed
    // only after it.
    ReadSizeAndRowCount();
    int64_t oldRow = oldOffset / m_BytesPerRow;
    // Rows between the caret and the band's edge in the direction of the move.
    int64_t k = newOffset <= oldOffset ? m_TopRow - oldRow : (m_TopRow + m_VisibleRows - 1) - oldRow;
    if (setCaret)
    {
        if (m_SelectionAnchor != m_SelectionActive)
            m_RedrawAll = 1;
        CollapseCaret(newOffset);
    }
    // Scrolling aims at the band's edge instead of the caret. With top row 10, 20 visible rows and
    // a caret moving from row 15 to 35, k is 29 - 15 = 14; row 49 becomes the last visible one,
    // the top row is 30, and the caret is again 5 rows below it.
    ScrollIntoView(newOffset + k * m_BytesPerRow);
    RefillScreen();
    Redraw();
}

int64_t BinDumpModel_CL::JumpToAddress(int64_t offset)
{
    // During a job the last size read serves for the clamping. The refresh below then returns
    // early, so the clamped offset is answered although the caret has not moved.
    int64_t size = m_pAction && !WaitsForJob() ? m_pAction->GetSize() : m_DocumentSize;
    if (offset > size)
        offset = size;
    if (offset < 0)
        offset = 0;
    RefreshAfterEdit(offset, true);
    return offset;
}

void BinDumpModel_CL::Refresh()
{
    RefreshAfterEdit(m_Caret, false);
}

HexToString_CL::MakeHexString_IF* BinDumpModel_CL::SetTextEncoding(int32_t index)
{
    m_TextDecoder.SelectEncoding(index);
    int64_t start = 0;
    int64_t length = 0;
    GetSelection(&start, &length);
    // Scrolls to the start of the selection, or to the caret's place when nothing is selected,
    // without moving the caret.
    RefreshAfterEdit(start, false);
    return m_TextDecoder.CurrentEncoder();
}

uint8_t BinDumpModel_CL::GetByte(int64_t offset)
{
    return m_pAction ? m_pAction->ReadByte(offset) : 0;
}

void BinDumpModel_CL::OverwriteBytes(int64_t offset, const uint8_t* bytes, int32_t length)
{
    auto* executor = dynamic_cast<BinDumpAction_CL*>(m_pAction.get());
    if (!executor || !bytes || length <= 0)
        return;
    const int64_t size = executor->GetSize();
    if (offset < 0 || offset > size)
        return;
    executor->BeginEditGroup(offset);
    // Only bytes that exist are deleted, while all new ones are inserted: 4 bytes at offset 98 of
    // a 100-byte document delete 2, insert 4 and leave 102.
    executor->DeleteRange(offset, std::min<int64_t>(length, size - offset));
    executor->InsertBytes(offset, bytes, length);
    executor->InvalidateCache();
}

int64_t BinDumpModel_CL::HitTest(int x, int y)
{
    // The glyph boxes and column positions are kept without the horizontal scroll, so the client x
    // is moved into their coordinates first.
    x += m_HorizontalScroll;
    m_TextColumn = 0;
    int32_t lineHeight = static_cast<int32_t>(m_FirstAddressCell.height);
    int32_t pitch = static_cast<int32_t>(m_FirstHexCell.height);
    int32_t cellWidth = static_cast<int32_t>(m_FirstHexCell.width);
    int64_t offset = 0;
    bool found = false;
    if (x >= m_AddressColumnWidth + m_HexAreaWidth + TEXT_COLUMN_GAP && y >= m_FirstHexCell.height)
    {
        // The rows start one pitch down, hence the minus one: with a pitch of 16, y = 40 gives 2 -
        // 1, the second visible row.
        int64_t i = pitch > 0 ? y / pitch - 1 : -1;
        if (i >= 0 && i < static_cast<int64_t>(m_GlyphBoxes.size()))
        {
            for (const GlyphBox_ST& box : m_GlyphBoxes[static_cast<size_t>(i)])
            {
                if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
                {
                    offset = box.offset;
                    found = true;
                    break;
                }
            }
        }
        m_TextColumn = 1;
    }
    if (!found)
    {
        int64_t column = cellWidth > 0 ? (x - m_AddressColumnWidth) / cellWidth : 0;
        // A click left of the bytes takes the first column. One to their right, including a
        // text-column click that met no glyph box, takes the last byte of the row.
        column = std::max<int64_t>(0, std::min<int64_t>(column, m_BytesPerRow - 1));
        int64_t row = pitch > 0 ? (y - lineHeight) / pitch : 0;
        if (row > m_RowCount)
            row = m_RowCount;
        offset = (m_TopRow + row) * m_BytesPerRow + column;
    }
    if (offset > m_DocumentSize)
        return m_DocumentSize;
    if (offset < m_TopRow * m_BytesPerRow)
        return m_TopRow * m_BytesPerRow;
    return offset;
}

void BinDumpModel_CL::AutoScroll(bool redraw)
{
    if (WaitsForJob())
        return;
    RECT client = GetClientRectangle();
    POINT cursor = GetCursorClientPosition();
    // The margin in pixels is the bytes-per-row value.
    int32_t margin = m_BytesPerRow;
    int64_t before = m_TopRow;
    int64_t target = 0;
    if (cursor.y < client.top + margin)
    {
        if (m_TopRow > 0)
            --m_TopRow;
        // This row is now the top one, so ScrollIntoView finds it visible already.
        target = m_TopRow * m_BytesPerRow;
    }
    else if (cursor.y > client.bottom - margin && m_TopRow + m_VisibleRows + 1 < m_RowCount)
    {
        ++m_TopRow;
        target = (m_TopRow + m_VisibleRows) * m_BytesPerRow;
    }
    if (m_TopRow == before)
        return;
    ScrollIntoView(target);
    // Without a redraw the caller refills with its own caret move.
    if (redraw)
    {
        RefillScreen();
        Redraw();
    }
}

void BinDumpModel_CL::GetVisibleRange(int64_t* offset, int64_t* count) const
{
    *offset = m_TopRow * m_BytesPerRow;
    if ((m_TopRow + m_VisibleRows) * m_BytesPerRow <= m_DocumentSize)
        *count = static_cast<int64_t>(m_VisibleRows) * m_BytesPerRow;
    else
        *count = m_DocumentSize - *offset;
    *count = std::max<int64_t>(0, std::min<int64_t>(*count, static_cast<int64_t>(m_ScreenCells.size())));
}

void BinDumpModel_CL::RefillScreen()
{
    // The cells keep the bytes read last, for the rows they were read for.
    if (WaitsForJob())
        return;
    int64_t offset = 0;
    int64_t count = 0;
    GetVisibleRange(&offset, &count);
    if (!m_pAction)
        return;
    uint16_t* cells = m_ScreenCells.empty() ? nullptr : m_ScreenCells.data();
    if (count > 0)
        m_pAction->ReadCells(cells, offset, static_cast<int32_t>(count));
    // Runs after the read, because marks set in the cells earlier would be overwritten. It is also
    // called with a count of 0, when the cell pointer can be null.
    if (m_pUpdateListener)
        m_pUpdateListener->OnUpdate(cells, offset, static_cast<int32_t>(count));
    m_TextDecoder.Decode(offset, static_cast<uint32_t>(count));
}

void BinDumpModel_CL::DecodeVisibleText()
{
    if (WaitsForJob())
        return;
    int64_t offset = 0;
    int64_t count = 0;
    GetVisibleRange(&offset, &count);
    m_TextDecoder.Decode(offset, static_cast<uint32_t>(count));
}

void BinDumpModel_CL::Layout()
{
    // A new layout would need cells read for it: the one the cells were read for stays.
    if (WaitsForJob())
        return;
    RECT client = GetClientRectangle();
    OnLayoutResize(client);
    ApplyLayout(MeasureLayout(m_Style, client, m_DocumentSize));
}

BinDumpModel_CL::LayoutMetrics_ST BinDumpModel_CL::MeasureLayout(DumpStyle_ST& style, const RECT& client,
                                                                 int64_t documentSize)
{
    // The font must exist before the metrics are copied out of the style below.
    style.CreateFont();
    LayoutMetrics_ST metrics;
    metrics.client = client;
    metrics.charWidth = style.charWidth;
    metrics.lineHeight = style.lineHeight;
    metrics.rowPitch = style.rowPitch;
    metrics.hexCellWidth = style.hexCellWidth;
    metrics.width00 = style.MeasureText(L"00", 2);
    metrics.addressWidth = style.MeasureAddressWidth(documentSize);
    return metrics;
}

namespace
{
// The space between the address digits and the first byte.
int64_t AddressGap(const BinDumpModel_CL::LayoutMetrics_ST& metrics)
{
    const int64_t x = metrics.hexCellWidth;
    // Normally the slack of a byte cell: a 24-pixel cell with "00" 16 wide gives 8. If the digits
    // fill the cell, a quarter of it is used, so 20 and 20 give 5.
    return x - metrics.width00 > 0 ? x - metrics.width00 : x / 4;
}
}

int32_t BinDumpModel_CL::RowWidthOf(const LayoutMetrics_ST& metrics, int32_t bytesPerRow)
{
    // Must give the same sum as GetRowWidth does after ApplyLayout, or the choice of bytes per row
    // and the scroll range would disagree.
    const int64_t n = bytesPerRow;
    return static_cast<int32_t>(metrics.addressWidth + AddressGap(metrics) + TEXT_COLUMN_GAP +
                                n * metrics.hexCellWidth + (n + 2) * metrics.charWidth);
}

void BinDumpModel_CL::ApplyLayout(const LayoutMetrics_ST& metrics)
{
    m_ClientRect = metrics.client;
    const int64_t c = metrics.charWidth;
    const int64_t h = metrics.lineHeight;
    const int64_t p = metrics.rowPitch;
    const int64_t x = metrics.hexCellWidth;
    const int64_t a = metrics.addressWidth;
    const int64_t gap = AddressGap(metrics);
    const int64_t width = static_cast<int64_t>(metrics.client.right) - metrics.client.left;

    // 16 bytes at least; then as many more groups of 8 as fit. Without measured
    // cells nothing grows, so the search always ends.
    // A row fits when all of it but the gap before the text column does.
    const auto fits = [&](int64_t n) {
        return RowWidthOf(metrics, static_cast<int32_t>(n)) - TEXT_COLUMN_GAP < width;
    };
    int64_t bytesPerRow = MIN_BYTES_PER_ROW;
    if (fits(MIN_BYTES_PER_ROW) && x + c > 0)
    {
        // With an address width of 64, a gap of 8, cells of 24 and characters of 8, 16 bytes need
        // 600 pixels and each further group 256. A client 1000 wide takes 24 bytes (856), as 32
        // would need 1112.
        for (int64_t n = MIN_BYTES_PER_ROW + 8; fits(n); n += 8)
            bytesPerRow = n;
    }
    m_BytesPerRow = static_cast<int32_t>(bytesPerRow);

    // One line height is taken off because the first row starts that far down: a bottom of 400
    // with lines of 16 gives 24 rows.
    m_VisibleRows = h > 0 ? static_cast<int32_t>(std::max<int64_t>(0, (metrics.client.bottom - h) / h)) : 0;
    m_AddressTextWidth = static_cast<int32_t>(a);
    m_AddressColumnWidth = static_cast<int32_t>(a + gap);
    m_WideAddress = AddressDigits(m_DocumentSize) == 16 ? 1 : 0;
    m_HexAreaWidth = static_cast<int32_t>(x * bytesPerRow);
    m_TextAreaWidth = static_cast<int32_t>((bytesPerRow + 2) * c);

    const float columnX = static_cast<float>(m_AddressColumnWidth);
    m_FirstAddressCell = {0.0f, float(h), columnX, float(h)};
    m_FirstHexCell = {columnX, float(h), float(x), float(p)};
    m_FirstTextCell = {float(m_AddressColumnWidth + m_HexAreaWidth + TEXT_COLUMN_GAP), float(h), float(3 * c), float(h)};

    m_RowCount = (m_DocumentSize + bytesPerRow - 1) / bytesPerRow + 1;
    if (m_TopRow + m_VisibleRows > m_RowCount)
        m_TopRow = std::max<int64_t>(0, m_RowCount - m_VisibleRows);

    // Sized for the new geometry and zeroed, so the cells hold no document bytes until
    // RefillScreen runs.
    m_ScreenCells.assign(static_cast<size_t>(bytesPerRow) * static_cast<size_t>(m_VisibleRows), 0);
}
