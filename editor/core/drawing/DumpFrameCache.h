#pragma once
// What the dump view's back buffer shows, as keys per row and per cell, so that a caret
// move or a one-byte edit renders only the rows whose keys changed.
#include <cstdint>
#include <vector>

struct DumpFrameCache_ST
{
    static constexpr uint32_t UNKNOWN = 0xFFFFFFFF;

    // Empties the cache for a non-positive dimension; otherwise, when the dimensions
    // differ from the stored ones, stores them and marks every key unknown.
    void Ensure(int32_t rowCount, int32_t columnCount);
    // Forgets everything: the next Ensure starts afresh.
    void Reset() { Ensure(0, 0); }
    uint32_t& CellKey(int32_t row, int32_t column) { return cellKeys[static_cast<size_t>(row) * columns + column]; }

    uint32_t headerKey = UNKNOWN;    // of the column header
    int64_t topRow = -1;             // the document row the first screen row shows; -1 unknown
    std::vector<uint32_t> rowKeys;   // rows
    std::vector<uint32_t> cellKeys;  // rows x columns, row by row
    int32_t rows = 0;
    int32_t columns = 0;
};
