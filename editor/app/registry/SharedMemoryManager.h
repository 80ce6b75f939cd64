#pragma once
// A process's connection to the editors' instance registry: the registry mutex (the
// Mutex_CL part), the mapped registry and the record this process claimed, released
// again when the object is destroyed.
#include <string>

#include "editor/app/registry/InstanceRegistry.h"
#include "library/sharedmemory/Mutex.h"
#include "library/sharedmemory/SharedMemory.h"

class SharedMemoryManager_CL : public Mutex_CL
{
public:
    // The object names can be changed so that tests never meet a real editor's registry.
    explicit SharedMemoryManager_CL(const wchar_t* mappingName = REGISTRY_MAPPING_NAME,
                                    const wchar_t* mutexName = REGISTRY_MUTEX_NAME);
    ~SharedMemoryManager_CL() override;

    // Opens the registry (creating and initialising it when it does not exist) and claims
    // the first free record. Returns the registry, nullptr when it cannot be had; the own
    // record is nullptr afterwards when every record was in use.
    InstanceRegistry_ST* OpenAndClaimSlot();
    // Opens (or creates) the registry like OpenAndClaimSlot without claiming a record.
    InstanceRegistry_ST* OpenWithoutSlot();
    // The lowest untitled number no record holds (1-100), UNTITLED_NUMBER_EXHAUSTED when all
    // are held. Takes the registry mutex, which the caller may already hold.
    int AllocUntitledNumber();

    InstanceRegistry_ST* Registry() const { return m_pRegistry; }
    InstanceRecord_ST* OwnRecord() const { return m_pOwnRecord; }

private:
    InstanceRegistry_ST* Open(bool claim);
    bool MapRegistry();

    std::wstring m_mappingName;
    std::wstring m_mutexName;
    InstanceRegistry_ST* m_pRegistry = nullptr;
    InstanceRecord_ST* m_pOwnRecord = nullptr;
    SharedMemory_CL m_registryMemory;
};
