/*
 * Works out how a hex dump fits on printed pages and formats its rows. ComputeHexDumpLayout picks
 * the character size and the rows per page, and the paging functions turn that row count into page
 * numbers and byte offsets. A row count of 0 means no usable layout and makes both page counts 0.
 */
#include "editor/options/print/HexDumpPageLayout.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

const wchar_t HEX_DUMP_HEADER[] =
    L"     Address        00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F    0123456789ABCDEF";

int32_t HexDumpRowsPerPage(float bodyHeight, int32_t lineHeight)
{
    if (lineHeight < 1)
        return 0;
    const int32_t height = bodyHeight > 0.0f ? static_cast<int32_t>(bodyHeight) : 0;
    // The rule's gap counts too: rows that only fit without it would have their last one cut
    // off at the body's bottom.
    const int32_t rows = (height - lineHeight - static_cast<int32_t>(HEX_DUMP_RULE_GAP)) / lineHeight;
    // Even a body too low for one row gets one, so that every page moves the dump forward.
    return rows < 1 ? 1 : rows;
}

HexDumpLayout_ST ComputeHexDumpLayout(float bodyWidth, float bodyHeight, const HexDumpMeasure& lineWidth,
                                      const HexDumpMeasure& lineHeight)
{
    float em = HEX_DUMP_MAX_EM;
    const float widest = lineWidth(em);
    if (widest > bodyWidth && widest > 0.0f)
    {
        // The width grows with the em, though not quite in proportion (glyphs are fitted to
        // whole pixels): from the proportional guess, step down until the line fits.
        em = std::max(1.0f, std::floor(em * std::max(0.0f, bodyWidth) / widest));
        while (em > 1.0f && lineWidth(em) > bodyWidth)
            em -= 1.0f;
    }
    HexDumpLayout_ST layout;
    layout.em = em;
    const float height = lineHeight(em);
    layout.lineHeight = height > 0.0f ? static_cast<int32_t>(height) : 0;
    layout.rowsPerPage = HexDumpRowsPerPage(bodyHeight, layout.lineHeight);
    return layout;
}

int64_t HexDumpPageCount(int64_t documentSize, int32_t rowsPerPage)
{
    if (rowsPerPage < 1 || documentSize < 0)
        return 0;
    const int64_t bytesPerPage = int64_t(rowsPerPage) * HEX_DUMP_BYTES_PER_ROW;
    // Adds one to the number of full pages: at 50 rows, or 800 bytes, a page, 799 bytes give 1 and
    // 800 give 2.
    return documentSize / bytesPerPage + 1;
}

int64_t HexDumpPageStart(int64_t page, int32_t rowsPerPage)
{
    return (page - 1) * int64_t(rowsPerPage) * HEX_DUMP_BYTES_PER_ROW;
}

HexDumpSpan_ST HexDumpSelectionRows(int64_t start, int64_t length, int64_t documentSize)
{
    const int64_t from = std::max<int64_t>(0, start);
    const int64_t to = std::min(documentSize, start + std::max<int64_t>(0, length));
    if (to <= from)
        return HexDumpSpan_ST{0, 0};
    const int64_t first = from / HEX_DUMP_BYTES_PER_ROW * HEX_DUMP_BYTES_PER_ROW;
    // Using to - 1 keeps a selection that ends on a row boundary from taking in the next row.
    // Start 20 and length 30 cover bytes 20 to 49 and widen to the span 16 to 64, cut at the
    // document's end.
    const int64_t lastRowEnd = (to - 1) / HEX_DUMP_BYTES_PER_ROW * HEX_DUMP_BYTES_PER_ROW + HEX_DUMP_BYTES_PER_ROW;
    return HexDumpSpan_ST{first, std::min(documentSize, lastRowEnd)};
}

int64_t HexDumpSpanPageCount(const HexDumpSpan_ST& span, int32_t rowsPerPage)
{
    if (rowsPerPage < 1 || span.end <= span.first)
        return 0;
    const int64_t rows = (span.end - span.first + HEX_DUMP_BYTES_PER_ROW - 1) / HEX_DUMP_BYTES_PER_ROW;
    return (rows + rowsPerPage - 1) / rowsPerPage;
}

std::wstring FormatHexDumpRow(int64_t offset, const uint8_t* bytes, int32_t available, const DisplayCell_ST* cells,
                              int64_t cellsStart, uint32_t cellCount, int64_t documentSize)
{
    wchar_t piece[32];
    std::wstring line;
    line.reserve(96);
    // Two halves of eight digits make up the 64-bit address: 0x123456789 prints as
    // 0000000123456789.
    swprintf(piece, 32, L"%08X%08X    ", static_cast<unsigned>(uint64_t(offset) >> 32),
             static_cast<unsigned>(uint64_t(offset) & 0xFFFFFFFFu));
    line += piece;
    for (int32_t i = 0; i < HEX_DUMP_BYTES_PER_ROW; ++i)
    {
        if (i < available && offset + i < documentSize)
        {
            swprintf(piece, 32, L"%02X ", static_cast<unsigned>(bytes[i]));
            line += piece;
        }
        else
        {
            line += L"   ";
        }
    }
    // The text column starts where the header's does.
    line += L"   ";

    // Bytes that were not read have no text either: the row ends blank where they begin.
    const int64_t rowEnd = offset + (available < 0 ? 0 : std::min(available, HEX_DUMP_BYTES_PER_ROW));
    int64_t at = offset;
    while (at < rowEnd && at < documentSize)
    {
        const int64_t index = at - cellsStart;
        wchar_t shown = 0;
        int32_t step = 1;
        if (cells && index >= 0 && index < int64_t(cellCount))
        {
            shown = cells[index].text[0];
            step = cells[index].byteCount;
        }
        // Control characters such as tabs and line breaks would upset the printed line, so they
        // become blanks, as do bytes without a cell.
        line += shown < 0x20 ? L' ' : shown;
        // A character of several bytes is shown once and its other bytes are skipped; at least one
        // byte is taken, so the loop always ends.
        at += step < 1 ? 1 : step;
    }
    return line;
}
