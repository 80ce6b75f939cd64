/*
 * Sizes the key arrays to the visible grid; an unchanged size keeps the keys, a new one makes them
 * all unknown.
 */
#include "editor/core/drawing/DumpFrameCache.h"

void DumpFrameCache_ST::Ensure(int32_t rowCount, int32_t columnCount)
{
    if (rowCount <= 0 || columnCount <= 0)
    {
        headerKey = UNKNOWN;
        topRow = -1;
        rowKeys.clear();
        cellKeys.clear();
        rows = columns = 0;
        return;
    }
    if (rowCount == rows && columnCount == columns)
        return;
    rows = rowCount;
    columns = columnCount;
    headerKey = UNKNOWN;
    topRow = -1;
    rowKeys.assign(static_cast<size_t>(rows), UNKNOWN);
    // Widened before multiplying, so the product is not formed in int32_t.
    cellKeys.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), UNKNOWN);
}
