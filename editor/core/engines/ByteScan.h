#pragma once
// The inner loops of the search engines: pattern and difference scans over a block of bytes
// in memory, sixteen positions at a time where the processor allows.
#include <cstddef>
#include <cstdint>

// Tests the start positions from .. to-1 of data, which holds to + n - 1 bytes (n >= 1),
// lowest first. Answers the first match with *found set; otherwise the first position not
// tested: to, or less once the byte comparisons of candidates have used up *budget (which
// then is 0 or less), so that a caller can poll for cancelling between calls.
size_t ScanPatternForward(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern, size_t n,
                          int64_t* budget, bool* found);

// The same, highest position first: answers the last match with *found set; otherwise the
// lowest position tested: from when all were tested, more when the budget ran out.
size_t ScanPatternBackward(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern, size_t n,
                           int64_t* budget, bool* found);

// Index of the first byte where a and b differ; length when they are equal.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t length);
// Index of the last byte where a and b differ; length when they are equal.
size_t LastDifference(const uint8_t* a, const uint8_t* b, size_t length);
