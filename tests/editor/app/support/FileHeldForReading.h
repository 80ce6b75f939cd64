#pragma once
// A file that the test holds open for reading and lets others only read: an editor's save of
// it copies its old contents and then cannot open it for writing. The save then fails and
// shows its failure message from the save's worker, so the job keeps running, and the
// document stays modified, until the test answers that message.
#include <windows.h>

#include <string>

class FileHeldForReading
{
public:
    explicit FileHeldForReading(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    FileHeldForReading(const FileHeldForReading&) = delete;
    FileHeldForReading& operator=(const FileHeldForReading&) = delete;
    ~FileHeldForReading() { Release(); }

    bool IsHeld() const { return m_file != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (IsHeld())
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};
