#pragma once
// The editing worker: runs one long editing command (save, open copy, dump image, fill,
// searches, replace-all) on a worker thread behind the progress dialog, which appears after 3 s.
// Built on the caller's stack for one run; the caller reads the results afterwards.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/files/SaveToFile.h"
#include "library/threads/EasyProgress.h"

class BinDumpModel_CL;

class BinDumpProgress_CL : public EasyProgress_CL
{
public:
    static constexpr uint32_t SHOW_DELAY_MS = 3000;
    // Bytes changed per step of a fill: small enough that a cancel stops it at once.
    static constexpr int64_t FILL_CHUNK_BYTES = 0x100000;
    // How often the dialog carries the job's counters to the bar.
    static constexpr UINT POLL_MS = 100;
    static constexpr UINT_PTR TIMER_JOB_POLL = 0x11221235;

    // owner: the view whose executor the job uses.
    explicit BinDumpProgress_CL(BinDumpModel_CL* owner);
    // Waits for the worker before the fields go.
    ~BinDumpProgress_CL() override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The job, on the worker thread; argument1 is the command identifier.
    void Run(UINT_PTR argument1, UINT_PTR argument2) override;
    void OnExit(int32_t) override {}
    using EasyProgress_CL::Run;

    // Runs the command modally over ownerWindow with job as its cancel flag, counters and
    // search results (the worker's own job when null). Returns when the dialog has ended.
    void RunCommand(HWND ownerWindow, int commandId, EngineJob_CL* job = nullptr);
    // The executor's seam: runs each long command through a worker over the view's
    // dialog-owner window, and rethrows an out-of-memory failure of the job on the
    // user-interface thread, where the executor reports it.
    static BinDumpAction_CL::JobRunner MakeJobRunner(BinDumpModel_CL* view);

    // Fills [m_FillFirst, m_FillEnd) of the view with its fill pattern as one undo step,
    // chunk by chunk, the pattern aligned to the range's first byte; stops at a cancel,
    // keeping what was filled.
    static void Fill(BinDumpAction_CL& action, EngineJob_CL& job, int64_t chunkBytes = FILL_CHUNK_BYTES);

    EngineJob_CL& Job() { return *m_pJob; }

    BinDumpModel_CL* m_pOwner;
    std::wstring m_SourcePath;    // open copy
    std::wstring m_WorkCopyPath;  // open copy
    int32_t m_Found = 0;
    int64_t m_HitOffset = 0;
    // Of the open copy, the save or the dump image; stays a failure when the job never ran.
    HRESULT m_Result = E_FAIL;
    std::wstring m_TargetPath;  // save
    // Set when the job ran out of memory (the executor's commands rethrow it).
    int32_t m_OutOfMemory = 0;

    // Sizes and file operations, replaceable by tests.
    SaveIo_ST m_SaveIo;
    uint32_t m_CopyChunkBytes;
    int64_t m_FillChunkBytes = FILL_CHUNK_BYTES;
    // Plays the save's "data_save" voice on the worker; may be empty.
    std::function<void()> m_PlaySaveVoice;

private:
    BinDumpAction_CL* Action() const;
    void RunJob(int commandId);
    void PollJob();

    EngineJob_CL m_OwnJob;
    EngineJob_CL* m_pJob;
};
