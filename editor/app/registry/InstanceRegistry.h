#pragma once
// Layout of the editors' instance registry, a named mapping shared by every running
// editor and the grep tool, and the record operations on it. The layout is a wire
// format between processes: identical for 32- and 64-bit builds.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int INSTANCE_MAX = 100;
constexpr uint32_t INSTANCE_FLAG_IN_USE = 1;
constexpr uint32_t INSTANCE_FLAG_COMPARING = 2;
// Set by an editor while its difference search reads its partner's document: the partner
// changes and closes nothing of its document until the flag goes.
constexpr uint32_t INSTANCE_FLAG_SEARCHING = 4;
// Written into every record when the mapping is created; nobody reads it.
constexpr uint16_t INSTANCE_RECORD_MARKER = 256;
// UTF-16 units of a record's path, terminator included.
constexpr int INSTANCE_PATH_UNITS = 260;
// Returned by the untitled-number allocation when 1-100 are all held.
constexpr int UNTITLED_NUMBER_EXHAUSTED = INSTANCE_MAX + 1;
constexpr int COMPARE_EXCHANGE_DATA_SIZE = 12800;

constexpr const wchar_t* REGISTRY_MAPPING_NAME = L"Corvelnaut-Main";
constexpr const wchar_t* REGISTRY_MUTEX_NAME = L"Corvelnaut-SharedMemory";

static_assert(sizeof(wchar_t) == 2, "record paths are UTF-16");

#pragma pack(push, 1)
struct InstanceRecord_ST
{
    uint16_t marker;
    uint16_t slot;
    uint16_t untitledNumber; // 0 = none, else 1-100
    uint16_t reserved1;
    uint32_t mainWindow;     // HandleToULong of the owner's main window
    uint32_t flags;          // INSTANCE_FLAG_*
    int64_t selectionStart;
    int64_t documentSize;
    wchar_t path[INSTANCE_PATH_UNITS];
    uint8_t reserved2[32];
};

struct CompareExchange_ST
{
    int64_t windowStart;
    int64_t documentSize;
    uint8_t data[COMPARE_EXCHANGE_DATA_SIZE];
};

struct InstanceRegistry_ST
{
    int32_t compareSelecting;        // 1 while some editor shows its compare-target dialog
    uint32_t compareSelectingWindow; // HandleToULong of that dialog, 0 with the flag
    InstanceRecord_ST records[INSTANCE_MAX];
    uint8_t reserved2[8];
    CompareExchange_ST exchange[2];
};
#pragma pack(pop)

static_assert(sizeof(InstanceRecord_ST) == 584, "record size");
static_assert(offsetof(InstanceRecord_ST, mainWindow) == 8, "record layout");
static_assert(offsetof(InstanceRecord_ST, flags) == 12, "record layout");
static_assert(offsetof(InstanceRecord_ST, selectionStart) == 16, "record layout");
static_assert(offsetof(InstanceRecord_ST, documentSize) == 24, "record layout");
static_assert(offsetof(InstanceRecord_ST, path) == 32, "record layout");
static_assert(offsetof(InstanceRecord_ST, reserved2) == 552, "record layout");
static_assert(sizeof(CompareExchange_ST) == 12816 && sizeof(CompareExchange_ST) / 4 == 3204,
              "exchange block size");
static_assert(offsetof(CompareExchange_ST, data) == 16, "exchange block layout");
static_assert(offsetof(InstanceRegistry_ST, compareSelectingWindow) == 4, "registry layout");
static_assert(offsetof(InstanceRegistry_ST, records) == 8, "registry layout");
static_assert(offsetof(InstanceRegistry_ST, reserved2) == 58408, "registry layout");
static_assert(offsetof(InstanceRegistry_ST, exchange) == 58416, "registry layout");
static_assert(offsetof(InstanceRegistry_ST, exchange) + sizeof(CompareExchange_ST) == 71232,
              "registry layout");
static_assert(sizeof(InstanceRegistry_ST) == 84048, "registry size");

// Operations that change records expect the caller to hold the registry mutex.

// A fresh registry: everything 0, every record marked and numbered with its slot.
void InitialiseRegistry(InstanceRegistry_ST& registry);
// Claims the first record not in use: zeroed, its slot written, flags = in use.
// nullptr when all INSTANCE_MAX records are in use.
InstanceRecord_ST* ClaimFreeRecord(InstanceRegistry_ST& registry);
// Frees a record; its other fields stay until the next claim zeroes it.
void ReleaseRecord(InstanceRecord_ST& record);
// The lowest untitled number that no record holds, in use or not; UNTITLED_NUMBER_EXHAUSTED
// when 1-100 are all held.
int LowestFreeUntitledNumber(const InstanceRegistry_ST& registry);
// Window handle and path into a record; a path longer than the field is cut to fit.
void PublishWindowAndPath(InstanceRecord_ST& record, HWND window, const std::wstring& path);

// Readers that take no lock. A record is meaningful only while it is in use.
bool RecordInUse(const InstanceRecord_ST& record);
HWND RecordWindow(const InstanceRecord_ST& record);
// In use and published by an editor whose window still exists. A process that ended without
// running its exit code leaves its record in use; such a record counts as free.
bool RecordIsLive(const InstanceRecord_ST& record);
// The record's path, never longer than the field even when another process left it
// unterminated.
std::wstring RecordPath(const InstanceRecord_ST& record);
// The record's path only when the field holds its terminator; false for a field that
// another process filled to the end.
bool RecordPathIfTerminated(const InstanceRecord_ST& record, std::wstring* path);
// The first live record other than except whose terminated path equals the given one
// without regard to case.
const InstanceRecord_ST* FindOpenRecord(const InstanceRegistry_ST& registry, const std::wstring& path,
                                        const InstanceRecord_ST* except = nullptr);

// The compare-target selection flag, taken without a lock by the editor that shows the dialog.
void MarkCompareSelecting(InstanceRegistry_ST& registry, HWND dialog);
void ClearCompareSelecting(InstanceRegistry_ST& registry);
// Set by a dialog that still exists: a flag left by an editor that ended with its dialog open
// does not count.
bool IsCompareSelecting(const InstanceRegistry_ST& registry);
