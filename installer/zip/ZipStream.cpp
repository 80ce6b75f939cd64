#include "installer/zip/ZipStream.h"

#include <algorithm>
#include <cstring>

namespace
{
// Large enough for any run of headers between two skips, small enough that a skip
// over a short entry does not read much that is thrown away.
const size_t READ_AHEAD_SIZE = 16 * 1024;
// One system read never asks for more than this, whatever the caller wants.
const size_t MAX_SYSTEM_READ = 64 * 1024 * 1024;
}

ZipStream_CL::~ZipStream_CL()
{
    Close();
}

bool ZipStream_CL::Open(const std::wstring& path)
{
    Close();
    m_file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size)) {
        Close();
        return false;
    }
    m_size = size.QuadPart;
    m_buffer.resize(READ_AHEAD_SIZE);
    return true;
}

void ZipStream_CL::Close()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_size = 0;
    m_position = 0;
    m_filePointer = 0;
    m_bufferStart = 0;
    m_bufferLength = 0;
    m_failed = false;
}

size_t ZipStream_CL::Read(void* destination, size_t n)
{
    if (!IsOpen() || n == 0 || m_position < 0 || m_position >= m_size)
        return 0;
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t done = 0;
    while (done < n) {
        const int64_t offset = m_position - m_bufferStart;
        if (offset >= 0 && offset < static_cast<int64_t>(m_bufferLength)) {
            const size_t take = std::min(n - done, m_bufferLength - static_cast<size_t>(offset));
            memcpy(out + done, m_buffer.data() + offset, take);
            done += take;
            m_position += take;
            continue;
        }
        if (n - done >= m_buffer.size()) {
            // Entry data: straight into the caller's memory, no copy through the buffer.
            const size_t got = ReadAt(m_position, out + done, n - done);
            done += got;
            m_position += got;
            break;
        }
        m_bufferStart = m_position;
        m_bufferLength = ReadAt(m_position, m_buffer.data(), m_buffer.size());
        if (m_bufferLength == 0)
            break;
    }
    return done;
}

size_t ZipStream_CL::ReadAt(int64_t position, void* destination, size_t n)
{
    // Positioned reads (OVERLAPPED offsets) cost a round trip to the server under Wine;
    // moving the file pointer only when it is elsewhere is several times faster there.
    if (position != m_filePointer) {
        LARGE_INTEGER to;
        to.QuadPart = position;
        if (!SetFilePointerEx(m_file, to, nullptr, FILE_BEGIN)) {
            m_failed = true;
            return 0;
        }
        m_filePointer = position;
    }
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t done = 0;
    while (done < n) {
        const DWORD ask = static_cast<DWORD>(std::min(n - done, MAX_SYSTEM_READ));
        DWORD got = 0;
        if (!ReadFile(m_file, out + done, ask, &got, nullptr)) {
            m_failed = true;
            m_filePointer = -1;
            break;
        }
        if (got == 0)
            break;
        done += got;
        m_filePointer += got;
    }
    return done;
}
