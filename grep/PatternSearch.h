#pragma once
// The inner loop of the grep tool's scan: every position of a byte pattern in a memory block.
#include <cstddef>
#include <cstdint>
#include <vector>

// Tests the start positions from .. starts-1 of data, which holds starts + length - 1 bytes
// (length >= 1), and appends base + position for each match, ascending, until hits holds
// limit entries. Returns the position to go on from: starts when all were tested.
size_t FindPatternPositions(const uint8_t* data, size_t from, size_t starts, const uint8_t* pattern,
                            size_t length, int64_t base, std::vector<int64_t>* hits, size_t limit);
