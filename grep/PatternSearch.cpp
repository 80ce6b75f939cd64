/*
 * Finds a byte pattern by testing its first and last byte at each start position and comparing the
 * middle only where both match. FindPatternPositions handles the empty cases, then picks the SSE2
 * loop or the scalar one; the SSE2 loop leaves its tail to the scalar one. Both stop at the limit
 * with the position to resume from.
 */
#include "grep/PatternSearch.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define PATTERN_SEARCH_SSE2 1
#endif

namespace
{
// The length test also keeps length - 2 from wrapping round for a one-byte pattern.
bool RestMatches(const uint8_t* at, const uint8_t* pattern, size_t length)
{
    // The first and the last byte are known to match already.
    return length <= 2 || std::memcmp(at + 1, pattern + 1, length - 2) == 0;
}

size_t FindScalar(const uint8_t* data, size_t from, size_t starts, const uint8_t* pattern, size_t length,
                  int64_t base, std::vector<int64_t>* hits, size_t limit)
{
    const uint8_t first = pattern[0];
    const uint8_t last = pattern[length - 1];
    // Advancing by one after a match reports overlapping ones too: "aa" in "aaa" is found at 0 and
    // 1.
    for (size_t i = from; i < starts; ++i)
    {
        if (data[i] == first && data[i + length - 1] == last && RestMatches(data + i, pattern, length))
        {
            hits->push_back(base + static_cast<int64_t>(i));
            if (hits->size() >= limit)
                return i + 1;
        }
    }
    return starts;
}

#ifdef PATTERN_SEARCH_SSE2
// Sixteen positions at a time: a position is a candidate only when both its first and its
// last byte match, which leaves few candidates even for two-byte patterns.
__attribute__((target("sse2"))) size_t FindSse2(const uint8_t* data, size_t from, size_t starts,
                                                const uint8_t* pattern, size_t length, int64_t base,
                                                std::vector<int64_t>* hits, size_t limit)
{
    const __m128i first = _mm_set1_epi8(static_cast<char>(pattern[0]));
    const __m128i last = _mm_set1_epi8(static_cast<char>(pattern[length - 1]));
    size_t i = from;
    // The tail load ends at byte i + length + 14, at most starts + length - 2, which is the last
    // byte of the block.
    for (; i + 16 <= starts; i += 16)
    {
        __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + length - 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last))));
        // The lowest set bit is the earliest position, so hits stay ascending: mask 5 gives i,
        // then i + 2. Candidates left in the mask when the limit is reached are tested again by a
        // call resuming at at + 1.
        while (mask)
        {
            size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            if (RestMatches(data + at, pattern, length))
            {
                hits->push_back(base + static_cast<int64_t>(at));
                if (hits->size() >= limit)
                    return at + 1;
            }
        }
    }
    // Fewer than sixteen start positions remain for the scalar loop.
    return FindScalar(data, i, starts, pattern, length, base, hits, limit);
}

bool HasSse2()
{
#ifdef __x86_64__
    // SSE2 is part of the x86-64 baseline; 32-bit processors have to be asked.
    return true;
#else
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
#endif
}
#endif
}

size_t FindPatternPositions(const uint8_t* data, size_t from, size_t starts, const uint8_t* pattern,
                            size_t length, int64_t base, std::vector<int64_t>* hits, size_t limit)
{
    if (length == 0 || from >= starts)
        return starts;
    // The loops test the limit only after adding a hit, so a list already full must be turned away
    // here.
    if (hits->size() >= limit)
        return from;
#ifdef PATTERN_SEARCH_SSE2
    if (HasSse2())
        return FindSse2(data, from, starts, pattern, length, base, hits, limit);
#endif
    return FindScalar(data, from, starts, pattern, length, base, hits, limit);
}
