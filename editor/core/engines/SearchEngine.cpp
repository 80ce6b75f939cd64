#include "editor/core/engines/SearchEngine.h"

#include <algorithm>

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/core/engines/ByteScan.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/document/MemoryEditor.h"

// The engines scan blocks of the document read straight from the piece chain, a megabyte
// of positions at a time, and count progress per block. The cancel flag is read before every
// block and whenever candidate comparisons have cost COMPARE_BUDGET bytes, so that even a
// pattern that nearly matches everywhere stops within milliseconds.
namespace
{
constexpr int64_t BLOCK_POSITIONS = int64_t(1) << 20;
constexpr int64_t COMPARE_BUDGET = int64_t(32) << 20;

// Reads length bytes at offset into buffer (grown as needed); false when the document
// delivers fewer, which ends a scan as if the document ended there.
bool ReadBlock(BinDumpAction_CL& action, std::vector<uint8_t>& buffer, int64_t offset, int64_t length)
{
    if (buffer.size() < static_cast<size_t>(length))
        buffer.resize(static_cast<size_t>(length));
    return action.GetDocument().Read(buffer.data(), offset, length) == length;
}

// The pattern repeated end to end, long enough to lay it beside a block at any phase.
std::vector<uint8_t> RepeatedPattern(const std::vector<uint8_t>& pattern, int64_t length)
{
    std::vector<uint8_t> repeated(static_cast<size_t>(length) + pattern.size());
    std::copy(pattern.begin(), pattern.end(), repeated.begin());
    for (size_t done = pattern.size(); done < repeated.size(); done *= 2)
        std::copy_n(repeated.begin(), std::min(done, repeated.size() - done), repeated.begin() + done);
    return repeated;
}

// Common start of every search: nothing found yet, the hit offset at the start. False when
// the pattern is empty or no position lies in the search's direction.
bool BeginSearch(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start, bool backward)
{
    BinDumpModel_CL& view = *action.GetOwner();
    view.m_SearchFound = 0;
    job.start = start;
    job.found = 0;
    job.hitOffset = start;
    const int64_t size = action.GetSize();
    if (view.m_SearchPattern.empty() || start < 0 || start > size)
        return false;
    return backward ? start > 0 : start < size;
}

// While the continuation flag is set, the search skips the hit it found last.
int64_t FirstPosition(const BinDumpModel_CL& view, int64_t start, bool backward)
{
    if (view.m_SearchContinue != 1)
        return start;
    return backward ? start - 1 : start + 1;
}

// A hit selects [offset, offset + length) with the caret at its start, and the next search
// skips it; a search that ran to the end of the document clears the continuation flag; a
// cancelled one leaves the flags alone.
void EndSearch(BinDumpAction_CL& action, EngineJob_CL& job, ScanEnd_EN end, int64_t offset, int64_t length,
               int64_t hitOffset)
{
    BinDumpModel_CL& view = *action.GetOwner();
    if (end == ScanEnd_EN::EXHAUSTED)
        view.m_SearchContinue = 0;
    if (end != ScanEnd_EN::FOUND)
        return;
    view.m_Caret = offset;
    view.m_SelectionAnchor = offset;
    view.m_SelectionActive = offset + length;
    view.m_SearchFound = 1;
    view.m_SearchContinue = 1;
    job.found = 1;
    job.hitOffset = hitOffset;
}

// First position p in [*position, limit) whose byte differs from the pattern repeated from
// *position on.
ScanEnd_EN ScanMismatchForward(BinDumpAction_CL& action, EngineJob_CL& job, const std::vector<uint8_t>& pattern,
                               int64_t* position, int64_t limit)
{
    const int64_t n = static_cast<int64_t>(pattern.size());
    const std::vector<uint8_t> expected = RepeatedPattern(pattern, std::max<int64_t>(0, std::min(BLOCK_POSITIONS, limit - *position)));
    std::vector<uint8_t> buffer;
    int64_t k = 0;  // pattern index of p, modulo n
    for (int64_t p = *position; p < limit; p += BLOCK_POSITIONS, k = (k + BLOCK_POSITIONS) % n)
    {
        *position = p;
        if (job.IsCancelled())
            return ScanEnd_EN::CANCELLED;
        const int64_t count = std::min(BLOCK_POSITIONS, limit - p);
        if (!ReadBlock(action, buffer, p, count))
            return ScanEnd_EN::EXHAUSTED;
        const size_t at = FirstDifference(buffer.data(), expected.data() + k, static_cast<size_t>(count));
        job.AddDone(static_cast<int64_t>(at));
        if (at < static_cast<size_t>(count))
        {
            *position = p + static_cast<int64_t>(at);
            return ScanEnd_EN::FOUND;
        }
    }
    return ScanEnd_EN::EXHAUSTED;
}

// Last position from *position down to 0 whose byte differs from the pattern laid backwards
// with its last byte on *position: the byte at q is compared with
// pattern[(n - 1 - (first - q)) mod n].
ScanEnd_EN ScanMismatchBackward(BinDumpAction_CL& action, EngineJob_CL& job, const std::vector<uint8_t>& pattern,
                                int64_t* position)
{
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t first = *position;
    const std::vector<uint8_t> expected = RepeatedPattern(pattern, std::max<int64_t>(0, std::min(BLOCK_POSITIONS, first + 1)));
    std::vector<uint8_t> buffer;
    for (int64_t p = first; p >= 0; p -= BLOCK_POSITIONS)
    {
        *position = p;
        if (job.IsCancelled())
            return ScanEnd_EN::CANCELLED;
        const int64_t low = std::max<int64_t>(0, p - BLOCK_POSITIONS + 1);
        const int64_t count = p - low + 1;
        if (!ReadBlock(action, buffer, low, count))
            return ScanEnd_EN::EXHAUSTED;
        const int64_t phase = ((n - 1 - (first - low)) % n + n) % n;
        const size_t at = LastDifference(buffer.data(), expected.data() + phase, static_cast<size_t>(count));
        if (at < static_cast<size_t>(count))
        {
            job.AddDone(count - 1 - static_cast<int64_t>(at));
            *position = low + static_cast<int64_t>(at);
            return ScanEnd_EN::FOUND;
        }
        job.AddDone(count);
    }
    *position = -1;
    return ScanEnd_EN::EXHAUSTED;
}
}

