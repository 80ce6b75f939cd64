#include "grep/scan/FileScanner.h"

#include <algorithm>
#include <cstring>

#include "editor/core/engines/ByteScan.h"
#include "library/system/FindHandle.h"
#include "library/text/PathHelpers.h"

// A file is read front to back in large blocks at explicit offsets. The last length - 1
// bytes of a block are carried to the front of the buffer, so that every start position
// is tested exactly once against bytes that were read from the offsets it names. A read
// that fails drops the carry: positions whose bytes were not read are never tested.

namespace
{
// Hits are handed to the sink in batches, so that the sink's lock is taken seldom and the
// cancel flag is seen between batches even in a block full of hits.
constexpr size_t kHitBatch = 4096;

class FileSource_CL : public ScanSource_IF
{
public:
    explicit FileSource_CL(HANDLE file) : m_file(file) {}

    int64_t Size() override
    {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(m_file, &size))
            return 0;
        return size.QuadPart;
    }

    int64_t ReadAt(int64_t offset, uint8_t* buffer, uint32_t length) override
    {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
        DWORD read = 0;
        if (!ReadFile(m_file, buffer, length, &read, &at))
            return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
        return read;
    }

private:
    HANDLE m_file;
};

class FileHandle_CL
{
public:
    explicit FileHandle_CL(HANDLE handle) : m_handle(handle) {}
    ~FileHandle_CL()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle_CL(const FileHandle_CL&) = delete;
    FileHandle_CL& operator=(const FileHandle_CL&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};
}

FileScanner_CL::FileScanner_CL(std::vector<uint8_t> pattern, const std::atomic<int>& cancel, ScanSink_IF& sink,
                               uint32_t blockSize)
    : m_pattern(std::move(pattern)), m_cancel(cancel), m_sink(sink), m_blockSize(blockSize ? blockSize : 1)
{
}

std::wstring FileScanner_CL::SearchRoot(const std::wstring& folder)
{
    std::wstring root = GetFullPath(folder);
    if (root.empty())
        return folder;
    while (!root.empty() && root.back() == L'\\')
        root.pop_back();
    return root;
}

void FileScanner_CL::ScanFolder(const std::wstring& folder, const std::wstring& filter, bool subfolders)
{
    WIN32_FIND_DATAW entry;
    FindHandle_CL find(FindFirstFileW((folder + L"\\" + filter).c_str(), &entry));
    if (find.Get() == INVALID_HANDLE_VALUE)
        return;
    do
    {
        std::wstring name = entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // A linked folder (symbolic link, junction, mount point) is not entered: a link
            // back up the tree would rescan the same files until the path limit, with a
            // duplicate of every hit, and two such links per folder double the work per level.
            // The files behind it are found through their real folder, when it is searched.
            bool linked = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (name != L"." && name != L".." && subfolders && !linked)
                ScanFolder(folder + L"\\" + name, filter, subfolders);
        }
        else
        {
            m_sink.OnFileStart(name);
            ScanFile(folder + L"\\" + name);
        }
    } while (!ShouldStop() && FindNextFileW(find.Get(), &entry));
}

void FileScanner_CL::ScanFile(const std::wstring& path)
{
    if (m_pattern.empty())
        return;
    FileHandle_CL file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return;
    FileSource_CL source(file.Get());
    ScanSource(source, path);
}

void FileScanner_CL::ScanSource(ScanSource_IF& source, const std::wstring& path)
{
    const size_t length = m_pattern.size();
    if (length == 0)
        return;
    const int64_t size = source.Size();
    if (size < static_cast<int64_t>(length))
        return;
    const size_t keep = length - 1;
    if (m_buffer.size() < m_blockSize + keep)
        m_buffer.resize(m_blockSize + keep);
    m_pending.clear();

    size_t carried = 0;   // bytes at the front of the buffer, read just before position
    int64_t position = 0; // where the next read starts
    while (position < size && !ShouldStop())
    {
        uint32_t want = static_cast<uint32_t>(std::min<int64_t>(m_blockSize, size - position));
        int64_t got = source.ReadAt(position, m_buffer.data() + carried, want);
        if (got < 0)
        {
            // The bytes of this block are unknown: nothing that touches them is tested.
            carried = 0;
            position += want;
            continue;
        }
        if (got == 0)
            break; // the file ended early
        if (got > want)
            got = want;
        size_t available = carried + static_cast<size_t>(got);
        if (available >= length)
            SearchWindow(m_buffer.data(), available - keep, position - static_cast<int64_t>(carried), path);
        size_t next = std::min(keep, available);
        std::memmove(m_buffer.data(), m_buffer.data() + available - next, next);
        carried = next;
        position += got;
    }
    FlushHits(path);
}

void FileScanner_CL::SearchWindow(const uint8_t* data, size_t starts, int64_t base, const std::wstring& path)
{
    size_t from = 0;
    while (from < starts && !ShouldStop())
    {
        // The budget only serves callers that poll between candidates; the cancel flag is
        // seen here after every hit, and a block takes well under a millisecond without hits.
        int64_t budget = INT64_MAX;
        bool found = false;
        size_t at = ScanPatternForward(data, from, starts, m_pattern.data(), m_pattern.size(), &budget, &found);
        if (!found)
            break;
        m_pending.push_back(base + static_cast<int64_t>(at));
        if (m_pending.size() >= kHitBatch)
            FlushHits(path);
        from = at + 1;
    }
}

void FileScanner_CL::FlushHits(const std::wstring& path)
{
    if (m_pending.empty())
        return;
    if (!m_stopped && !m_sink.OnHits(path, m_pending.data(), m_pending.size()))
        m_stopped = true;
    m_pending.clear();
}
