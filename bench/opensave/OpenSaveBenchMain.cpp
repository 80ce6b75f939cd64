// Times the editor's open and save on real files, through the same worker and progress
// dialog the editor uses: opening a large file in the normal mode (work copy), saving it to
// itself with one backup generation, opening a 4 GiB file directly, and filling 64 MiB; and
// the system's own CopyFileW of the same file, the floor of any copy under the same Wine.
//   bench_opensave.exe <data folder> open|save|direct|fill|copy|copysave
// The folder holds "big.bin" (the large file, real data) and "sparse.bin" (4 GiB, sparse).
// "copy" copies big.bin to "work" (what the open does); "copysave" copies big.bin to
// "big.bin.bak" and "work" back to big.bin (what the save does); the script removes the copies.
// Runs one case and prints its milliseconds; the script runs each case many times.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/BenchClock.h"
#include "bench/support/BenchView.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/files/BinDumpFile.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/files/SaveToFile.h"
#include "library/windows/UserMessage.h"

namespace
{
// The large-file question: the normal mode or the direct one, as the case needs.
int g_largeFileAnswer = IDNO;
int g_unexpectedBoxes = 0;

int AnswerBox(HWND, const wchar_t* text, const wchar_t* caption, UINT)
{
    if (std::wstring(caption ? caption : L"") == L"ユーザー確認 - Corvelnaut")
        return g_largeFileAnswer;
    fwprintf(stderr, L"unexpected message box: %ls / %ls\n", caption ? caption : L"", text ? text : L"");
    ++g_unexpectedBoxes;
    return IDOK;
}

double NowMs()
{
    return 1000.0 * BenchSeconds();
}

bool Check(HRESULT result, const char* what)
{
    if (result == S_OK)
        return true;
    fprintf(stderr, "%s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    return false;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3)
    {
        fprintf(stderr, "usage: bench_opensave <data folder> open|save|direct|fill\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const std::wstring what = argv[2];
    const std::wstring big = folder + L"\\big.bin";
    SetMessageBoxHandler(AnswerBox);
    BenchView view;
    view.m_BackupGenerations = 1;
    BinDumpFile_CL file(&view);
    {
        // A running editor has shown windows before: the first dialog of a process (fonts,
        // common controls) is not part of an open or a save.
        BinDumpProgress_CL warmUp(&view);
        warmUp.RunCommand(nullptr, 0);
    }
    double elapsed = 0;
    if (what == L"open")
    {
        g_largeFileAnswer = IDNO;
        const double start = NowMs();
        if (!Check(file.OpenFile(big), "open"))
            return 1;
        elapsed = NowMs() - start;
        if (!view.action->GetDocument().GetSource().HasWorkCopy())
            return 1;
    }
    else if (what == L"save")
    {
        g_largeFileAnswer = IDNO;
        if (!Check(file.OpenFile(big), "open"))
            return 1;
        // One changed byte makes it a real save: the old contents go to the backup.
        uint8_t byte = 0;
        view.action->ReadRange(&byte, 0, 1);
        byte ^= 0xFF;
        view.action->BeginEditGroup(0);
        view.action->DeleteRange(0, 1);
        view.action->InsertBytes(0, &byte, 1);
        const double start = NowMs();
        if (!Check(file.SaveFile(big), "save"))
            return 1;
        elapsed = NowMs() - start;
        if (GetFileAttributesW(BackupFileName(big, 1).c_str()) == INVALID_FILE_ATTRIBUTES)
            return 1;
    }
    else if (what == L"copy" || what == L"copysave")
    {
        const std::wstring work = folder + L"\\work";
        const double start = NowMs();
        const bool copied = what == L"copy" ? CopyFileW(big.c_str(), work.c_str(), FALSE) != FALSE
                                            : CopyFileW(big.c_str(), BackupFileName(big, 1).c_str(), FALSE) &&
                                                  CopyFileW(work.c_str(), big.c_str(), FALSE);
        elapsed = NowMs() - start;
        if (!copied)
        {
            fprintf(stderr, "CopyFileW failed: %lu\n", static_cast<unsigned long>(GetLastError()));
            return 1;
        }
    }
    else if (what == L"direct")
    {
        g_largeFileAnswer = IDYES;
        const double start = NowMs();
        if (!Check(file.OpenFile(folder + L"\\sparse.bin"), "direct open"))
            return 1;
        elapsed = NowMs() - start;
        if (view.action->GetSize() != (int64_t(4) << 30))
            return 1;
    }
    else if (what == L"fill")
    {
        g_largeFileAnswer = IDYES;
        if (!Check(file.OpenFile(big), "open for the fill"))
            return 1;
        view.m_FillPattern = {0x12, 0x34, 0x56};
        view.m_FillFirst = 1;
        view.m_FillEnd = 1 + (int64_t(64) << 20);
        BinDumpProgress_CL worker(&view);
        worker.SetTitle(L"敷き詰め中");
        const double start = NowMs();
        worker.RunCommand(nullptr, CMD_EDIT_FILL_RUN);
        elapsed = NowMs() - start;
        if (worker.Job().GetDone() != (int64_t(64) << 20))
            return 1;
    }
    else
    {
        return 2;
    }
    printf("%.1f\n", elapsed);
    return g_unexpectedBoxes == 0 ? 0 : 1;
}
