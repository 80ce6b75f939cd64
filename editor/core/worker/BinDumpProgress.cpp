/*
 * Runs one long command on a worker while the calling thread waits in a modal dialog. RunCommand
 * selects the job object and passes the command number through the base class to Run, which sets
 * up COM and lets RunJob dispatch to the copy, save, fill, dump image or search code. When the job
 * ends, normally or by an exception, Run posts the dialog's close. RunCommand then joins the
 * worker before it copies the search results out, and MakeJobRunner wraps the whole sequence for
 * the executor.
 */
#include "editor/core/worker/BinDumpProgress.h"

#include <objbase.h>

#include <algorithm>
#include <new>
#include <vector>

#include "editor/core/dumpimage/WriteDumpImage.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/files/FileCopy.h"
#include "library/log/LogFile.h"

// The job runs on the worker while the user-interface thread sits in the dialog's modal
// loop, so it uses the document and the view's fields without locks. Jobs report into an
// EngineJob_CL (atomic counters and cancel flag, no window); the dialog carries the counters
// to the bar on a timer and hands the cancel button on to the job at once. Exceptions never
// leave the worker: they end the job and are reported on the user-interface thread.

namespace
{
const wchar_t TITLE_PLACEHOLDER[] = L"タイトル";

// Repeats the pattern so that a chunk at pattern phase k starts at tile + k.
std::vector<uint8_t> MakeTile(const std::vector<uint8_t>& pattern, int64_t chunkBytes)
{
    const size_t n = pattern.size();
    // The extra n bytes let a full chunk be read even from the highest phase, n - 1. The pattern
    // must not be empty, or i % n would divide by zero; Fill returns early in that case.
    std::vector<uint8_t> tile(static_cast<size_t>(chunkBytes) + n);
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = pattern[i % n];
    return tile;
}
}

BinDumpProgress_CL::BinDumpProgress_CL(BinDumpModel_CL* owner)
    : EasyProgress_CL(TITLE_PLACEHOLDER, true), m_pOwner(owner), m_CopyChunkBytes(FILE_COPY_CHUNK_BYTES),
      m_pJob(&m_OwnJob)
{
    SetShowDelay(SHOW_DELAY_MS);
    if (owner)
        SetJobSlot(&owner->m_pJobThread);
}

BinDumpProgress_CL::~BinDumpProgress_CL()
{
    // Joined in this destructor because the fields the worker uses are destroyed before the base
    // class destructor runs.
    JoinWorker();
}

BinDumpAction_CL* BinDumpProgress_CL::Action() const
{
    // Null without an owner or when its executor is of another type; RunJob then skips the
    // commands that need it, and m_Result keeps its initial failure.
    return m_pOwner ? dynamic_cast<BinDumpAction_CL*>(m_pOwner->GetAction()) : nullptr;
}

void BinDumpProgress_CL::RunCommand(HWND ownerWindow, int commandId, EngineJob_CL* job)
{
    // The pointer is kept after the call, so a job passed in must outlive any later use of Job().
    m_pJob = job ? job : &m_OwnJob;
    if (EasyProgress_CL::Run(0, 0, ownerWindow, static_cast<UINT_PTR>(commandId), 0) == -1)
        m_Result = HRESULT_FROM_WIN32(GetLastError() != 0 ? GetLastError() : ERROR_CANNOT_MAKE);
    // The worker may write the job's results until it ends, so they are read only after the join.
    JoinWorker();
    m_Found = m_pJob->found;
    m_HitOffset = m_pJob->hitOffset;
}

BinDumpAction_CL::JobRunner BinDumpProgress_CL::MakeJobRunner(BinDumpModel_CL* view)
{
    return [view](int commandId, const wchar_t* title, EngineJob_CL& job) {
        BinDumpProgress_CL worker(view);
        worker.SetTitle(title);
        worker.RunCommand(view->m_DialogOwner, commandId, &job);
        // Run caught the original exception on the worker and left only this flag, so a new one is
        // thrown here.
        if (worker.m_OutOfMemory)
            throw std::bad_alloc();
    };
}

INT_PTR BinDumpProgress_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetTimer(dialog, TIMER_JOB_POLL, POLL_MS, nullptr);
        break;
    case WM_TIMER:
        if (wParam == TIMER_JOB_POLL)
        {
            PollJob();
            return TRUE;
        }
        break;
    case WM_COMMAND:
    {
        // The base class handles the message first, so that IsCancelled already reflects this
        // button press.
        const INT_PTR handled = EasyProgress_CL::DialogProc(dialog, message, wParam, lParam);
        if (IsCancelled())
            m_pJob->Cancel();
        return handled;
    }
    case WM_CLOSE:
        KillTimer(dialog, TIMER_JOB_POLL);
        // One last poll, since the job may have counted further after the last timer tick.
        PollJob();
        break;
    }
    return EasyProgress_CL::DialogProc(dialog, message, wParam, lParam);
}

void BinDumpProgress_CL::PollJob()
{
    // AddTotal takes an increment, so only the difference is passed: a job total of 500 with 300
    // already shown adds 200. SetDone takes the absolute count.
    AddTotal(m_pJob->GetTotal() - GetTotal());
    SetDone(m_pJob->GetDone());
}

