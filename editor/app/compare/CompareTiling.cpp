#include "editor/app/compare/CompareTiling.h"

#include <algorithm>

CompareTiling_ST TileForComparison(const RECT& workArea, SIZE barSize)
{
    const LONG width = workArea.right - workArea.left;
    const LONG height = workArea.bottom - workArea.top;
    // A bar taller than the work area still leaves the editors a row of their own.
    const LONG barHeight = std::min<LONG>(barSize.cy, height);
    const LONG barLeft = workArea.left + std::max<LONG>(0, (width - barSize.cx) / 2);
    const LONG editorsTop = workArea.top + barHeight;
    const LONG half = width / 2;

    CompareTiling_ST tiling;
    tiling.bar = RECT{barLeft, workArea.top, barLeft + barSize.cx, workArea.top + barHeight};
    tiling.own = RECT{workArea.left, editorsTop, workArea.left + half, workArea.bottom};
    tiling.partner = RECT{workArea.left + half, editorsTop, workArea.left + 2 * half, workArea.bottom};
    return tiling;
}
