// Times the editor's replace-all over a file opened as the document (direct mode), the whole
// engine as the editing worker runs it: every replacement its own undo step, watch points and
// progress counted.
//   bench_replace.exe forward|backward <file> <pattern text> <replacement text> [runs]
// Each run opens the file afresh and replaces from offset 0 (forward) or from the end
// (backward). Prints the median time, the replacements made and the size afterwards.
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

namespace
{
std::vector<uint8_t> Bytes(const wchar_t* text)
{
    std::vector<uint8_t> bytes;
    for (const wchar_t* c = text; *c; ++c)
        bytes.push_back(static_cast<uint8_t>(*c));
    return bytes;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 5)
    {
        std::fprintf(stderr, "usage: bench_replace forward|backward <file> <pattern> <replacement> [runs]\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    const bool forward = mode == L"forward";
    const int runs = argc > 5 ? std::max(1, _wtoi(argv[5])) : 5;

    BenchView view;
    BinDumpAction_CL* action = view.action;
    view.m_ReplacePattern = Bytes(argv[3]);
    view.m_Replacement = Bytes(argv[4]);
    view.m_Direction = forward ? 1 : 0;

    std::vector<double> times;
    int64_t count = 0;
    int64_t size = 0;
    int64_t after = 0;
    for (int i = 0; i < runs; ++i)
    {
        action->Close();
        const HRESULT hr = action->Open(argv[2], std::wstring(), true);
        if (FAILED(hr))
        {
            std::fprintf(stderr, "cannot open the document (0x%08lx)\n", static_cast<unsigned long>(hr));
            return 1;
        }
        size = action->GetSize();
        const int64_t start = forward ? 0 : size;
        view.m_SelectionAnchor = view.m_SelectionActive = view.m_Caret = start;
        EngineJob_CL job;
        const double began = BenchSeconds();
        action->RunEngine(forward ? CMD_REPLACE_ALL_FORWARD : CMD_REPLACE_ALL_BACKWARD, job);
        times.push_back(BenchSeconds() - began);
        count = view.m_ReplaceCount;
        after = action->GetSize();
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%ls median_s=%.3f replaced=%lld size=%lld after=%lld undo_records=%lld\n", mode.c_str(), median,
                static_cast<long long>(count), static_cast<long long>(size), static_cast<long long>(after),
                static_cast<long long>(action->GetUndoCount()));
    return 0;
}
