#pragma once
// Where "ウインドウを並べる" puts the compare bar and the two editors: the bar in a strip
// across the top of the work area and the editors side by side below it, so that neither
// editor ever lies over the bar.
#include <windows.h>

struct CompareTiling_ST
{
    RECT bar;      // the bar's window, its size kept, centred in the strip
    RECT own;      // the active editor: the left half below the strip
    RECT partner;  // the passive editor: the right half below the strip
};

CompareTiling_ST TileForComparison(const RECT& workArea, SIZE barSize);
