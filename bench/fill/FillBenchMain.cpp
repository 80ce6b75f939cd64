// Times the editor's fill over a file opened as the document (direct mode), as the editing
// worker runs it: chunk by chunk, each chunk inserted before the old bytes go, one undo group.
//   bench_fill.exe <file> <pattern in hexadecimal> [runs]
// Each run opens the file afresh and fills it whole. Prints the median time, the size and
// the undo records the fill left.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "bench/support/BenchView.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/worker/BinDumpProgress.h"

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
    {
        std::fprintf(stderr, "usage: bench_fill <file> <pattern in hexadecimal> [runs]\n");
        return 2;
    }
    std::vector<uint8_t> pattern;
    for (const wchar_t* c = argv[2]; c[0] && c[1]; c += 2)
        pattern.push_back(static_cast<uint8_t>(std::stoul(std::wstring(c, 2), nullptr, 16)));
    const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 5;
    if (pattern.empty())
    {
        std::fprintf(stderr, "an empty pattern fills nothing\n");
        return 2;
    }

    BenchView view;
    BinDumpAction_CL* action = view.action;
    view.m_FillPattern = pattern;
    std::vector<double> times;
    int64_t size = 0;
    for (int i = 0; i < runs; ++i)
    {
        action->Close();
        const HRESULT hr = action->Open(argv[1], std::wstring(), true);
        if (FAILED(hr))
        {
            std::fprintf(stderr, "cannot open the document (0x%08lx)\n", static_cast<unsigned long>(hr));
            return 1;
        }
        size = action->GetSize();
        view.m_FillFirst = 0;
        view.m_FillEnd = size;
        EngineJob_CL job;
        const double began = BenchSeconds();
        BinDumpProgress_CL::Fill(*action, job);
        times.push_back(BenchSeconds() - began);
    }
    std::printf("fill median_s=%.3f size=%lld undo_records=%lld\n", BenchMedian(times),
                static_cast<long long>(size), static_cast<long long>(action->GetUndoCount()));
    return 0;
}