void BinDumpProgress_CL::Run(UINT_PTR argument1, UINT_PTR)
{
    const int commandId = static_cast<int>(argument1);
    const HRESULT com = CoInitialize(nullptr);
    try
    {
        RunJob(commandId);
    }
    catch (const std::bad_alloc&)
    {
        m_OutOfMemory = 1;
        // Only these two commands turn the failure into a result here; for the others
        // m_OutOfMemory is the only sign of it.
        if (commandId == CMD_FILE_SAVE || commandId == CMD_FILE_COPY_TO_TEMP)
            m_Result = E_OUTOFMEMORY;
    }
    catch (...)
    {
        WriteLog(g_LogFile, L"編集ジョブで例外が発生しました。command = %d", commandId);
        m_Result = E_UNEXPECTED;
    }
    // S_FALSE, returned when COM was already initialised on the thread, also counts as success and
    // needs its matching call; a failed CoInitialize must not be balanced.
    if (SUCCEEDED(com))
        CoUninitialize();
    // Comes after the handlers so that a failed job also ends the modal loop in which RunCommand
    // is waiting.
    PostClose();
}

void BinDumpProgress_CL::RunJob(int commandId)
{
    EngineJob_CL& job = *m_pJob;
    BinDumpAction_CL* action = Action();
    switch (commandId)
    {
    case CMD_FILE_COPY_TO_TEMP:
        m_Result = CopyFileWithProgress(m_SourcePath, m_WorkCopyPath, OpenCopyProgressRoutine, &job, m_CopyChunkBytes);
        break;
    case CMD_FILE_SAVE:
        if (action)
        {
            // The save works on this local copy through site.fileName. Whatever name it leaves
            // there goes back to the executor even when m_Result is a failure, but not when an
            // exception is thrown.
            std::wstring fileName = action->GetFileName();
            SaveSite_ST site;
            site.document = &action->GetDocument();
            site.fileName = &fileName;
            site.window = m_pOwner->GetViewWindow();
            site.playSaveVoice = m_PlaySaveVoice;
            m_Result = SaveToFile(job, site, m_TargetPath, m_pOwner->m_BackupGenerations, m_SaveIo);
            action->SetFileName(fileName);
        }
        break;
    case CMD_EDIT_FILL_RUN:
        if (action)
            Fill(*action, job, m_FillChunkBytes);
        break;
    case CMD_DUMP_IMAGE_WRITE:
        if (action)
        {
            DumpImageRequest_ST request;
            request.document = action;
            request.path = m_pOwner->m_DumpImagePath;
            request.start = m_pOwner->m_DumpImageStart;
            request.end = m_pOwner->m_DumpImageEnd;
            request.fileEncoding = m_pOwner->m_DumpImageEncoder;
            request.displayEncoding = m_pOwner->m_TextDecoder.CurrentIndex();
            request.window = m_pOwner->GetViewWindow();
            m_Result = WriteDumpImage(job, request);
        }
        break;
    case CMD_SEARCH_PREV:
    case CMD_SEARCH_NEXT:
    case CMD_MISMATCH_PREV:
    case CMD_MISMATCH_NEXT:
    case CMD_REPLACE_ALL_BACKWARD:
    case CMD_REPLACE_ALL_FORWARD:
        // Hits come back through job, not through m_Result, which these commands leave unchanged.
        if (action)
            action->RunEngine(commandId, job);
        break;
    default:
        break;
    }
}

void BinDumpProgress_CL::Fill(BinDumpAction_CL& action, EngineJob_CL& job, int64_t chunkBytes)
{
    BinDumpModel_CL& view = *action.GetOwner();
    const std::vector<uint8_t>& pattern = view.m_FillPattern;
    if (pattern.empty())
        return;
    if (chunkBytes <= 0)
        chunkBytes = FILL_CHUNK_BYTES;
    const int64_t size = action.GetSize();
    // Both ends are clamped to the document: with size 100, a range of 90 to 120 becomes 90 to
    // 100, and one that starts at 150 becomes empty.
    const int64_t first = std::max<int64_t>(0, std::min(view.m_FillFirst, size));
    const int64_t end = std::max(first, std::min(view.m_FillEnd, size));
    const int64_t n = static_cast<int64_t>(pattern.size());

    // Whatever happens, the view must not show cached bytes of before the fill.
    struct AfterFill
    {
        BinDumpAction_CL& action;
        BinDumpModel_CL& view;
        ~AfterFill()
        {
            action.InvalidateCache();
            view.m_StateChanged = 1;
        }
    } after{action, view};

    job.AddTotal(end - first);
    action.BeginEditGroup(view.m_Caret);
    // A short range gets a short tile instead of a full chunk. The lower bound of 1 keeps the
    // chunk length positive for an empty range, for which the loop does not run.
    const std::vector<uint8_t> tile = MakeTile(pattern, std::min(chunkBytes, std::max<int64_t>(1, end - first)));
    const int64_t tileChunk = static_cast<int64_t>(tile.size()) - n;
    // Each chunk is inserted before the old bytes are deleted: when memory runs out, the
    // insertion fails first and the document keeps its size.
    for (int64_t p = first; p < end && !job.IsCancelled();)
    {
        const int64_t count = std::min(tileChunk, end - p);
        // With a 3-byte pattern and chunks of 4, the second chunk has p - first = 4 and starts at
        // phase 1, so the pattern continues without a seam.
        action.InsertBytes(p, tile.data() + (p - first) % n, count);
        // The insertion pushed the old bytes up to p + count. Removing them restores the document
        // size, so end stays valid for the next step; a cancel is looked at only between such
        // pairs.
        action.DeleteRange(p + count, count);
        job.AddDone(count);
        p += count;
    }
}
