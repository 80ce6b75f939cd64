#pragma once
// The search engine of the grep tool, free of windows: walks a folder for files whose names
// match a wildcard filter and reports every position of a byte pattern in them, in file
// order, overlapping matches included. It polls a cancel flag and hands hits to a sink.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Receives what the scan finds. Called on the scanning thread.
class ScanSink_IF
{
public:
    // The name part of the file about to be scanned.
    virtual void OnFileStart(const std::wstring& name) = 0;
    // Hits of one file, ascending. False stops the whole scan (the store is full).
    virtual bool OnHits(const std::wstring& path, const int64_t* offsets, size_t count) = 0;

protected:
    ~ScanSink_IF() = default;
};

// Bytes of one file read at given offsets.
class ScanSource_IF
{
public:
    virtual int64_t Size() = 0;
    // Reads up to length bytes at the offset; the number read (0 at the end), or -1 on failure.
    virtual int64_t ReadAt(int64_t offset, uint8_t* buffer, uint32_t length) = 0;

protected:
    ~ScanSource_IF() = default;
};

class FileScanner_CL
{
public:
    // Large enough that a scan costs little more than the reads; small enough to stay in the
    // processor's cache between the read and the search.
    static constexpr uint32_t DEFAULT_BLOCK_SIZE = 1024 * 1024;

    FileScanner_CL(std::vector<uint8_t> pattern, const std::atomic<int>& cancel, ScanSink_IF& sink,
                   uint32_t blockSize = DEFAULT_BLOCK_SIZE);

    // The folder a search starts from, as the scan wants it: the full path without a
    // separator at its end, so that every path found below it has one separator between
    // names ("C:\\" gives "C:", "X:\\dir\\" gives "X:\\dir"). Text that is no path stays.
    static std::wstring SearchRoot(const std::wstring& folder);

    // Every entry of folder\filter: files are scanned, folders other than . and .. are
    // entered when subfolders is set, except linked folders (reparse points), which are
    // never entered. Folders that cannot be listed give nothing.
    void ScanFolder(const std::wstring& folder, const std::wstring& filter, bool subfolders);
    // One file; a file that cannot be opened is skipped.
    void ScanFile(const std::wstring& path);
    // The bytes of a source, reported under the path.
    void ScanSource(ScanSource_IF& source, const std::wstring& path);

    void SetPattern(std::vector<uint8_t> pattern) { m_pattern = std::move(pattern); }

    // True once the sink refused more hits.
    bool IsStopped() const { return m_stopped; }

private:
    bool ShouldStop() const { return m_stopped || m_cancel.load(std::memory_order_relaxed) != 0; }
    // Tests the start positions 0 .. starts-1 of data (starts + length - 1 bytes).
    void SearchWindow(const uint8_t* data, size_t starts, int64_t base, const std::wstring& path);
    void FlushHits(const std::wstring& path);

    std::vector<uint8_t> m_pattern;
    const std::atomic<int>& m_cancel;
    ScanSink_IF& m_sink;
    uint32_t m_blockSize;
    std::vector<uint8_t> m_buffer;
    std::vector<int64_t> m_pending;
    bool m_stopped = false;
};
