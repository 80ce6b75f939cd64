/*
 * Builds a watch entry in one expression and reduces a set of marks to its addresses, in the order
 * GetEntries gives them, so that a test can compare them with one literal list.
 */
#pragma once
// Small builders shared by the watch-point tests.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/watch/BinDumpMark.h"

inline WatchEntry_ST Watch(int64_t address, int64_t size = 1, uint8_t flags = WATCH_FOLLOW_EDITS,
                           uint8_t colour = 0, const std::wstring& name = std::wstring())
{
    WatchEntry_ST e;
    e.address = address;
    e.size = size;
    e.flags = flags;
    e.colour = colour;
    e.name = name;
    return e;
}

inline std::vector<int64_t> Addresses(const BinDumpMark_CL& marks)
{
    std::vector<int64_t> out;
    for (const WatchEntry_ST& e : marks.GetEntries())
        out.push_back(e.address);
    return out;
}
