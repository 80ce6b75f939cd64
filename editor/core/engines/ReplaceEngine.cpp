#include "editor/core/engines/ReplaceEngine.h"

#include <algorithm>
#include <memory>
#include <new>

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/watch/BinDumpMark.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/engines/SearchEngine.h"

namespace
{
// Address space set aside while a replace-all runs. When memory runs out half way through a
// replacement it is given back first, so that taking that replacement back and telling the
// user find room.
constexpr SIZE_T OUT_OF_MEMORY_RESERVE = 1 << 20;

void ReleaseReserve(void* reserve)
{
    VirtualFree(reserve, 0, MEM_RELEASE);
}

using Reserve = std::unique_ptr<void, void (*)(void*)>;

Reserve MakeReserve()
{
    return Reserve(VirtualAlloc(nullptr, OUT_OF_MEMORY_RESERVE, MEM_RESERVE, PAGE_NOACCESS), &ReleaseReserve);
}

// Nothing replaced yet; false when there is no pattern or the start lies outside the document.
bool BeginReplace(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    BinDumpModel_CL& view = *action.GetOwner();
    view.m_ReplaceCount = 0;
    view.m_ReplaceStopped = 0;
    job.start = start;
    job.found = 0;
    job.hitOffset = 0;
    job.outOfMemory = 0;
    return !view.m_ReplacePattern.empty() && start >= 0 && start <= action.GetSize();
}

// Replaces the n bytes of the hit at p as one undo step. The hit is selected (it is where the
// caret goes back to when this step is undone by the next one's group); watch points inside
// it are erased and later ones end up moved by m - n.
// False when memory ran out (the job says so): the replacement has then been taken back whole, so the document
// holds only complete replacements, each its own undo step. Should even that fail, the out
// of memory goes on to the executor's warning.
bool ReplaceHit(BinDumpAction_CL& action, EngineJob_CL& job, int64_t p, int64_t n, Reserve& reserve)
{
    BinDumpModel_CL& view = *action.GetOwner();
    const std::vector<uint8_t>& replacement = view.m_Replacement;
    const int64_t m = static_cast<int64_t>(replacement.size());
    const bool wasModified = action.IsModified();
    action.InvalidateCache();
    bool begun = false;
    try
    {
        action.BeginEditGroup(view.m_Caret);
        begun = true;
        action.DeleteRange(p, n);
        if (m > 0)
            action.InsertBytes(p, replacement.data(), m);
    }
    catch (const std::bad_alloc&)
    {
        // Without its marker the step has not begun and there is nothing to take back.
        if (begun)
        {
            reserve.reset();
            action.DiscardEditGroup();
        }
        if (!wasModified)
            action.ClearModified();
        job.outOfMemory = 1;
        return false;
    }
    view.m_Caret = p;
    view.m_SelectionAnchor = p;
    view.m_SelectionActive = p + n;
    job.found = 1;
    job.hitOffset = p;
    // The watch points move only once the replacement stands.
    action.GetMarks().AdjustAfterDelete(p, n);
    if (m > 0)
        action.GetMarks().ShiftAfterInsert(p, m);
    // A shorter replacement at the end must not leave the selection behind the document.
    view.m_SelectionActive = std::min(view.m_SelectionActive, action.GetSize());
    ++view.m_ReplaceCount;
    return true;
}
}

void ReplaceAllForward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    BinDumpModel_CL& view = *action.GetOwner();
    if (view.m_ReplaceFromStart)
        start = 0;
    if (!BeginReplace(action, job, start) || start >= action.GetSize())
        return;
    const std::vector<uint8_t>& pattern = view.m_ReplacePattern;
    const int64_t n = static_cast<int64_t>(pattern.size());
    const int64_t m = static_cast<int64_t>(view.m_Replacement.size());
    int64_t limit = action.GetSize() - n + 1;
    job.AddTotal(limit - start);
    int64_t p = start;
    // The block read for one hit serves the next ones: the bytes behind a replacement only
    // moved by m - n.
    ScanBlock_CL block;
    Reserve reserve = MakeReserve();
    while (FindNextInDocument(action, job, pattern, &p, limit, &block) == ScanEnd_EN::FOUND)
    {
        if (!ReplaceHit(action, job, p, n, reserve))
            break;
        block.MovedFrom(p + n, m - n);
        job.AddTotal(m - n);
        limit += m - n;
        job.AddDone(n);
        // The replacement itself is never searched, so hits cannot cascade.
        p += m;
    }
    view.m_StateChanged = 1;
}

void ReplaceAllBackward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start)
{
    BinDumpModel_CL& view = *action.GetOwner();
    if (!BeginReplace(action, job, start) || start == 0)
        return;
    const std::vector<uint8_t>& pattern = view.m_ReplacePattern;
    const int64_t n = static_cast<int64_t>(pattern.size());
    job.AddTotal(start);
    int64_t p = start;
    job.caretAfter = start;
    // The bytes before a replacement stay where they were, so the block read for one hit
    // serves the next ones.
    ScanBlock_CL block;
    Reserve reserve = MakeReserve();
    while (FindPreviousInDocument(action, job, pattern, &p, action.GetSize(), &block) == ScanEnd_EN::FOUND)
    {
        if (!ReplaceHit(action, job, p, n, reserve))
            break;
        block.ChangedFrom(p);
        job.caretAfter = p;
        // The next hit must end before this replacement: the bytes just inserted are not
        // searched again, whatever they contain.
        job.AddDone(std::min(n, p + 1));
        p -= n;
        if (p < 0)
            break;
    }
    view.m_StateChanged = 1;
}
