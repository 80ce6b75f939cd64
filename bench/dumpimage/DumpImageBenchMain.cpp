// Times the dump image of a whole file opened as the document (direct mode), as the editing
// worker writes it: the text column decoded and the file written in the named encoding.
//   bench_dumpimage.exe <file> <output file> ASCII|SHIFT_JIS|UTF8 [runs]
// Prints the median time, the throughput over the document and the size of the output.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/core/dumpimage/WriteDumpImage.h"
#include "editor/core/engines/EngineJob.h"
#include "bench/support/BenchClock.h"
#include "bench/support/BenchView.h"

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 4)
    {
        std::fprintf(stderr, "usage: bench_dumpimage <file> <output file> ASCII|SHIFT_JIS|UTF8 [runs]\n");
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, _wtoi(argv[4])) : 5;
    BenchView view;
    BinDumpAction_CL* action = view.action;
    const HRESULT hr = action->Open(argv[1], std::wstring(), true);
    if (FAILED(hr))
    {
        std::fprintf(stderr, "cannot open the document (0x%08lx)\n", static_cast<unsigned long>(hr));
        return 1;
    }
    int32_t encoding = -1;
    for (int32_t i = 0; i < TEXT_ENCODING_COUNT; ++i)
    {
        if (std::wstring(view.m_TextDecoder.Encoder(i)->Name()) == argv[3])
            encoding = i;
    }
    if (encoding < 0)
        return 2;

    DumpImageRequest_ST request;
    request.document = action;
    request.path = argv[2];
    request.start = 0;
    request.end = action->GetSize();
    request.fileEncoding = encoding;
    request.displayEncoding = encoding;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        EngineJob_CL job;
        const double began = BenchSeconds();
        if (WriteDumpImage(job, request) != S_OK)
            return 1;
        times.push_back(BenchSeconds() - began);
    }
    const double median = BenchMedian(times);
    WIN32_FILE_ATTRIBUTE_DATA output = {};
    GetFileAttributesExW(request.path.c_str(), GetFileExInfoStandard, &output);
    const unsigned long long outputBytes = (static_cast<unsigned long long>(output.nFileSizeHigh) << 32) | output.nFileSizeLow;
    std::printf("%ls median_s=%.3f MBps=%.0f output=%llu\n", argv[3], median,
                static_cast<double>(request.end) / median / 1e6, outputBytes);
    return 0;
}
