// Times the grep tool's result list, a virtual list view in the main dialog on the screen:
// filling it with a thousand and with a million hits (the count given to the list and the
// last row scrolled into view), and a page down with each, drawing included. A list that
// held its rows would take minutes to fill a million; a virtual list's page costs the same
// however many rows there are.
//   bench_resultlist.exe <settings file> [pages]
// Prints one line per case in ms: the fill, and the median and the 99th percentile of a page.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "grep/dialogs/MainWindow.h"
#include "library/controls/ListView.h"
#include "library/settings/Inifile.h"

namespace
{
double BenchMs()
{
    return 1000.0 * BenchSeconds();
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Fills the store with files × 1000 hits and lets the list show them; the milliseconds.
double Fill(siltmorran::MainWindow_CL& main, int files)
{
    main.Results().Clear();
    std::vector<int64_t> offsets(1000);
    for (int file = 0; file < files; ++file)
    {
        for (size_t k = 0; k < offsets.size(); ++k)
            offsets[k] = static_cast<int64_t>(file) * 0x100000000LL + static_cast<int64_t>(k * 3);
        main.Results().AddHits(L"C:\\many\\f" + std::to_wstring(file) + L".bin", offsets.data(), offsets.size());
    }
    const double start = BenchMs();
    main.OnRefreshTimer();
    UpdateWindow(main.ResultList()->Window());
    return BenchMs() - start;
}

// Pages down from the top, drawing each; the milliseconds of each page.
std::vector<double> Pages(HWND list, int pages)
{
    SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    UpdateWindow(list);
    Pump();
    std::vector<double> times;
    for (int page = 0; page < pages; ++page)
    {
        const double start = BenchMs();
        SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(list);
        times.push_back(BenchMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times;
}

void Report(const char* name, double fillMs, const std::vector<double>& pages)
{
    std::printf("%-14s fill %9.1f ms   page median %6.2f ms  p99 %6.2f ms\n", name, fillMs, pages[pages.size() / 2],
                pages[std::min(pages.size() - 1, pages.size() * 99 / 100)]);
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2)
    {
        std::fprintf(stderr, "usage: bench_resultlist <settings file> [pages]\n");
        return 2;
    }
    const int pages = argc > 2 ? std::max(1, _wtoi(argv[2])) : 200;
    InitCommonControls();
    InitInifile(argv[1]);
    siltmorran::MainWindow_CL main;
    if (!main.CreateModeless(0, 0, nullptr))
    {
        std::fprintf(stderr, "the main dialog did not open\n");
        return 1;
    }
    Pump();
    HWND list = main.ResultList()->Window();
    const double thousandFill = Fill(main, 1);
    const std::vector<double> thousandPages = Pages(list, pages);
    const double millionFill = Fill(main, 1000);
    const std::vector<double> millionPages = Pages(list, pages);
    Report("1000 rows", thousandFill, thousandPages);
    Report("1000000 rows", millionFill, millionPages);
    DestroyWindow(main.Window());
    return 0;
}
