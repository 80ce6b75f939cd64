#pragma once
// Owner of a named file mapping in the paging file, together with its companion mutex
// (the mapping's name followed by "-Mutex"). Users map the view themselves and hand it
// over with SetView; the object unmaps it when destroyed.
#include <windows.h>

#include <cstdint>
#include <string>

#include "library/sharedmemory/Mutex.h"

class SharedMemory_CL : public Mutex_CL
{
public:
    SharedMemory_CL() = default;
    ~SharedMemory_CL() override;

    // Creates the mapping, or opens it when one of that name exists (GetLastError() is
    // then ERROR_ALREADY_EXISTS on return). The companion mutex is created or opened
    // first; the result speaks only for the mapping: its handle, 0 on failure.
    HANDLE Create(const wchar_t* name, DWORD sizeLow, DWORD sizeHigh, DWORD protect);
    // Opens an existing mapping; only then is the companion mutex opened too.
    // Returns the mapping handle, 0 on failure.
    HANDLE Open(const wchar_t* name, DWORD desiredAccess);

    HANDLE MappingHandle() const { return m_hMapping; }
    const std::wstring& Name() const { return m_name; }
    void* View() const { return m_pView; }
    void SetView(void* view) { m_pView = view; }
    // Maps the whole mapping with the access and keeps the view. Null, keeping nothing, when
    // it cannot be mapped or holds fewer than minimumBytes bytes: a mapping of that name made
    // by some other program may be smaller than its users expect.
    void* MapWhole(DWORD access, uint64_t minimumBytes);
    // The size given to Create; 0 for a mapping that was opened.
    uint64_t MaximumSize() const { return (uint64_t(m_sizeHigh) << 32) | m_sizeLow; }

    static std::wstring CompanionMutexName(const wchar_t* name);

private:
    void CloseMapping();

    std::wstring m_name;
    HANDLE m_hMapping = INVALID_HANDLE_VALUE;
    void* m_pView = nullptr;
    DWORD m_sizeLow = 0;
    DWORD m_sizeHigh = 0;
};
