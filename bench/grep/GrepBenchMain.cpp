// Times the grep tool's search (walk, scan and result store, as the worker runs them) over a
// folder, and can write the hits for checking against a reference.
//   bench_grep.exe <folder> <filter> <hex pattern> <runs> [hit list file]
// Prints one line: the milliseconds of every run, then the number of hits.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/app/patterninput/HexText.h"
#include "grep/scan/FileScanner.h"
#include "grep/scan/SearchResults.h"

namespace
{
class StoreSink : public ScanSink_IF
{
public:
    explicit StoreSink(SearchResults_CL& store) : m_store(store) {}
    void OnFileStart(const std::wstring& name) override
    {
        CriticalSection_CL::Lock lock(m_store.Section());
        m_current = name;
    }
    bool OnHits(const std::wstring& path, const int64_t* offsets, size_t count) override
    {
        return m_store.AddHits(path, offsets, count);
    }

private:
    SearchResults_CL& m_store;
    std::wstring m_current;
};

std::string Utf8(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    return out;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 5)
    {
        fprintf(stderr, "usage: bench_grep <folder> <filter> <hex pattern> <runs> [hit list file]\n");
        return 2;
    }
    std::wstring folder = argv[1];
    std::wstring filter = argv[2];
    std::wstring normalised;
    std::vector<uint8_t> pattern;
    HexTextToBytes(argv[3], &normalised, &pattern);
    int runs = _wtoi(argv[4]);
    // Block size to try instead of the scanner's own (for tuning only).
    wchar_t blockText[32] = L"";
    GetEnvironmentVariableW(L"GREP_BENCH_BLOCK", blockText, 32);
    uint32_t block = blockText[0] ? static_cast<uint32_t>(_wtoi(blockText)) : FileScanner_CL::DEFAULT_BLOCK_SIZE;
    SearchResults_CL store;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < runs; ++run)
    {
        store.Clear();
        std::atomic<int> cancel{0};
        StoreSink sink(store);
        FileScanner_CL scanner(pattern, cancel, sink, block);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        scanner.ScanFolder(folder, filter, true);
        QueryPerformanceCounter(&end);
        printf("%.1f ", (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
    }
    printf("hits %d\n", static_cast<int>(store.HitCount()));
    if (argc > 5)
    {
        FILE* out = _wfopen(argv[5], L"wb");
        if (!out)
            return 1;
        std::vector<std::wstring> paths = store.Paths();
        for (const SearchHit_ST& hit : store.Hits())
        {
            std::wstring relative = paths[static_cast<size_t>(hit.pathIndex)].substr(folder.size() + 1);
            for (auto& c : relative)
                if (c == L'\\')
                    c = L'/';
            fprintf(out, "%s\t%lld\n", Utf8(relative).c_str(), static_cast<long long>(hit.offset));
        }
        fclose(out);
    }
    return 0;
}
