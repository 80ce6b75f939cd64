#pragma once
// A process's connection to the editors' instance registry: the registry mutex (the
// Mutex_CL part), the mapped registry and the record this process claimed, released
// again when the object is destroyed; and the editor's compare mapping, through which it
// shows its compare partner a window of its document.
#include <cstdint>
#include <functional>
#include <string>

#include "editor/app/registry/InstanceRegistry.h"
#include "library/sharedmemory/Mutex.h"
#include "library/sharedmemory/SharedMemory.h"

// Bytes of an editor's compare mapping: the most a partner reads at once.
constexpr uint32_t COMPARE_MAPPING_SIZE = 0x100000;
// Followed by the owner's slot number in decimal.
constexpr const wchar_t* COMPARE_MAPPING_PREFIX = L"Corvelnaut-CompareMapping";

// The own document as a compare-data request sees it.
struct CompareDocument_ST
{
    int64_t size;
    int64_t selectionStart;
    // Reads length bytes of the document at offset into buffer.
    std::function<void(void* buffer, int64_t offset, int32_t length)> read;
};

class SharedMemoryManager_CL : public Mutex_CL
{
public:
    // The object names can be changed so that tests never meet a real editor's registry.
    explicit SharedMemoryManager_CL(const wchar_t* mappingName = REGISTRY_MAPPING_NAME,
                                    const wchar_t* mutexName = REGISTRY_MUTEX_NAME,
                                    const wchar_t* compareMappingPrefix = COMPARE_MAPPING_PREFIX);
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

    // Serves a compare-data request of the partner: [offset, offset + size) of the document,
    // cut at its end and at the mapping's size, goes to the start of the own compare mapping
    // (slot: the own slot; made at the first request and kept until this object goes), and the
    // own record takes the document's size and selection start. 0, or the failure when the
    // mapping cannot be had.
    HRESULT WriteCompareData(int slot, int64_t offset, int64_t size, const CompareDocument_ST& document);
    std::wstring CompareMappingName(int slot) const;
    // Opens the compare mapping of the editor in a slot into memory for reading, mapped whole;
    // null when it does not exist or is smaller than COMPARE_MAPPING_SIZE.
    const uint8_t* OpenCompareMapping(int slot, SharedMemory_CL* memory) const;

    InstanceRegistry_ST* Registry() const { return m_pRegistry; }
    InstanceRecord_ST* OwnRecord() const { return m_pOwnRecord; }

private:
    InstanceRegistry_ST* Open(bool claim);
    bool MapRegistry();

    std::wstring m_mappingName;
    std::wstring m_mutexName;
    std::wstring m_compareMappingPrefix;
    InstanceRegistry_ST* m_pRegistry = nullptr;
    InstanceRecord_ST* m_pOwnRecord = nullptr;
    SharedMemory_CL m_registryMemory;
    // Goes before the registry mapping (members are destroyed in reverse order).
    SharedMemory_CL m_compareMemory;
    uint8_t* m_pCompareView = nullptr;
};
