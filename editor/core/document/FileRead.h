#pragma once
// Read-only access to the bytes under the document's file pieces: the work copy in the
// temporary folder when there is one, else the main file itself, held against writers.
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>

class FileRead_CL
{
public:
    FileRead_CL();
    virtual ~FileRead_CL();
    FileRead_CL(const FileRead_CL&) = delete;
    FileRead_CL& operator=(const FileRead_CL&) = delete;

    // True while the main file or the work copy is held open.
    virtual bool IsOpen() const;
    // Remembers the main file's times, opens the work copy when a path is given and holds
    // the main file when a kind of sharing is to be denied.
    virtual HRESULT Open(const std::wstring& mainPath, const std::wstring& workCopyPath, bool denyWrite,
                         bool denyRead);
    // Closes (and so deletes) the work copy, then lets go of the main file.
    virtual void Close();
    // Reads count bytes at offset from the work copy, else the main file; countRead gets what
    // arrived (fewer than count at the file's end). Threads may read at once: each read
    // takes its own bytes.
    virtual HRESULT Read(void* buffer, int64_t offset, uint32_t count, uint32_t* countRead);
    // Size of the work copy when open, else of the held main file; 0 when neither is open.
    virtual int64_t GetSize() const;
    virtual HRESULT OpenWorkCopy(const std::wstring& path, bool denyWrite, bool denyRead);
    // Closes the work copy and deletes its file.
    virtual void CloseWorkCopy();
    // Lets go of the main file; returns whether a work copy is open.
    virtual bool CloseMain();
    // Points at a new main file (just saved to), takes its times, and holds it when locked.
    virtual HRESULT Reopen(const std::wstring& newMainPath);
    virtual bool HasWorkCopy() const;
    virtual void RememberFileTimes();
    // True once per change of the main file's creation or last-write time by someone else;
    // true whenever the main file cannot be opened; false without a main path.
    virtual bool HasChangedOnDisk();

    // True when the main file is held open (the direct mode), also across Reopen.
    bool IsLocked() const;
    // The main file as last opened or reopened; empty after CloseMain let go of a held one.
    const std::wstring& GetMainPath() const { return m_mainPath; }

private:
    HANDLE m_workCopy;
    HANDLE m_main;
    std::wstring m_mainPath;
    std::wstring m_workCopyPath;
    DWORD m_shareMode;
    FILETIME m_creationTime;
    FILETIME m_lastWriteTime;
    int32_t m_locked;
    // Held across the seek and the read of one Read.
    std::mutex m_positionLock;
};
