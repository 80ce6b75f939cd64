/*
 * Stores each hit as an index into a path list plus an offset, so that a path shared by many hits
 * is held once. AddHits appends batches until the limit flag is set, and then refuses them until
 * Clear. The lock covers one call at a time, so a count can be stale when GetHit runs, and GetHit
 * checks its index itself.
 */
#include "grep/scan/SearchResults.h"

#include <new>

SearchResults_CL::SearchResults_CL(size_t hitLimit) : m_hitLimit(hitLimit)
{
    m_section.Init();
}

void SearchResults_CL::Clear()
{
    CriticalSection_CL::Lock lock(m_section);
    // Must go together with m_paths: were it kept, a new search starting with the same file would
    // add no path and store index -1.
    m_lastPath.clear();
    // Give the memory back: a search may have held millions of hits.
    std::vector<std::wstring>().swap(m_paths);
    std::vector<SearchHit_ST>().swap(m_hits);
    m_limitReached = false;
}

// With a limit of 10 and 8 hits stored, a batch of 5 has room 2: two are kept, the flag is set and
// false is returned. A batch of exactly 2 returns true and leaves the flag clear, as nothing was
// dropped.
bool SearchResults_CL::AddHits(const std::wstring& path, const int64_t* offsets, size_t count)
{
    CriticalSection_CL::Lock lock(m_section);
    if (m_limitReached)
        return false;
    if (count == 0)
        return true;
    size_t room = m_hitLimit - m_hits.size();
    if (room == 0)
    {
        m_limitReached = true;
        return false;
    }
    try
    {
        if (path != m_lastPath)
        {
            m_paths.push_back(path);
            m_lastPath = path;
        }
        const int32_t index = static_cast<int32_t>(m_paths.size() - 1);
        size_t taken = count < room ? count : room;
        for (size_t i = 0; i < taken; ++i)
            m_hits.push_back(SearchHit_ST{index, offsets[i]});
        if (taken < count)
        {
            m_limitReached = true;
            return false;
        }
    }
    catch (const std::bad_alloc&)
    {
        // The address space ran out before the limit: keep what was recorded.
        m_limitReached = true;
        return false;
    }
    return true;
}

size_t SearchResults_CL::HitCount()
{
    CriticalSection_CL::Lock lock(m_section);
    return m_hits.size();
}

bool SearchResults_CL::LimitReached()
{
    CriticalSection_CL::Lock lock(m_section);
    return m_limitReached;
}

bool SearchResults_CL::GetHit(size_t index, std::wstring* path, int64_t* offset)
{
    CriticalSection_CL::Lock lock(m_section);
    if (index >= m_hits.size())
        return false;
    const SearchHit_ST& hit = m_hits[index];
    *path = m_paths[static_cast<size_t>(hit.pathIndex)];
    *offset = hit.offset;
    return true;
}

std::vector<std::wstring> SearchResults_CL::Paths()
{
    CriticalSection_CL::Lock lock(m_section);
    return m_paths;
}

std::vector<SearchHit_ST> SearchResults_CL::Hits()
{
    CriticalSection_CL::Lock lock(m_section);
    return m_hits;
}

void SearchResults_CL::SetPatternLength(int64_t length)
{
    CriticalSection_CL::Lock lock(m_section);
    m_patternLength = length;
}

int64_t SearchResults_CL::PatternLength()
{
    CriticalSection_CL::Lock lock(m_section);
    return m_patternLength;
}
