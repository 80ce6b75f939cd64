#pragma once
// Read-only access to a theme archive by file position, with a small read-ahead
// buffer so that the header scan's many short reads stay cheap.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZipStream_CL
{
public:
    ZipStream_CL() = default;
    ~ZipStream_CL();
    ZipStream_CL(const ZipStream_CL&) = delete;
    ZipStream_CL& operator=(const ZipStream_CL&) = delete;

    // False when the file cannot be opened for reading.
    bool Open(const std::wstring& path);
    void Close();
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }

    // Size of the archive when it was opened.
    int64_t Size() const { return m_size; }
    int64_t Tell() const { return m_position; }
    // The position may lie past the end; reads there then come back short.
    void Seek(int64_t position) { m_position = position; }

    // Reads up to n bytes at the current position and moves past them; fewer at the
    // end of the file or when the system read fails (Failed() then tells).
    size_t Read(void* destination, size_t n);
    // All n bytes or false.
    bool ReadExact(void* destination, size_t n) { return Read(destination, n) == n; }
    bool Failed() const { return m_failed; }

private:
    size_t ReadAt(int64_t position, void* destination, size_t n);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    int64_t m_size = 0;
    int64_t m_position = 0;
    // Where the system's file pointer stands; -1 when unknown.
    int64_t m_filePointer = 0;
    std::vector<unsigned char> m_buffer;
    int64_t m_bufferStart = 0;
    size_t m_bufferLength = 0;
    bool m_failed = false;
};
