// Helper program of the save test: an editor's file side on its own, in a process that the
// test can end at any moment.
//   save_child <file> <ready event> <quit event> <moment event> <saved event> <permille>
// Opens the file through a work copy, makes the edits of SaveChildEdits, sets the ready
// event, waits for the quit event and saves the file to itself with one backup on the
// editing worker, as the editor's save does, then sets the saved event. While it saves, a watcher sets the moment event as soon as the save has
// moved permille thousandths of its bytes (the copy of the old contents, then the write of
// the new ones; 1000 and more: all of them); a negative permille sets no moment.
// Exit code: 0 after a successful save, 200 and above for a failure.
#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "editor/core/engines/EngineJob.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/files/BinDumpFile.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "library/text/StringHelpers.h"
#include "library/windows/UserMessage.h"
#include "tests/editor/core/files/SaveChildEdits.h"
#include "tests/editor/core/support/ExecutorTestModel.h"

namespace
{
// Nobody can answer a box here: it is reported and counts as a failure.
int g_boxes = 0;

int ReportBox(HWND, const wchar_t* text, const wchar_t* caption, UINT)
{
    fprintf(stderr, "message box: %s / %s\n", WideToUtf8(caption ? caption : L"").c_str(),
            WideToUtf8(text ? text : L"").c_str());
    ++g_boxes;
    return IDNO;
}

int Run(int argc, wchar_t** argv)
{
    if (argc < 7)
        return 200;
    const std::wstring path = argv[1];
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    HANDLE moment = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[4]);
    HANDLE saved = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[5]);
    const int permille = _wtoi(argv[6]);
    if (!ready || !quit || !moment || !saved)
        return 201;
    SetMessageBoxHandler(ReportBox);

    ExecutorTestModel view;
    view.m_BackupGenerations = 1;
    BinDumpFile_CL file(&view);
    if (file.OpenFile(path) != S_OK || !view.action->GetDocument().GetSource().HasWorkCopy())
        return 202;
    const int64_t oldSize = view.action->GetSize();
    MemoryEditor_CL& document = view.action->GetDocument();
    document.BeginGroup(0);
    for (const SaveChildEdit& edit : SaveChildEdits())
    {
        document.DeleteRange(edit.offset, edit.removed);
        document.InsertBytes(edit.offset, edit.inserted.data(), static_cast<int64_t>(edit.inserted.size()));
    }
    // The save copies the old contents aside, then writes the new ones.
    const int64_t bytes = oldSize + view.action->GetSize();
    const int64_t target = permille >= 1000 ? bytes : bytes * permille / 1000;
    SetEvent(ready);
    if (WaitForSingleObject(quit, 60000) != WAIT_OBJECT_0)
        return 203;

    // The job's counters are the watcher's clock; the job outlives the watcher.
    EngineJob_CL job;
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        while (permille >= 0 && !finished)
        {
            if (job.GetDone() >= target)
            {
                SetEvent(moment);
                return;
            }
            std::this_thread::yield();
        }
    });
    BinDumpProgress_CL worker(&view);
    worker.SetTitle(L"ファイルの保存中 - Corvelnaut");
    worker.m_TargetPath = path;
    worker.RunCommand(nullptr, CMD_FILE_SAVE, &job);
    finished = true;
    watcher.join();
    if (worker.m_Result != S_OK)
        return 204;
    SetEvent(saved);
    return g_boxes == 0 ? 0 : 205;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 200;
    const int result = Run(argc, argv);
    LocalFree(argv);
    return result;
}
