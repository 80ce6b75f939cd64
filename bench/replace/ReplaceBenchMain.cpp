// Times the editor's replace-all over a file opened as the document (direct mode), the whole
// engine as the editing worker runs it: every replacement its own undo step, watch points and
// progress counted.
//   bench_replace.exe forward|backward <file> <pattern text> <replacement text> [runs]
// Each run opens the file afresh and replaces from offset 0 (forward) or from the end
// (backward). Prints the median time, the replacements made and the size afterwards.
//   bench_replace.exe repeat <file> <pattern text> <replacement text> [runs]
// Opens the file once and replaces forward again and again in the same document, pattern by
// replacement and back, keeping every undo step. Prints each run's time and the memory the
// process holds after it, with the bytes each replacement added in all and in the undo
// history (by the history's own count).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "bench/support/BenchMemory.h"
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

int Repeat(BenchView& view, const wchar_t* path, const std::vector<uint8_t>& pattern,
           const std::vector<uint8_t>& replacement, int runs)
{
    BinDumpAction_CL* action = view.action;
    const int64_t before = BenchPrivateBytes();
    const HRESULT hr = action->Open(path, std::wstring(), true);
    if (FAILED(hr))
    {
        std::fprintf(stderr, "cannot open the document (0x%08lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }
    view.m_Direction = 1;
    std::vector<double> times;
    std::vector<double> perReplacement;
    std::vector<double> perStep;
    const MemoryEditorHistory_CL& history = action->GetDocument().GetHistory();
    int64_t held = BenchPrivateBytes();
    int64_t historyHeld = history.GetHeldBytes();
    std::printf("opened: private_mb=%.1f (before %.1f)\n", held / 1048576.0, before / 1048576.0);
    for (int i = 0; i < runs; ++i)
    {
        const bool back = i % 2 == 1;
        view.m_ReplacePattern = back ? replacement : pattern;
        view.m_Replacement = back ? pattern : replacement;
        view.m_SelectionAnchor = view.m_SelectionActive = view.m_Caret = 0;
        EngineJob_CL job;
        const double began = BenchSeconds();
        action->RunEngine(CMD_REPLACE_ALL_FORWARD, job);
        const double seconds = BenchSeconds() - began;
        const int64_t now = BenchPrivateBytes();
        const int64_t count = view.m_ReplaceCount;
        const int64_t historyNow = history.GetHeldBytes();
        const double steps = static_cast<double>(std::max<int64_t>(1, count));
        const double bytes = static_cast<double>(now - held) / steps;
        const double stepBytes = static_cast<double>(historyNow - historyHeld) / steps;
        times.push_back(seconds);
        perReplacement.push_back(bytes);
        perStep.push_back(stepBytes);
        std::printf("run=%d %s seconds=%.3f replaced=%lld private_mb=%.1f grown_mb=%.1f bytes_per_replacement=%.1f "
                    "history_bytes_per_step=%.1f undo_records=%lld\n",
                    i + 1, back ? "back" : "forth", seconds, static_cast<long long>(count), now / 1048576.0,
                    (now - held) / 1048576.0, bytes, stepBytes, static_cast<long long>(action->GetUndoCount()));
        std::fflush(stdout);
        held = now;
        historyHeld = historyNow;
    }
    std::printf("repeat median_s=%.3f median_bytes_per_replacement=%.1f median_history_bytes_per_step=%.1f\n",
                BenchMedian(times), BenchMedian(perReplacement), BenchMedian(perStep));
    const double closing = BenchSeconds();
    action->Close();
    std::printf("closed: seconds=%.3f private_mb=%.1f\n", BenchSeconds() - closing, BenchPrivateBytes() / 1048576.0);
    return 0;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 5)
    {
        std::fprintf(stderr, "usage: bench_replace forward|backward|repeat <file> <pattern> <replacement> [runs]\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    const bool forward = mode == L"forward";
    const int runs = argc > 5 ? std::max(1, _wtoi(argv[5])) : 5;

    BenchView view;
    BinDumpAction_CL* action = view.action;
    if (mode == L"repeat")
        return Repeat(view, argv[2], Bytes(argv[3]), Bytes(argv[4]), runs);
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
    std::printf("%ls median_s=%.3f replaced=%lld size=%lld after=%lld undo_records=%lld\n", mode.c_str(), BenchMedian(times),
                static_cast<long long>(count), static_cast<long long>(size), static_cast<long long>(after),
                static_cast<long long>(action->GetUndoCount()));
    return 0;
}
