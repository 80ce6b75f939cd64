#pragma once
// Owns one file handle of the open and save code and closes it when it goes.
#include <windows.h>

class FileHandle_CL
{
public:
    explicit FileHandle_CL(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~FileHandle_CL() { Close(); }
    FileHandle_CL(const FileHandle_CL&) = delete;
    FileHandle_CL& operator=(const FileHandle_CL&) = delete;

    // HRESULT of the calling thread's last error, or of fallback when there is none.
    static HRESULT LastErrorResult(DWORD fallback)
    {
        const DWORD error = GetLastError();
        return HRESULT_FROM_WIN32(error != 0 ? error : fallback);
    }

    HANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Closes the handle; false when the system reports that closing failed.
    bool Close()
    {
        if (m_handle == INVALID_HANDLE_VALUE)
            return true;
        const BOOL closed = CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE m_handle;
};
