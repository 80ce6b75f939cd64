/*
 * Turns printer metrics and print dialog choices into plain numbers, keeping no state between
 * calls. The geometry comes first, since pages are counted on its body; the chosen range is then
 * cut to that count and walked sheet by sheet.
 */
#include "editor/options/print/PrintLayout.h"

// The print dialog's structures are declared only when COM's are.
#include <objbase.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>

namespace
{
int32_t MarginPixels(int32_t hundredthsOfMillimetre, int32_t dpi)
{
    // The product is taken in 64 bits so that it cannot overflow; the division drops the fraction:
    // 2000 (20 mm) at 600 dpi gives 472.
    return static_cast<int32_t>(int64_t(hundredthsOfMillimetre) * dpi / 2540);
}
}

PrintPageGeometry_ST ComputePrintPageGeometry(const PrinterPageMetrics_ST& metrics, const RECT& margins)
{
    const int32_t left = MarginPixels(margins.left, metrics.dpiX) + metrics.offsetX;
    const int32_t top = MarginPixels(margins.top, metrics.dpiY) + metrics.offsetY;
    const int32_t right = MarginPixels(margins.right, metrics.dpiX) + metrics.offsetX;
    const int32_t bottom = MarginPixels(margins.bottom, metrics.dpiY) + metrics.offsetY;
    // A sheet 4960 wide with 572 taken on both sides leaves 3816.
    const float width = static_cast<float>(std::max(0, metrics.physicalWidth - left - right));
    const float height = static_cast<float>(std::max(0, metrics.physicalHeight - top - bottom));

    PrintPageGeometry_ST geometry;
    geometry.page = {0.0f, 0.0f, static_cast<float>(metrics.physicalWidth), static_cast<float>(metrics.physicalHeight)};
    geometry.printable = {static_cast<float>(left), static_cast<float>(top), width, height};
    geometry.body = geometry.printable;
    geometry.body.height = std::max(0.0f, height - PRINT_FOOTER_BAND);
    return geometry;
}

PrintRange_ST ChoosePrintRange(DWORD flags, int64_t rangeFrom, int64_t rangeTo, int64_t previewPage, int64_t pageCount)
{
    PrintRange_ST range = {1, pageCount};
    if (flags & PD_PAGENUMS)
        range = {rangeFrom, rangeTo};
    else if (flags & PD_CURRENTPAGE)
        range = {previewPage, previewPage};
    if (range.from > range.to)
        std::swap(range.from, range.to);
    // A range typed for other paper may reach past the pages there are: only those print.
    range.from = std::max<int64_t>(range.from, 1);
    // With 8 pages, 12 .. 3 becomes 3 .. 8, but 10 .. 12 becomes 10 .. 8, whose Count() is -1:
    // callers must test for less than 1, not for 0.
    range.to = std::min(range.to, pageCount);
    return range;
}

int64_t ForEachPrintedSheet(const PrintRange_ST& range, int32_t copies, bool collate,
                            const std::function<bool(int64_t page)>& print)
{
    const int32_t count = copies < 1 ? 1 : copies;
    // Two copies of pages 1 .. 2 go out as 1, 2, 1, 2 collated and as 1, 1, 2, 2 uncollated.
    const int32_t sets = collate ? count : 1;
    const int32_t inARow = collate ? 1 : count;
    int64_t sheets = 0;
    for (int32_t set = 0; set < sets; ++set)
    {
        for (int64_t page = range.from; page <= range.to; ++page)
        {
            for (int32_t k = 0; k < inARow; ++k)
            {
                // Counted before the call, so the sheet at which print answers false is included.
                ++sheets;
                if (!print(page))
                    return sheets;
            }
        }
    }
    return sheets;
}

std::wstring FormatPrintFooter(int64_t numberInRange, int64_t pagesInRange)
{
    wchar_t text[64];
    swprintf(text, 64, L"- %lld / %lld -", static_cast<long long>(numberInRange), static_cast<long long>(pagesInRange));
    return text;
}
