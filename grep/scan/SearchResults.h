#pragma once
// The grep tool's result store: the files with hits and the hits in the order found,
// shared by the search worker (which appends) and the user-interface thread (which
// clears, counts and lists), always under its one critical section.
#include <cstdint>
#include <string>
#include <vector>

#include "grep/scan/CriticalSection.h"

struct SearchHit_ST
{
    int32_t pathIndex; // into the found-file path list
    int64_t offset;    // of the match's first byte in that file
};

class SearchResults_CL
{
public:
    // Beyond this many hits a search stops recording: a 32-bit process could not hold an
    // unbounded list (a one-byte pattern over a large file hits at every offset).
    static constexpr size_t DEFAULT_HIT_LIMIT = 10000000;

    explicit SearchResults_CL(size_t hitLimit = DEFAULT_HIT_LIMIT);

    CriticalSection_CL& Section() { return m_section; }

    // Everything below takes the section itself.
    void Clear();
    // Appends the hits of one file. False once the limit is reached (the hits that still
    // fit are kept).
    bool AddHits(const std::wstring& path, const int64_t* offsets, size_t count);
    size_t HitCount();
    // True when a hit was dropped because the store was full: the search was cut off.
    bool LimitReached();
    size_t HitLimit() const { return m_hitLimit; }
    // The path and offset of hit index; false when there is no such hit.
    bool GetHit(size_t index, std::wstring* path, int64_t* offset);
    // Copies of the lists, for tests and checks.
    std::vector<std::wstring> Paths();
    std::vector<SearchHit_ST> Hits();

    void SetPatternLength(int64_t length);
    int64_t PatternLength();

private:
    CriticalSection_CL m_section;
    size_t m_hitLimit;
    bool m_limitReached = false;
    std::wstring m_lastPath;
    std::vector<std::wstring> m_paths;
    std::vector<SearchHit_ST> m_hits;
    int64_t m_patternLength = 0;
};
