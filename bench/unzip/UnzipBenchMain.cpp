// Times the theme installer's archive reader: unpacks one archive into a fresh folder
// several times and prints the median and the fastest run.
//   bench_unzip <archive> <output folder> [runs]
// The output of the last run stays, so that it can be compared with another unzipper's.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "installer/zip/Zip.h"

namespace
{
// Works from the leaves up, because RemoveDirectoryW takes only an empty folder. A folder that
// does not exist is passed over: the search fails, the removal fails and neither is reported, so
// the first run can start without one.
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two entries would send the recursion back into this folder or up to
            // its parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &found));
        // An open search handle would hold the folder and keep it from being removed.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // 25000 ticks at 10000000 per second give 2.5 ms.
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) {
        fprintf(stderr, "usage: bench_unzip <archive> <output folder> [runs]\n");
        return 2;
    }
    const std::wstring archive = argv[1];
    const std::wstring output = argv[2];
    const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 7;

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // Clearing happens before the clock starts, and nothing clears after the loop, so the last
        // run's files remain.
        RemoveTree(output);
        CreateDirectoryW(output.c_str(), nullptr);
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        HRESULT read;
        int extracted;
        {
            // The inner block destroys the archive object before the clock stops, so its clean-up
            // is part of the time.
            Zip_CL zip(archive);
            read = zip.ReadDirectory();
            zip.CreateFolders(output);
            extracted = zip.ExtractAll(output);
        }
        QueryPerformanceCounter(&end);
        if (read != S_OK || extracted != 0) {
            fprintf(stderr, "bench_unzip: reading gave 0x%08lx, extracting %d\n", static_cast<unsigned long>(read),
                    extracted);
            return 1;
        }
        times.push_back(Milliseconds(start, end));
    }
    std::sort(times.begin(), times.end());
    // With 7 runs the median is sorted element 3, the fourth; an even count gives the upper of the
    // middle two.
    printf("median_ms=%.2f min_ms=%.2f runs=%d\n", times[times.size() / 2], times.front(), runs);
    LocalFree(argv);
    return 0;
}
