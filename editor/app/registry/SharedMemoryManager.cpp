#include "editor/app/registry/SharedMemoryManager.h"

#include "library/log/LogFile.h"

// How the registry is shared: the registry mutex (a named mutex of its own, not the
// mapping's companion mutex) is held while the mapping is created and initialised,
// while a record is claimed or released and while untitled numbers are handed out, so
// that two editors starting together never take the same record or number. Readers
// that only look at records take no lock and trust a record only while it is in use.

SharedMemoryManager_CL::SharedMemoryManager_CL(const wchar_t* mappingName, const wchar_t* mutexName,
                                               const wchar_t* compareMappingPrefix)
    : m_mappingName(mappingName), m_mutexName(mutexName), m_compareMappingPrefix(compareMappingPrefix)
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
    // The compare mapping closes with m_compareMemory, the registry mapping with
    // m_registryMemory, the registry mutex with the base.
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
    // A mapping of that name made by something else may be smaller than the registry;
    // reading or claiming records in it would run past the end of the view.
    void* view = m_registryMemory.MapWhole(FILE_MAP_READ | FILE_MAP_WRITE, sizeof(InstanceRegistry_ST));
    if (!view)
    {
        WriteLog(g_LogFile, L"registry mapping \"%ls\" cannot be mapped with its %llu bytes (%lu): refused",
                 m_mappingName.c_str(), static_cast<unsigned long long>(sizeof(InstanceRegistry_ST)), GetLastError());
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

std::wstring SharedMemoryManager_CL::CompareMappingName(int slot) const
{
    return m_compareMappingPrefix + std::to_wstring(slot);
}

HRESULT SharedMemoryManager_CL::WriteCompareData(int slot, int64_t offset, int64_t size,
                                                 const CompareDocument_ST& document)
{
    Lock_CL lock(*this);
    if (!m_pCompareView)
    {
        const std::wstring name = CompareMappingName(slot);
        // A mapping left by an earlier holder of this slot, or made by some other program, is
        // used only when it is large enough for every window this editor writes into it.
        if (!m_compareMemory.Open(name.c_str(), FILE_MAP_READ | FILE_MAP_WRITE) &&
            !m_compareMemory.Create(name.c_str(), COMPARE_MAPPING_SIZE, 0, PAGE_READWRITE))
        {
            const DWORD error = GetLastError();
            WriteLog(g_LogFile, L"compare mapping \"%ls\" cannot be created (%lu)", name.c_str(), error);
            return HRESULT_FROM_WIN32(error);
        }
        m_pCompareView = static_cast<uint8_t*>(m_compareMemory.MapWhole(FILE_MAP_READ | FILE_MAP_WRITE, COMPARE_MAPPING_SIZE));
        if (!m_pCompareView)
        {
            const DWORD error = GetLastError();
            WriteLog(g_LogFile, L"compare mapping \"%ls\" cannot be mapped with its %lu bytes (%lu): refused",
                     name.c_str(), static_cast<unsigned long>(COMPARE_MAPPING_SIZE), error);
            return HRESULT_FROM_WIN32(error);
        }
    }
    if (m_pOwnRecord)
    {
        m_pOwnRecord->documentSize = document.size;
        m_pOwnRecord->selectionStart = document.selectionStart;
    }
    int64_t n = size;
    if (offset < 0 || offset > document.size)
        n = 0;
    else if (n > document.size - offset)
        n = document.size - offset;
    if (n > static_cast<int64_t>(COMPARE_MAPPING_SIZE))
        n = COMPARE_MAPPING_SIZE;
    if (n > 0 && document.read)
        document.read(m_pCompareView, offset, static_cast<int32_t>(n));
    return 0;
}

const uint8_t* SharedMemoryManager_CL::OpenCompareMapping(int slot, SharedMemory_CL* memory) const
{
    const std::wstring name = CompareMappingName(slot);
    if (!memory->Open(name.c_str(), FILE_MAP_READ))
    {
        WriteLog(g_LogFile, L"compare mapping \"%ls\" cannot be opened (%lu)", name.c_str(), GetLastError());
        return nullptr;
    }
    const void* view = memory->MapWhole(FILE_MAP_READ, COMPARE_MAPPING_SIZE);
    if (!view)
        WriteLog(g_LogFile, L"compare mapping \"%ls\" cannot be mapped with its %lu bytes (%lu): refused",
                 name.c_str(), static_cast<unsigned long>(COMPARE_MAPPING_SIZE), GetLastError());
    return static_cast<const uint8_t*>(view);
}
