#pragma once
// The arithmetic of printed pages, free of windows and devices: where the page, the
// printable area and the body lie in printer pixels, which pages a print command sends in
// which order, and the footer's text.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

// Printer pixels kept free below the body for the footer.
constexpr int32_t PRINT_FOOTER_BAND = 160;

// Rectangles of four floats: x, y, width, height.
struct PrintRect_ST
{
    float x;
    float y;
    float width;
    float height;
};

// What the printer's device context says about its page.
struct PrinterPageMetrics_ST
{
    int32_t physicalWidth;   // PHYSICALWIDTH
    int32_t physicalHeight;  // PHYSICALHEIGHT
    int32_t dpiX;            // LOGPIXELSX
    int32_t dpiY;            // LOGPIXELSY
    int32_t offsetX;         // PHYSICALOFFSETX
    int32_t offsetY;         // PHYSICALOFFSETY
};

struct PrintPageGeometry_ST
{
    PrintRect_ST page;       // the whole sheet
    PrintRect_ST printable;  // inside the margins
    PrintRect_ST body;       // the printable area less the footer band
};

// Margins in hundredths of a millimetre become pixels (m x dpi / 2540) beside the
// unprintable offsets. A margin larger than the page leaves an empty, never negative, area.
PrintPageGeometry_ST ComputePrintPageGeometry(const PrinterPageMetrics_ST& metrics, const RECT& margins);

struct PrintRange_ST
{
    int64_t from;
    int64_t to;
    int64_t Count() const { return to - from + 1; }
};

// The pages a print dialog's flags choose: its page range (PD_PAGENUMS), the page the
// preview shows (PD_CURRENTPAGE) or all pages, which with PD_SELECTION are the pages counted
// for the selection alone; a reversed range is swapped, and the range is cut to pages
// 1 .. pageCount (empty when none of it lies there).
PrintRange_ST ChoosePrintRange(DWORD flags, int64_t rangeFrom, int64_t rangeTo, int64_t previewPage, int64_t pageCount);

// Calls print(page) for every sheet in the order it goes to the printer: collated copies
// repeat the whole range, uncollated ones repeat each page in a row. print answers false to
// stop. Returns the number of sheets printed.
int64_t ForEachPrintedSheet(const PrintRange_ST& range, int32_t copies, bool collate,
                            const std::function<bool(int64_t page)>& print);

// "- n / total -": page n of a printed range of total pages.
std::wstring FormatPrintFooter(int64_t numberInRange, int64_t pagesInRange);
