#pragma once
// The benchmarks' measure of memory: what the process holds, whatever allocator holds it.
#include <windows.h>

#include <cstdint>

// Bytes of private memory committed in the process (heaps, stacks and the runtime's own
// allocations; not the program's image and not mapped files), counted region by region.
inline int64_t BenchPrivateBytes()
{
    int64_t committed = 0;
    MEMORY_BASIC_INFORMATION region;
    const uint8_t* address = nullptr;
    while (VirtualQuery(address, &region, sizeof(region)) == sizeof(region))
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += static_cast<int64_t>(region.RegionSize);
        const uint8_t* next = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return committed;
}
