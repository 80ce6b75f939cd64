#include "editor/app/registry/InstanceRegistry.h"

#include <cstring>
#include <cwchar>

#include "library/text/PathHelpers.h"

namespace
{
// Other processes read the flags without the lock, relying on aligned 32-bit accesses
// (a record's flags lie at 20 + 584 * k from the page-aligned view). The address is
// taken through a byte pointer so that no pointer to a packed member is formed.
volatile LONG* LongAt(void* base, size_t offset)
{
    return reinterpret_cast<volatile LONG*>(static_cast<char*>(base) + offset);
}

volatile LONG* FlagsOf(InstanceRecord_ST& record)
{
    return LongAt(&record, offsetof(InstanceRecord_ST, flags));
}

LONG ReadFlags(const InstanceRecord_ST& record)
{
    return *FlagsOf(const_cast<InstanceRecord_ST&>(record));
}

bool WindowExists(uint32_t handle)
{
    return handle != 0 && IsWindow(static_cast<HWND>(ULongToHandle(handle)));
}

// A path as the system resolves it: absolute, one separator between names. A file found
// below a drive root may arrive as "C:\\x.bin" while its editor publishes "C:\x.bin".
std::wstring ComparablePath(const std::wstring& path)
{
    const std::wstring full = GetFullPath(path);
    return full.empty() ? path : full;
}
}

void InitialiseRegistry(InstanceRegistry_ST& registry)
{
    std::memset(&registry, 0, sizeof(registry));
    for (int k = 0; k < INSTANCE_MAX; ++k)
    {
        registry.records[k].marker = INSTANCE_RECORD_MARKER;
        registry.records[k].slot = static_cast<uint16_t>(k);
    }
}

InstanceRecord_ST* ClaimFreeRecord(InstanceRegistry_ST& registry)
{
    for (int k = 0; k < INSTANCE_MAX; ++k)
    {
        InstanceRecord_ST& record = registry.records[k];
        if (ReadFlags(record) & INSTANCE_FLAG_IN_USE)
            continue;
        std::memset(&record, 0, sizeof(record));
        record.slot = static_cast<uint16_t>(k);
        // Interlocked so that the zeroed fields are visible before the flag that makes
        // unlocked readers look at the record.
        InterlockedExchange(FlagsOf(record), INSTANCE_FLAG_IN_USE);
        return &record;
    }
    return nullptr;
}

void ReleaseRecord(InstanceRecord_ST& record)
{
    InterlockedExchange(FlagsOf(record), 0);
}

int LowestFreeUntitledNumber(const InstanceRegistry_ST& registry)
{
    bool held[UNTITLED_NUMBER_EXHAUSTED + 1] = {};
    for (const InstanceRecord_ST& record : registry.records)
    {
        if (record.untitledNumber <= INSTANCE_MAX)
            held[record.untitledNumber] = true;
    }
    for (int n = 1; n <= INSTANCE_MAX; ++n)
    {
        if (!held[n])
            return n;
    }
    return UNTITLED_NUMBER_EXHAUSTED;
}

void PublishWindowAndPath(InstanceRecord_ST& record, HWND window, const std::wstring& path)
{
    record.mainWindow = HandleToULong(window);
    size_t units = path.size() < size_t(INSTANCE_PATH_UNITS - 1) ? path.size() : INSTANCE_PATH_UNITS - 1;
    std::memcpy(record.path, path.data(), units * sizeof(wchar_t));
    record.path[units] = L'\0';
}

bool RecordInUse(const InstanceRecord_ST& record)
{
    return (ReadFlags(record) & INSTANCE_FLAG_IN_USE) != 0;
}

HWND RecordWindow(const InstanceRecord_ST& record)
{
    return static_cast<HWND>(ULongToHandle(record.mainWindow));
}

bool RecordIsLive(const InstanceRecord_ST& record)
{
    return RecordInUse(record) && WindowExists(record.mainWindow);
}

std::wstring RecordPath(const InstanceRecord_ST& record)
{
    // Copied first: the owner may rewrite the field while we look at it.
    wchar_t copy[INSTANCE_PATH_UNITS];
    std::memcpy(copy, record.path, sizeof(copy));
    return std::wstring(copy, wcsnlen(copy, INSTANCE_PATH_UNITS - 1));
}

bool RecordPathIfTerminated(const InstanceRecord_ST& record, std::wstring* path)
{
    wchar_t copy[INSTANCE_PATH_UNITS];
    std::memcpy(copy, record.path, sizeof(copy));
    size_t units = wcsnlen(copy, INSTANCE_PATH_UNITS);
    if (units == INSTANCE_PATH_UNITS)
        return false;
    path->assign(copy, units);
    return true;
}

const InstanceRecord_ST* FindOpenRecord(const InstanceRegistry_ST& registry, const std::wstring& path,
                                        const InstanceRecord_ST* except)
{
    // Untitled editors have empty paths; an empty path names no file.
    if (path.empty())
        return nullptr;
    const std::wstring wanted = ComparablePath(path);
    for (const InstanceRecord_ST& record : registry.records)
    {
        if (&record == except || !RecordIsLive(record))
            continue;
        // A field without its terminator holds no whole path: its first 259 units may be
        // a prefix of another file's path.
        std::wstring recordPath;
        if (!RecordPathIfTerminated(record, &recordPath))
            continue;
        recordPath = ComparablePath(recordPath);
        if (CompareStringOrdinal(recordPath.c_str(), static_cast<int>(recordPath.size()), wanted.c_str(),
                                 static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL)
            return &record;
    }
    return nullptr;
}

void MarkCompareSelecting(InstanceRegistry_ST& registry, HWND dialog)
{
    // The window first: a reader that sees the flag also sees whose it is.
    InterlockedExchange(LongAt(&registry, offsetof(InstanceRegistry_ST, compareSelectingWindow)),
                        static_cast<LONG>(HandleToULong(dialog)));
    InterlockedExchange(LongAt(&registry, offsetof(InstanceRegistry_ST, compareSelecting)), 1);
}

void ClearCompareSelecting(InstanceRegistry_ST& registry)
{
    InterlockedExchange(LongAt(&registry, offsetof(InstanceRegistry_ST, compareSelecting)), 0);
    InterlockedExchange(LongAt(&registry, offsetof(InstanceRegistry_ST, compareSelectingWindow)), 0);
}

bool IsCompareSelecting(const InstanceRegistry_ST& registry)
{
    return registry.compareSelecting != 0 && WindowExists(registry.compareSelectingWindow);
}
