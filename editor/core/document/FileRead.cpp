#include "editor/core/document/FileRead.h"

namespace
{
HRESULT LastErrorResult()
{
    return HRESULT_FROM_WIN32(GetLastError());
}

DWORD ShareModeFor(bool denyWrite, bool denyRead)
{
    return (denyWrite ? 0 : FILE_SHARE_WRITE) | (denyRead ? 0 : FILE_SHARE_READ);
}

HANDLE OpenForReading(const std::wstring& path, DWORD shareMode)
{
    return CreateFileW(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

void CloseIfOpen(HANDLE& handle)
{
    if (handle != INVALID_HANDLE_VALUE)
    {
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
}

// Opens the file only for a moment, with full sharing, so that whoever is writing or renaming
// it is never disturbed by the check.
bool ReadFileTimes(const std::wstring& path, FILETIME* creation, FILETIME* lastWrite)
{
    HANDLE file = OpenForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const BOOL ok = GetFileTime(file, creation, nullptr, lastWrite);
    CloseHandle(file);
    return ok != FALSE;
}
}

FileRead_CL::FileRead_CL()
    : m_workCopy(INVALID_HANDLE_VALUE),
      m_main(INVALID_HANDLE_VALUE),
      m_shareMode(FILE_SHARE_READ | FILE_SHARE_WRITE),
      m_creationTime{},
      m_lastWriteTime{},
      m_locked(0)
{
}

FileRead_CL::~FileRead_CL()
{
    Close();
}

bool FileRead_CL::IsOpen() const
{
    return m_main != INVALID_HANDLE_VALUE || m_workCopy != INVALID_HANDLE_VALUE;
}

HRESULT FileRead_CL::Open(const std::wstring& mainPath, const std::wstring& workCopyPath, bool denyWrite,
                          bool denyRead)
{
    m_mainPath = mainPath;
    m_shareMode = ShareModeFor(denyWrite, denyRead);
    // Decided afresh by every open: a lock left over from an earlier file opened in the direct
    // mode would make a save of a normally opened file throw its undo history away.
    m_locked = (denyWrite || denyRead) ? 1 : 0;
    RememberFileTimes();
    if (!workCopyPath.empty())
    {
        const HRESULT hr = OpenWorkCopy(workCopyPath, denyWrite, false);
        if (hr != S_OK)
        {
            CloseWorkCopy();
            return hr;
        }
    }
    if (m_locked)
    {
        CloseIfOpen(m_main);
        m_main = OpenForReading(m_mainPath, m_shareMode);
        if (m_main == INVALID_HANDLE_VALUE)
            return LastErrorResult();
    }
    return S_OK;
}

void FileRead_CL::Close()
{
    CloseWorkCopy();
    if (m_main != INVALID_HANDLE_VALUE)
    {
        CloseIfOpen(m_main);
        m_mainPath.clear();
    }
}

HRESULT FileRead_CL::Read(void* buffer, int64_t offset, uint32_t count, uint32_t* countRead)
{
    *countRead = 0;
    HANDLE file = m_workCopy != INVALID_HANDLE_VALUE ? m_workCopy : m_main;
    // The view, the watch list and a job's worker read through this one handle: another
    // reader's seek between the seek and the read of one made it read the other's bytes. A
    // read at an explicit offset (an OVERLAPPED one) would need no lock, but under Wine each
    // costs a call to the server, ten times a seek and a read together.
    std::lock_guard<std::mutex> hold(m_positionLock);
    LARGE_INTEGER at;
    at.QuadPart = offset;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
        return LastErrorResult();
    DWORD got = 0;
    if (!ReadFile(file, buffer, count, &got, nullptr))
        return LastErrorResult();
    *countRead = got;
    return S_OK;
}

int64_t FileRead_CL::GetSize() const
{
    HANDLE file = m_workCopy != INVALID_HANDLE_VALUE ? m_workCopy : m_main;
    DWORD high = 0;
    SetLastError(NO_ERROR);
    const DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return 0;
    return (static_cast<int64_t>(high) << 32) | low;
}

HRESULT FileRead_CL::OpenWorkCopy(const std::wstring& path, bool denyWrite, bool denyRead)
{
    m_workCopyPath = path;
    m_workCopy = OpenForReading(path, ShareModeFor(denyWrite, denyRead));
    if (m_workCopy == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    return S_OK;
}

void FileRead_CL::CloseWorkCopy()
{
    if (m_workCopy != INVALID_HANDLE_VALUE)
    {
        CloseIfOpen(m_workCopy);
        if (!m_workCopyPath.empty())
            DeleteFileW(m_workCopyPath.c_str());
    }
    m_workCopyPath.clear();
}

bool FileRead_CL::CloseMain()
{
    if (m_main != INVALID_HANDLE_VALUE)
    {
        CloseIfOpen(m_main);
        m_mainPath.clear();
    }
    return HasWorkCopy();
}

HRESULT FileRead_CL::Reopen(const std::wstring& newMainPath)
{
    m_mainPath = newMainPath;
    RememberFileTimes();
    if (!m_locked)
        return S_OK;
    CloseIfOpen(m_main);
    m_main = OpenForReading(m_mainPath, m_shareMode);
    if (m_main == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    return S_OK;
}

bool FileRead_CL::HasWorkCopy() const
{
    return m_workCopy != INVALID_HANDLE_VALUE;
}

void FileRead_CL::RememberFileTimes()
{
    if (!ReadFileTimes(m_mainPath, &m_creationTime, &m_lastWriteTime))
    {
        m_creationTime = FILETIME{};
        m_lastWriteTime = FILETIME{};
    }
}

bool FileRead_CL::HasChangedOnDisk()
{
    if (m_mainPath.empty())
        return false;
    FILETIME creation{};
    FILETIME lastWrite{};
    if (!ReadFileTimes(m_mainPath, &creation, &lastWrite))
        return true;
    if (CompareFileTime(&creation, &m_creationTime) == 0 && CompareFileTime(&lastWrite, &m_lastWriteTime) == 0)
        return false;
    // Taking the new times makes one change count once.
    m_creationTime = creation;
    m_lastWriteTime = lastWrite;
    return true;
}

bool FileRead_CL::IsLocked() const
{
    return m_locked != 0;
}