ScanEnd_EN FindNextInDocument(BinDumpAction_CL& action, EngineJob_CL& job, const std::vector<uint8_t>& pattern,
                              int64_t* position, int64_t limit, ScanBlock_CL* kept)
{
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t blockMax = std::max(BLOCK_POSITIONS, n);
    ScanBlock_CL local;
    ScanBlock_CL& block = kept ? *kept : local;
    int64_t p = *position;
    while (p < limit)
    {
        *position = p;
        if (job.IsCancelled())
            return ScanEnd_EN::CANCELLED;
        int64_t count = std::min(blockMax, limit - p);
        const int64_t held = block.HeldFrom(p);
        if (held >= n)
        {
            // Positions whose whole pattern lies in the bytes held are tested in place.
            count = std::min(count, held - n + 1);
        }
        else
        {
            uint8_t* bytes = block.Prepare(p, count + n - 1);
            if (action.GetDocument().Read(bytes, p, count + n - 1) != count + n - 1)
                return ScanEnd_EN::EXHAUSTED;
            block.Loaded(count + n - 1);
        }
        const uint8_t* data = block.At(p);
        size_t tested = 0;
        while (tested < static_cast<size_t>(count))
        {
            int64_t budget = COMPARE_BUDGET;
            bool found = false;
            const size_t r = ScanPatternForward(data, tested, static_cast<size_t>(count), pattern.data(),
                                                static_cast<size_t>(n), &budget, &found);
            job.AddDone(static_cast<int64_t>(r - tested));
            tested = r;
            *position = p + static_cast<int64_t>(r);
            if (found)
                return ScanEnd_EN::FOUND;
            if (tested < static_cast<size_t>(count) && job.IsCancelled())
                return ScanEnd_EN::CANCELLED;
        }
        p += count;
    }
    *position = p;
    return ScanEnd_EN::EXHAUSTED;
}

