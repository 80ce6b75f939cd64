#pragma once
// Large files of a pattern in which any block put at another offset shows (a 64 KiB block
// read from the wrong place, or every byte shifted by an insertion), written and checked in
// pieces so that a 1 GiB file costs a second or two, not its size in memory.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace patternfile
{
constexpr int64_t GIB = int64_t(1) << 30;
constexpr size_t PIECE_BYTES = 1 << 20;

// Byte `at` of the pattern: for any distance d below 2^33, bytes at and at + d differ
// somewhere in every run of a few hundred bytes.
inline uint8_t Byte(int64_t at)
{
    return static_cast<uint8_t>(at * 7 + (at >> 9) + (at >> 17) + (at >> 25));
}

inline void Fill(uint8_t* bytes, int64_t first, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[i] = Byte(first + static_cast<int64_t>(i));
}

// Writes `size` bytes of the pattern, then each change's byte at its offset. With a `hole`,
// the file begins with that many zero bytes that are never written (a sparse start, which
// costs nothing to make) and the pattern fills only the rest.
inline bool Write(const std::wstring& path, int64_t size, const std::vector<std::pair<int64_t, uint8_t>>& changes = {},
                  int64_t hole = 0)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<uint8_t> piece(PIECE_BYTES);
    LARGE_INTEGER start = {};
    start.QuadPart = hole;
    bool written = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE;
    for (int64_t at = hole; written && at < size; at += static_cast<int64_t>(piece.size()))
    {
        const DWORD count = static_cast<DWORD>(std::min<int64_t>(size - at, static_cast<int64_t>(piece.size())));
        Fill(piece.data(), at, count);
        for (const auto& change : changes)
        {
            if (change.first >= at && change.first < at + count)
                piece[static_cast<size_t>(change.first - at)] = change.second;
        }
        DWORD done = 0;
        written = WriteFile(file, piece.data(), count, &done, nullptr) && done == count;
    }
    CloseHandle(file);
    return written;
}

// Where the file first differs from `size` bytes of the pattern that begin at pattern offset
// `first` (-1: nowhere, the file holds exactly those bytes; its size when it is shorter, the
// expected size when it is longer).
inline int64_t FirstDifference(const std::wstring& path, int64_t first, int64_t size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER length = {};
    GetFileSizeEx(file, &length);
    std::vector<uint8_t> piece(PIECE_BYTES);
    std::vector<uint8_t> expected(PIECE_BYTES);
    int64_t at = 0;
    int64_t difference = -1;
    while (difference < 0 && at < size && at < length.QuadPart)
    {
        const DWORD count = static_cast<DWORD>(std::min<int64_t>(size - at, static_cast<int64_t>(piece.size())));
        DWORD done = 0;
        if (!ReadFile(file, piece.data(), count, &done, nullptr) || done == 0)
            break;
        Fill(expected.data(), first + at, done);
        for (DWORD i = 0; i < done && difference < 0; ++i)
        {
            if (piece[i] != expected[i])
                difference = at + i;
        }
        at += done;
    }
    CloseHandle(file);
    // A read that failed leaves the rest unchecked: that counts as a difference too.
    if (difference < 0 && (length.QuadPart != size || at < size))
        difference = std::min<int64_t>(at, size);
    return difference;
}
}
