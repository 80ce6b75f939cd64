/*
 * Finds a byte pattern, or the first or last difference between two blocks, in memory. The public
 * functions pick an SSE2 loop when the processor has it and a scalar loop otherwise; the SSE2
 * loops take blocks of sixteen positions and leave the remainder to scalar code. Pattern scans
 * first filter positions by the pattern's first and last bytes, then compare the middle and charge
 * the whole pattern length to the caller's budget. A scan entered with a spent budget tests
 * nothing, so the caller must refill it to make progress.
 */
#include "editor/core/engines/ByteScan.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define BYTE_SCAN_SSE2 1
// Lets a single function use SSE2 even when the rest of the build does not assume it, so such
// functions may run only after HasSse2 has answered true.
#define BYTE_SCAN_TARGET __attribute__((target("sse2")))
#endif

namespace
{
// A candidate's first and last bytes match already; compares the rest and charges the budget.
bool Verify(const uint8_t* at, const uint8_t* pattern, size_t n, int64_t* budget)
{
    *budget -= static_cast<int64_t>(n);
    // The test for n <= 2 also keeps the unsigned n - 2 from wrapping when n is 1.
    return n <= 2 || std::memcmp(at + 1, pattern + 1, n - 2) == 0;
}

bool Candidate(const uint8_t* data, size_t i, const uint8_t* pattern, size_t n)
{
    return data[i] == pattern[0] && data[i + n - 1] == pattern[n - 1];
}

size_t ForwardScalar(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern, size_t n,
                     int64_t* budget, bool* found)
{
    for (size_t i = from; i < to; ++i)
    {
        // Checked before position i is tested, so the returned i is where the next call can
        // resume.
        if (*budget <= 0)
            return i;
        if (Candidate(data, i, pattern, n) && Verify(data + i, pattern, n, budget))
        {
            *found = true;
            return i;
        }
    }
    return to;
}

size_t BackwardScalar(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern, size_t n,
                      int64_t* budget, bool* found)
{
    // i stays one above the position being tested, which lets the unsigned count stop at from even
    // when that is 0.
    for (size_t i = to; i > from; --i)
    {
        if (*budget <= 0)
            return i;
        if (Candidate(data, i - 1, pattern, n) && Verify(data + i - 1, pattern, n, budget))
        {
            *found = true;
            return i - 1;
        }
    }
    return from;
}

size_t FirstDifferenceScalar(const uint8_t* a, const uint8_t* b, size_t from, size_t length)
{
    for (size_t i = from; i < length; ++i)
    {
        if (a[i] != b[i])
            return i;
    }
    return length;
}

#ifdef BYTE_SCAN_SSE2
bool HasSse2()
{
#ifdef __x86_64__
    // SSE2 is part of the x86-64 baseline, so there is nothing to ask.
    return true;
#else
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
#endif
}

// Bit k set when position base + k is a candidate (its first and last bytes match).
BYTE_SCAN_TARGET unsigned CandidateMask(const uint8_t* data, size_t base, size_t n, __m128i first, __m128i last)
{
    __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base));
    // With base + 16 <= to, this load ends at index to + n - 2 at the latest, the last byte the
    // block must hold.
    __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + base + n - 1));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last))));
}

BYTE_SCAN_TARGET unsigned EqualMask(const uint8_t* a, const uint8_t* b, size_t at)
{
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
}

