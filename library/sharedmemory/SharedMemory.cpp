/*
 * Creates or opens a named file mapping together with its companion mutex and keeps at most one
 * view of it. Create and Open first drop what the object held, so one object can be used again for
 * another name. MapWhole needs a mapping from either of them; the destructor and both openers
 * release through CloseMapping.
 */
#include "library/sharedmemory/SharedMemory.h"

SharedMemory_CL::~SharedMemory_CL()
{
    CloseMapping();
}

std::wstring SharedMemory_CL::CompanionMutexName(const wchar_t* name)
{
    return std::wstring(name) + L"-Mutex";
}

void SharedMemory_CL::CloseMapping()
{
    if (m_pView)
    {
        UnmapViewOfFile(m_pView);
        m_pView = nullptr;
    }
    // Both values mean no mapping: INVALID_HANDLE_VALUE before first use, null after a failed
    // create or open.
    if (m_hMapping != INVALID_HANDLE_VALUE && m_hMapping != nullptr)
        CloseHandle(m_hMapping);
    m_hMapping = INVALID_HANDLE_VALUE;
}

HANDLE SharedMemory_CL::Create(const wchar_t* name, DWORD sizeLow, DWORD sizeHigh, DWORD protect)
{
    CloseMapping();
    m_name = name;
    m_sizeLow = sizeLow;
    m_sizeHigh = sizeHigh;
    Mutex_CL::Create(CompanionMutexName(name).c_str());
    // Last call on purpose: the caller may read ERROR_ALREADY_EXISTS from GetLastError.
    m_hMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, protect, sizeHigh, sizeLow, name);
    return m_hMapping;
}

HANDLE SharedMemory_CL::Open(const wchar_t* name, DWORD desiredAccess)
{
    CloseMapping();
    m_name = name;
    m_sizeLow = 0;
    m_sizeHigh = 0;
    m_hMapping = OpenFileMappingW(desiredAccess, TRUE, name);
    if (!m_hMapping)
        return nullptr;
    Mutex_CL::Open(CompanionMutexName(name).c_str());
    return m_hMapping;
}

void* SharedMemory_CL::MapWhole(DWORD access, uint64_t minimumBytes)
{
    if (m_hMapping == INVALID_HANDLE_VALUE || !m_hMapping)
        return nullptr;
    void* view = MapViewOfFile(m_hMapping, access, 0, 0, 0);
    if (!view)
        return nullptr;
    MEMORY_BASIC_INFORMATION info = {};
    // The region is counted in whole pages: with 4096-byte pages, a one-page mapping is refused
    // for a minimum of 5000.
    if (VirtualQuery(view, &info, sizeof(info)) != sizeof(info) || info.RegionSize < minimumBytes)
    {
        UnmapViewOfFile(view);
        // Set after the unmapping, which could otherwise overwrite the error code.
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nullptr;
    }
    // The older view goes only once the new one has passed the checks.
    if (m_pView)
        UnmapViewOfFile(m_pView);
    m_pView = view;
    return view;
}
