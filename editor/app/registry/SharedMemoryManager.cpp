#include "editor/app/registry/SharedMemoryManager.h"

#include "library/log/LogFile.h"

// How the registry is shared: the registry mutex (a named mutex of its own, not the
// mapping's companion mutex) is held while the mapping is created and initialised,
// while a record is claimed or released and while untitled numbers are handed out, so
// that two editors starting together never take the same record or number. Readers
// that only look at records take no lock and trust a record only while it is in use.

SharedMemoryManager_CL::SharedMemoryManager_CL(const wchar_t* mappingName, const wchar_t* mutexName)
    : m_mappingName(mappingName), m_mutexName(mutexName)
{
}

SharedMemoryManager_CL::~SharedMemoryManager_CL()
{
    if (m_pOwnRecord)
    {
        Lock_CL lock(*this);
        ReleaseRecord(*m_pOwnRecord);
        m_pOwnRecord = nullptr;
    }
    // The mapping closes with m_registryMemory, the registry mutex with the base.
}

InstanceRegistry_ST* SharedMemoryManager_CL::OpenAndClaimSlot()
{
    return Open(true);
}

InstanceRegistry_ST* SharedMemoryManager_CL::OpenWithoutSlot()
{
    return Open(false);
}

InstanceRegistry_ST* SharedMemoryManager_CL::Open(bool claim)
{
    // The probe handle is released at once; it only tells whether to open or create.
    HANDLE probe = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, m_mutexName.c_str());
    if (probe)
    {
        ReleaseMutex(probe);
        CloseHandle(probe);
    }
    // When the last holder closed the mutex since the probe, it is created afresh.
    bool haveMutex = (probe && Mutex_CL::Open(m_mutexName.c_str())) || Mutex_CL::Create(m_mutexName.c_str());
    // Without the mutex, records could not be claimed safely: no registry.
    if (!haveMutex)
    {
        WriteLog(g_LogFile, L"registry mutex \"%ls\" cannot be had (%lu)", m_mutexName.c_str(), GetLastError());
        return nullptr;
    }

    Lock_CL lock(*this);
    if (!lock.Owns() || !MapRegistry())
        return nullptr;
    if (claim)
        m_pOwnRecord = ClaimFreeRecord(*m_pRegistry);
    return m_pRegistry;
}

bool SharedMemoryManager_CL::MapRegistry()
{
    bool created = false;
    if (!m_registryMemory.Open(m_mappingName.c_str(), FILE_MAP_READ | FILE_MAP_WRITE))
    {
        if (!m_registryMemory.Create(m_mappingName.c_str(), sizeof(InstanceRegistry_ST), 0, PAGE_READWRITE))
        {
            WriteLog(g_LogFile, L"registry mapping \"%ls\" cannot be created (%lu)", m_mappingName.c_str(),
                     GetLastError());
            return false;
        }
        // Somebody may have created it since the open failed (a process that skips the
        // lock): then it is someone's live registry and must not be wiped.
        created = GetLastError() != ERROR_ALREADY_EXISTS;
    }
    void* view = MapViewOfFile(m_registryMemory.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
    if (!view)
    {
        WriteLog(g_LogFile, L"registry mapping \"%ls\" cannot be mapped (%lu)", m_mappingName.c_str(),
                 GetLastError());
        return false;
    }
    m_registryMemory.SetView(view);

    // A mapping of that name made by something else may be smaller than the registry;
    // reading or claiming records in it would run past the end of the view.
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(view, &info, sizeof(info)) != sizeof(info) || info.RegionSize < sizeof(InstanceRegistry_ST))
    {
        WriteLog(g_LogFile, L"registry mapping \"%ls\" holds %llu bytes, fewer than %llu: refused",
                 m_mappingName.c_str(), static_cast<unsigned long long>(info.RegionSize),
                 static_cast<unsigned long long>(sizeof(InstanceRegistry_ST)));
        return false;
    }

    m_pRegistry = static_cast<InstanceRegistry_ST*>(view);
    if (created)
        InitialiseRegistry(*m_pRegistry);
    return true;
}

int SharedMemoryManager_CL::AllocUntitledNumber()
{
    if (!m_pRegistry)
        return UNTITLED_NUMBER_EXHAUSTED;
    Lock_CL lock(*this);
    return LowestFreeUntitledNumber(*m_pRegistry);
}
