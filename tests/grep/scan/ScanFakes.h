#pragma once
// A sink that records what a scan reports, and a byte source whose reads can be made to
// fail or come up short.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grep/scan/FileScanner.h"

namespace greptest
{
struct RecordingSink : ScanSink_IF
{
    std::vector<std::wstring> files;
    std::vector<std::pair<std::wstring, int64_t>> hits;
    size_t acceptLimit = SIZE_MAX;         // refuse hits beyond this many
    std::atomic<int>* cancelOnHit = nullptr; // set to 1 at the first hit

    void OnFileStart(const std::wstring& name) override { files.push_back(name); }
    bool OnHits(const std::wstring& path, const int64_t* offsets, size_t count) override
    {
        if (cancelOnHit)
            cancelOnHit->store(1);
        for (size_t i = 0; i < count; ++i)
        {
            if (hits.size() >= acceptLimit)
                return false;
            hits.emplace_back(path, offsets[i]);
        }
        return true;
    }
    std::vector<int64_t> Offsets() const
    {
        std::vector<int64_t> offsets;
        for (const auto& hit : hits)
            offsets.push_back(hit.second);
        return offsets;
    }
};

struct FakeSource : ScanSource_IF
{
    std::vector<uint8_t> data;
    int64_t claimedSize = -1;     // a size other than the data's (a file that shrank)
    std::set<int64_t> failingOffsets; // reads starting here fail
    uint32_t maxChunk = UINT32_MAX;   // reads return at most this many bytes
    std::vector<std::pair<int64_t, uint32_t>> reads;

    int64_t Size() override { return claimedSize >= 0 ? claimedSize : static_cast<int64_t>(data.size()); }
    int64_t ReadAt(int64_t offset, uint8_t* buffer, uint32_t length) override
    {
        reads.emplace_back(offset, length);
        if (failingOffsets.count(offset))
            return -1;
        if (offset >= static_cast<int64_t>(data.size()))
            return 0;
        size_t n = std::min<size_t>({length, maxChunk, data.size() - static_cast<size_t>(offset)});
        std::memcpy(buffer, data.data() + offset, n);
        return static_cast<int64_t>(n);
    }
};
}