ScanEnd_EN FindPreviousInDocument(BinDumpAction_CL& action, EngineJob_CL& job, const std::vector<uint8_t>& pattern,
                                  int64_t* position, int64_t end, ScanBlock_CL* kept)
{
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t blockMax = std::max(BLOCK_POSITIONS, n);
    // Positions whose pattern would reach past the end are tested without a look.
    int64_t p = std::max<int64_t>(-1, std::min(*position, end - n));
    if (p < *position)
        job.AddDone(*position - p);
    ScanBlock_CL local;
    ScanBlock_CL& block = kept ? *kept : local;
    while (p >= 0)
    {
        *position = p;
        if (job.IsCancelled())
            return ScanEnd_EN::CANCELLED;
        int64_t low = std::max<int64_t>(0, p - blockMax + 1);
        if (block.Holds(p, p + n))
        {
            // Positions whose whole pattern lies in the bytes held are tested in place.
            low = std::max(low, block.First());
        }
        else
        {
            uint8_t* bytes = block.Prepare(low, p - low + n);
            if (action.GetDocument().Read(bytes, low, p - low + n) != p - low + n)
                return ScanEnd_EN::EXHAUSTED;
            block.Loaded(p - low + n);
        }
        const int64_t count = p - low + 1;
        const uint8_t* data = block.At(low);
        size_t untested = static_cast<size_t>(count);  // positions low .. low + untested - 1 remain
        while (untested > 0)
        {
            int64_t budget = COMPARE_BUDGET;
            bool found = false;
            const size_t r = ScanPatternBackward(data, 0, untested, pattern.data(), static_cast<size_t>(n),
                                                 &budget, &found);
            if (found)
            {
                job.AddDone(static_cast<int64_t>(untested - r - 1));
                *position = low + static_cast<int64_t>(r);
                return ScanEnd_EN::FOUND;
            }
            job.AddDone(static_cast<int64_t>(untested - r));
            untested = r;
            *position = low + static_cast<int64_t>(r) - 1;
            if (untested > 0 && job.IsCancelled())
                return ScanEnd_EN::CANCELLED;
        }
        p = low - 1;
    }
    *position = -1;
    return ScanEnd_EN::EXHAUSTED;
}

void FindForward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    if (!BeginSearch(action, job, start, false))
        return;
    const std::vector<uint8_t>& pattern = action.GetOwner()->m_SearchPattern;
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t limit = action.GetSize() - n + 1;
    int64_t p = FirstPosition(*action.GetOwner(), start, false);
    job.AddTotal(limit - p);
    const ScanEnd_EN end = FindNextInDocument(action, job, pattern, &p, limit);
    EndSearch(action, job, end, p, n, p + n);
}

void FindBackward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    if (!BeginSearch(action, job, start, true))
        return;
    const std::vector<uint8_t>& pattern = action.GetOwner()->m_SearchPattern;
    const int64_t size = action.GetSize();
    int64_t p = FirstPosition(*action.GetOwner(), start, true);
    job.AddTotal(p);
    const ScanEnd_EN end = FindPreviousInDocument(action, job, pattern, &p, job.end >= 0 ? std::min(job.end, size) : size);
    EndSearch(action, job, end, p, static_cast<int64_t>(pattern.size()), p);
}

void FindMismatchForward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    if (!BeginSearch(action, job, start, false))
        return;
    const std::vector<uint8_t>& pattern = action.GetOwner()->m_SearchPattern;
    // The same limit as the exact search: the last n - 1 bytes are never tested.
    const int64_t limit = action.GetSize() - static_cast<int64_t>(pattern.size()) + 1;
    int64_t p = FirstPosition(*action.GetOwner(), start, false);
    job.AddTotal(limit - p);
    const ScanEnd_EN end = ScanMismatchForward(action, job, pattern, &p, limit);
    EndSearch(action, job, end, p, 1, p);
}

void FindMismatchBackward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    if (!BeginSearch(action, job, start, true))
        return;
    // The first tested byte is never the append position behind the last byte.
    int64_t p = std::min(FirstPosition(*action.GetOwner(), start, true), action.GetSize() - 1);
    job.AddTotal(p);
    const ScanEnd_EN end = ScanMismatchBackward(action, job, action.GetOwner()->m_SearchPattern, &p);
    EndSearch(action, job, end, p, 1, p);
}