BYTE_SCAN_TARGET size_t ForwardSse2(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern,
                                    size_t n, int64_t* budget, bool* found)
{
    const __m128i first = _mm_set1_epi8(static_cast<char>(pattern[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(pattern[n - 1]));
    size_t i = from;
    for (; i + 16 <= to; i += 16)
    {
        // The budget is looked at once per block, so it may go well below zero while the
        // candidates of one block are verified.
        if (*budget <= 0)
            return i;
        unsigned mask = CandidateMask(data, i, n, first, last);
        while (mask)
        {
            size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            // Clears the lowest set bit, so candidates are verified in ascending order and the
            // first match wins.
            mask &= mask - 1;
            if (Verify(data + at, pattern, n, budget))
            {
                *found = true;
                return at;
            }
        }
    }
    // Fewer than sixteen positions remain, or none; the scalar loop checks the budget again before
    // each.
    return ForwardScalar(data, i, to, pattern, n, budget, found);
}

BYTE_SCAN_TARGET size_t BackwardSse2(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern,
                                     size_t n, int64_t* budget, bool* found)
{
    const __m128i first = _mm_set1_epi8(static_cast<char>(pattern[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(pattern[n - 1]));
    size_t i = to;
    for (; i >= from + 16; i -= 16)
    {
        if (*budget <= 0)
            return i;
        // The block covers positions i - 16 to i - 1, since i is the exclusive upper end.
        unsigned mask = CandidateMask(data, i - 16, n, first, last);
        while (mask)
        {
            // Takes the highest candidate first: mask 0x0012 has 27 leading zeros, giving bit 4,
            // then bit 1 on the next pass.
            const unsigned bit = 31u - static_cast<unsigned>(__builtin_clz(mask));
            mask &= ~(1u << bit);
            const size_t at = i - 16 + bit;
            if (Verify(data + at, pattern, n, budget))
            {
                *found = true;
                return at;
            }
        }
    }
    return BackwardScalar(data, from, i, pattern, n, budget, found);
}

BYTE_SCAN_TARGET size_t FirstDifferenceSse2(const uint8_t* a, const uint8_t* b, size_t length)
{
    size_t i = 0;
    for (; i + 16 <= length; i += 16)
    {
        const unsigned equal = EqualMask(a, b, i);
        // A set bit means equal bytes, so the mask is inverted to find the first difference:
        // 0xFFF7 becomes 0x0008, which is i + 3.
        if (equal != 0xFFFFu)
            return i + static_cast<size_t>(__builtin_ctz(~equal & 0xFFFFu));
    }
    return FirstDifferenceScalar(a, b, i, length);
}

BYTE_SCAN_TARGET size_t LastDifferenceSse2(const uint8_t* a, const uint8_t* b, size_t length)
{
    size_t i = length;
    for (; i >= 16; i -= 16)
    {
        const unsigned differ = ~EqualMask(a, b, i - 16) & 0xFFFFu;
        // The highest set bit is the last difference in this block, and the blocks above it were
        // all equal.
        if (differ)
            return i - 16 + (31u - static_cast<unsigned>(__builtin_clz(differ)));
    }
    // The fewer than sixteen bytes left lie at the front of the blocks, because the loop above
    // worked down from the end.
    while (i > 0)
    {
        --i;
        if (a[i] != b[i])
            return i;
    }
    return length;
}
#endif
}

size_t ScanPatternForward(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern, size_t n,
                          int64_t* budget, bool* found)
{
    *found = false;
#ifdef BYTE_SCAN_SSE2
    if (HasSse2())
        return ForwardSse2(data, from, to, pattern, n, budget, found);
#endif
    return ForwardScalar(data, from, to, pattern, n, budget, found);
}

size_t ScanPatternBackward(const uint8_t* data, size_t from, size_t to, const uint8_t* pattern, size_t n,
                           int64_t* budget, bool* found)
{
    *found = false;
#ifdef BYTE_SCAN_SSE2
    if (HasSse2())
        return BackwardSse2(data, from, to, pattern, n, budget, found);
#endif
    return BackwardScalar(data, from, to, pattern, n, budget, found);
}

size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t length)
{
#ifdef BYTE_SCAN_SSE2
    if (HasSse2())
        return FirstDifferenceSse2(a, b, length);
#endif
    return FirstDifferenceScalar(a, b, 0, length);
}

size_t LastDifference(const uint8_t* a, const uint8_t* b, size_t length)
{
#ifdef BYTE_SCAN_SSE2
    if (HasSse2())
        return LastDifferenceSse2(a, b, length);
#endif
    for (size_t i = length; i > 0; --i)
    {
        if (a[i - 1] != b[i - 1])
            return i - 1;
    }
    return length;
}
