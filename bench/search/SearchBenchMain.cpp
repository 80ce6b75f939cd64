// Times the editor's search engines over a file opened as the document (direct mode):
//   bench_search.exe forward <file> <pattern text> [runs]   exact search from offset 0
//   bench_search.exe backward <file> <pattern text> [runs]  exact search from the end
//   bench_search.exe mismatch <file> [runs]                 mismatch search for 00 from 0
// Prints the median time of the runs, the throughput and what the search found.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "bench/support/BenchView.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/engines/EngineJob.h"

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 2;
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: bench_search forward|backward <file> <pattern> [runs] | mismatch <file> [runs]\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    const bool mismatch = mode == L"mismatch";
    const int runsArg = mismatch ? 3 : 4;
    const int runs = argc > runsArg ? std::max(1, _wtoi(argv[runsArg])) : 5;

    BenchView view;
    BinDumpAction_CL* action = view.action;
    const HRESULT hr = action->Open(argv[2], std::wstring(), true);
    if (FAILED(hr))
    {
        std::fprintf(stderr, "cannot open the document (0x%08lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }
    const int64_t size = action->GetSize();
    if (mismatch)
    {
        view.m_SearchPattern = {0};
    }
    else
    {
        if (argc < 4)
            return 2;
        for (const wchar_t* c = argv[3]; *c; ++c)
            view.m_SearchPattern.push_back(static_cast<uint8_t>(*c));
    }
    const int command = mode == L"forward" ? CMD_SEARCH_NEXT : mode == L"backward" ? CMD_SEARCH_PREV : CMD_MISMATCH_NEXT;
    const int64_t start = mode == L"backward" ? size : 0;

    std::vector<double> times;
    int32_t found = 0;
    int64_t hit = 0;
    for (int i = 0; i < runs; ++i)
    {
        view.m_SelectionAnchor = view.m_SelectionActive = view.m_Caret = start;
        view.m_SearchContinue = 0;
        EngineJob_CL job;
        const double began = BenchSeconds();
        action->RunEngine(command, job);
        times.push_back(BenchSeconds() - began);
        found = job.found;
        hit = job.hitOffset;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%ls median_s=%.3f MBps=%.0f found=%d hit=%lld size=%lld\n", mode.c_str(), median,
                static_cast<double>(size) / median / 1e6, found, static_cast<long long>(hit),
                static_cast<long long>(size));
    return 0;
}
