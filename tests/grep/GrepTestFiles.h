#pragma once
// Files for the grep tool's tests, and the plain reference search that scan results are
// compared with.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace greptest
{
inline bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

inline bool MakeFolder(const std::wstring& path)
{
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

// Every start position of pattern in data, overlapping ones included, tested one by one.
inline std::vector<int64_t> ReferenceHits(const std::vector<uint8_t>& data, const std::vector<uint8_t>& pattern)
{
    std::vector<int64_t> hits;
    if (pattern.empty() || data.size() < pattern.size())
        return hits;
    for (size_t i = 0; i + pattern.size() <= data.size(); ++i)
    {
        size_t k = 0;
        while (k < pattern.size() && data[i + k] == pattern[k])
            ++k;
        if (k == pattern.size())
            hits.push_back(static_cast<int64_t>(i));
    }
    return hits;
}

// Bytes drawn from a small alphabet, so that patterns match often and overlap.
inline std::vector<uint8_t> SmallAlphabetBytes(size_t size, unsigned seed, uint8_t letters = 3)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (auto& b : bytes)
    {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(0x41 + (state >> 24) % letters);
    }
    return bytes;
}
}
