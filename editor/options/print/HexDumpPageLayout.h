#pragma once
// The hex-dump page, free of windows and devices: how many rows of 16 bytes fit a page,
// how many pages a document takes, and the text of the header and of each row (address,
// bytes in hexadecimal, decoded text).
#include <cstdint>
#include <functional>
#include <string>

#include "editor/core/encoders/HexToString.h"

constexpr int32_t HEX_DUMP_BYTES_PER_ROW = 16;
// The dump's largest em on a page, in printer pixels; a page too narrow for the header line
// at that size gets a smaller one.
constexpr float HEX_DUMP_MAX_EM = 72.0f;
// Pixels between the rule under the header and the first row.
constexpr float HEX_DUMP_RULE_GAP = 20.0f;

extern const wchar_t HEX_DUMP_HEADER[];

// Rows below the header line and the rule's gap: (truncate(body height) - line height -
// gap) / line height, so every row lies whole inside the body. A body too low for a row
// still gets one row a page; a line height below 1 (nothing measured) gets none.
int32_t HexDumpRowsPerPage(float bodyHeight, int32_t lineHeight);

// How the dump is laid out on one page, in printer pixels.
struct HexDumpLayout_ST
{
    float em;             // the font's em
    int32_t lineHeight;   // the header's and every row's
    int32_t rowsPerPage;  // rows of 16 bytes below the header
};

// A measure of the dump's font at an em of so many pixels: the width of the header line, or
// the height of a line.
typedef std::function<float(float em)> HexDumpMeasure;

// The layout for a body of width x height: the em is HEX_DUMP_MAX_EM, or the largest whole
// number of pixels at which the header line, as wide as every row, fits the width (at least
// 1); the line height is the one measured at that em, and the rows follow from it.
HexDumpLayout_ST ComputeHexDumpLayout(float bodyWidth, float bodyHeight, const HexDumpMeasure& lineWidth,
                                      const HexDumpMeasure& lineHeight);

// size / (rows x 16) + 1: an empty document has one page, and a document that fills whole
// pages gets one more holding only the header. No rows: no pages.
int64_t HexDumpPageCount(int64_t documentSize, int32_t rowsPerPage);

// Offset of the first byte of page (from 1).
int64_t HexDumpPageStart(int64_t page, int32_t rowsPerPage);

// The bytes the pages print, first .. end (end excluded); first lies at a row's start. The
// whole document is {0, size}.
struct HexDumpSpan_ST
{
    int64_t first;
    int64_t end;
};

// The rows that hold the bytes start .. start + length: from the start of the first one to
// the end of the last one, but not past the document's end. No bytes: an empty span.
HexDumpSpan_ST HexDumpSelectionRows(int64_t start, int64_t length, int64_t documentSize);

// The pages the span's rows fill, the last one in part; none for an empty span or no rows.
int64_t HexDumpSpanPageCount(const HexDumpSpan_ST& span, int32_t rowsPerPage);

// One row at offset: the address, the available bytes of the row in hexadecimal (blanks for
// bytes past the document's end or not read), and, below the header's text title, the text
// of the cells decoded from cellsStart for the available bytes, one character per character
// start, blanks for control characters.
std::wstring FormatHexDumpRow(int64_t offset, const uint8_t* bytes, int32_t available, const DisplayCell_ST* cells,
                              int64_t cellsStart, uint32_t cellCount, int64_t documentSize);
