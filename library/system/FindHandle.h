#pragma once
// Owner of a file search handle (FindFirstFileW), closed on destruction.
#include <windows.h>

class FindHandle_CL
{
public:
    explicit FindHandle_CL(HANDLE handle) : m_handle(handle) {}
    ~FindHandle_CL()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }
    FindHandle_CL(const FindHandle_CL&) = delete;
    FindHandle_CL& operator=(const FindHandle_CL&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};
