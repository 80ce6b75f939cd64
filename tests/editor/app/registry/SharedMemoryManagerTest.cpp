// The registry connection in this process and across several processes sharing one
// wineserver. Every test uses registry names of its own, never the editor's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/app/registry/SharedMemoryManager2.h"
#include "library/sharedmemory/SharedMemory.h"
#include "tests/support/HelperProcess.h"
#include "tests/support/TestRegistryNames.h"

namespace
{
using RegistryNames = TestRegistryNames;

// One helper process holding a record of the test registry until Quit.
class Child : public HelperProcess
{
public:
    // The arguments follow the order in which the child reads them by position: command, mapping,
    // mutex, ready event, quit event, path. The names go in unquoted, so a space in one of them
    // would shift every later argument; the program path and the file path are quoted.
    Child(const RegistryNames& names, const std::wstring& command, const std::wstring& path = std::wstring())
        : HelperProcess(names.prefix)
    {
        std::wstring line = L"\"" + ProgramBesideTest(L"editor_app_registry_child.exe") + L"\" " + command + L" " +
                            names.mapping + L" " + names.mutex + L" " + ReadyName() + L" " + QuitName();
        if (!path.empty())
            line += L" \"" + path + L"\"";
        Start(line);
    }
};

// Has to equal NO_RECORD in the child program, which reports a refused claim through its exit
// code.
constexpr int CHILD_NO_RECORD = 100;

// The test's own look at a registry made by others: the raw mapping, no record.
class RegistryView
{
public:
    // Opens the mapping but never creates it, so a missing registry leaves the view null and
    // Valid() false. Size 0 maps the whole of it. No record is claimed, so looking does not
    // disturb the slots under test.
    explicit RegistryView(const RegistryNames& names)
    {
        if (m_memory.Open(names.mapping.c_str(), FILE_MAP_READ | FILE_MAP_WRITE))
            m_memory.SetView(MapViewOfFile(m_memory.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
    }
    const InstanceRegistry_ST* operator->() const { return static_cast<const InstanceRegistry_ST*>(m_memory.View()); }
    const InstanceRegistry_ST& operator*() const { return *operator->(); }
    bool Valid() const { return m_memory.View() != nullptr; }

private:
    SharedMemory_CL m_memory;
};

DWORD OwnerProcessOf(HWND window)
{
    // Starts at 0 because a call with an invalid window leaves it unwritten, and 0 matches no
    // helper's process id.
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

bool IsZero(const void* bytes, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    return std::all_of(p, p + size, [](uint8_t b) { return b == 0; });
}
}

TEST(SharedMemoryManagerTest, FirstOpenerCreatesTheRegistryForEveryone)
{
    RegistryNames names;
    Child first(names, L"hold", L"C:\\work\\first.bin");
    ASSERT_TRUE(first.WaitReady());
    RegistryView registry(names);
    ASSERT_TRUE(registry.Valid());

    EXPECT_EQ(registry->compareSelecting, 0);
    const InstanceRecord_ST& own = registry->records[0];
    EXPECT_TRUE(RecordInUse(own));
    EXPECT_EQ(own.marker, 0) << "claiming zeroes the marker";
    EXPECT_EQ(RecordPath(own), L"C:\\work\\first.bin");
    EXPECT_EQ(OwnerProcessOf(RecordWindow(own)), first.ProcessId()) << "window handle published as 32 bits";
    // The loop starts at 1 because the claim changed record 0. The others still show what the
    // creator wrote: marker 256, their own index as slot, zeroes after that.
    for (int k = 1; k < INSTANCE_MAX; ++k)
    {
        const InstanceRecord_ST& record = registry->records[k];
        EXPECT_EQ(record.marker, 256) << k;
        EXPECT_EQ(record.slot, k);
        // Compares from untitledNumber to the end of the record, which leaves out the nonzero
        // marker and slot ahead of it.
        EXPECT_TRUE(IsZero(&record.untitledNumber, sizeof(record) - offsetof(InstanceRecord_ST, untitledNumber))) << k;
    }
    EXPECT_TRUE(IsZero(registry->exchange, sizeof(registry->exchange)));
    EXPECT_EQ(first.Quit(), 0);
}

TEST(SharedMemoryManagerTest, ProcessesTakeSlotsInOrderAndAReleasedSlotComesBackZeroed)
{
    RegistryNames names;
    // Each child is awaited before the next one starts, which fixes the slots: a gets 0, b gets 1,
    // c gets 2.
    Child a(names, L"hold", L"C:\\work\\a.bin");
    ASSERT_TRUE(a.WaitReady());
    RegistryView registry(names);
    ASSERT_TRUE(registry.Valid());
    Child b(names, L"hold", L"C:\\work\\b.bin");
    ASSERT_TRUE(b.WaitReady());
    Child c(names, L"hold", L"C:\\work\\c.bin");
    ASSERT_TRUE(c.WaitReady());

    const wchar_t* paths[] = {L"C:\\work\\a.bin", L"C:\\work\\b.bin", L"C:\\work\\c.bin"};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(FindOpenRecord(*registry, paths[k]), &registry->records[k]) << k;

    EXPECT_EQ(b.Quit(), 1);
    const InstanceRecord_ST& freed = registry->records[1];
    EXPECT_FALSE(RecordInUse(freed));
    EXPECT_EQ(RecordPath(freed), L"C:\\work\\b.bin") << "release clears only the flags";
    EXPECT_EQ(FindOpenRecord(*registry, L"c:\\WORK\\b.bin"), nullptr) << "a freed record names no open file";

    // Slot 1 is the lowest free one, so d takes it. It is given no path, so what b published has
    // to disappear through the claim alone.
    Child d(names, L"hold");
    ASSERT_TRUE(d.WaitReady());
    EXPECT_TRUE(RecordInUse(freed));
    EXPECT_EQ(freed.slot, 1);
    EXPECT_EQ(freed.marker, 0);
    // The two ranges go around the flags, which cannot be zero here because the claim marks the
    // record as in use.
    EXPECT_TRUE(IsZero(&freed.untitledNumber, offsetof(InstanceRecord_ST, flags) - offsetof(InstanceRecord_ST, untitledNumber)));
    EXPECT_TRUE(IsZero(&freed.selectionStart, sizeof(freed) - offsetof(InstanceRecord_ST, selectionStart)));
    EXPECT_EQ(d.Quit(), 1);
    EXPECT_EQ(a.Quit(), 0);
    EXPECT_EQ(c.Quit(), 2);
}

// An editor killed without its exit code leaves its record in use, but its file counts as
// free: the next editor that opens it is the one found.
TEST(SharedMemoryManagerTest, AKilledEditorsRecordStaysInUseButHoldsItsFileNoLonger)
{
    RegistryNames names;
    Child killed(names, L"hold", L"C:\\work\\a.bin");
    ASSERT_TRUE(killed.WaitReady());
    RegistryView registry(names);
    ASSERT_TRUE(registry.Valid());
    ASSERT_EQ(FindOpenRecord(*registry, L"C:\\work\\a.bin"), &registry->records[0]);

    // Ends the process before its connection object is destroyed, so nothing clears the record's
    // flags.
    killed.Terminate();
    EXPECT_TRUE(RecordInUse(registry->records[0]));
    EXPECT_FALSE(RecordIsLive(registry->records[0]));
    EXPECT_EQ(FindOpenRecord(*registry, L"C:\\work\\a.bin"), nullptr);

    // Record 0 is still marked in use, so the new process gets slot 1. Both records now carry the
    // same path, and the search has to pass over the dead one.
    Child next(names, L"hold", L"C:\\work\\a.bin");
    ASSERT_TRUE(next.WaitReady());
    EXPECT_EQ(FindOpenRecord(*registry, L"c:\\work\\A.BIN"), &registry->records[1]);
    EXPECT_EQ(next.Quit(), 1);
}

TEST(SharedMemoryManagerTest, OpeningWithoutASlotCreatesTheRegistryAsAnEditorWouldAndClaimsNothing)
{
    RegistryNames names;
    {
        SharedMemoryManager_CL grep(names.mapping.c_str(), names.mutex.c_str());
        const InstanceRegistry_ST* registry = grep.OpenWithoutSlot();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(grep.OwnRecord(), nullptr);
        for (int k = 0; k < INSTANCE_MAX; ++k)
        {
            EXPECT_EQ(registry->records[k].marker, 256) << k;
            EXPECT_EQ(registry->records[k].slot, k);
            EXPECT_FALSE(RecordInUse(registry->records[k])) << k;
        }

        // An editor starting meanwhile joins it and takes the first slot.
        Child editor(names, L"hold", L"C:\\work\\x.bin");
        ASSERT_TRUE(editor.WaitReady());
        EXPECT_EQ(FindOpenRecord(*registry, L"c:\\work\\X.BIN"), &registry->records[0]);
        EXPECT_EQ(editor.Quit(), 0);
    }
    // Closing it released nothing and left no handle: the mapping is gone.
    RegistryView closed(names);
    EXPECT_FALSE(closed.Valid());
}

TEST(SharedMemoryManagerTest, UntitledNumbersAreLowestFreeAndStayTakenUntilTheRecordIsReclaimed)
{
    RegistryNames names;
    // Holds the registry open for the whole test without a record, so it uses up neither a slot
    // nor a number.
    SharedMemoryManager_CL observer(names.mapping.c_str(), names.mutex.c_str());
    ASSERT_NE(observer.OpenWithoutSlot(), nullptr);

    Child one(names, L"untitled");
    ASSERT_TRUE(one.WaitReady());
    Child two(names, L"untitled");
    ASSERT_TRUE(two.WaitReady());
    Child three(names, L"untitled");
    ASSERT_TRUE(three.WaitReady());
    // AllocUntitledNumber only finds a number; the caller has to store it in its own record, as
    // the child does while holding the mutex. The observer stores nothing, so it is told 4 again
    // below.
    EXPECT_EQ(observer.AllocUntitledNumber(), 4);

    // An untitled child exits with its number, not its slot: this one held slot 1 and number 2.
    EXPECT_EQ(two.Quit(), 2);
    EXPECT_EQ(observer.AllocUntitledNumber(), 4) << "the freed record still holds 2";

    // The next process reclaims slot 1, zeroing the 2: records hold 1 and 3.
    Child reclaimer(names, L"hold");
    ASSERT_TRUE(reclaimer.WaitReady());
    EXPECT_EQ(observer.AllocUntitledNumber(), 2);
    EXPECT_EQ(reclaimer.Quit(), 1);
    EXPECT_EQ(one.Quit(), 1);
    EXPECT_EQ(three.Quit(), 3);
}

TEST(SharedMemoryManagerTest, ProcessesStartingTogetherGetDistinctSlotsAndNumbers)
{
    RegistryNames names;
    SharedMemoryManager_CL observer(names.mapping.c_str(), names.mutex.c_str());
    ASSERT_NE(observer.OpenWithoutSlot(), nullptr);

    constexpr int count = 8;
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < count; ++i)
        children.push_back(std::make_unique<Child>(names, L"untitled"));
    // Waiting starts only after all eight were launched, so their claims can overlap. Each child
    // finds and stores its number under one lock; otherwise two could be given the same free
    // number before either had stored it.
    for (auto& child : children)
        ASSERT_TRUE(child->WaitReady());

    std::set<int> slots;
    std::set<int> numbers;
    // The children are still waiting for their quit events, so their records are in use while they
    // are read.
    for (const InstanceRecord_ST& record : observer.Registry()->records)
    {
        if (!RecordInUse(record))
            continue;
        slots.insert(record.slot);
        numbers.insert(record.untitledNumber);
    }
    // A set drops duplicates, so eight values mean that no two children shared a slot or a number.
    // Which child got which is left open.
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::set<int> exitCodes;
    for (auto& child : children)
        exitCodes.insert(child->Quit());
    EXPECT_EQ(exitCodes, numbers);
}

TEST(SharedMemoryManagerTest, TheHundredAndFirstClaimIsRefused)
{
    RegistryNames names;
    // Every connection object claims a record of its own, even within one process, so the table
    // can be filled without starting INSTANCE_MAX helpers.
    std::vector<std::unique_ptr<SharedMemoryManager2_CL>> editors;
    for (int k = 0; k < INSTANCE_MAX; ++k)
    {
        editors.push_back(std::make_unique<SharedMemoryManager2_CL>(names.mapping.c_str(), names.mutex.c_str()));
        ASSERT_NE(editors.back()->OpenAndClaimSlot(), nullptr);
        ASSERT_NE(editors.back()->OwnRecord(), nullptr);
        ASSERT_EQ(editors.back()->OwnRecord()->slot, k);
    }
    SharedMemoryManager2_CL refused(names.mapping.c_str(), names.mutex.c_str());
    // A full table is not a failure to open: the result is not null, so only OwnRecord() tells a
    // caller that it has no slot.
    EXPECT_NE(refused.OpenAndClaimSlot(), nullptr) << "the registry is still there";
    EXPECT_EQ(refused.OwnRecord(), nullptr);

    Child another(names, L"hold");
    ASSERT_TRUE(another.WaitReady());
    EXPECT_EQ(another.Quit(), CHILD_NO_RECORD);

    // Frees one record in the middle; being the only free one, it has to go to the next claim.
    editors[42].reset();
    EXPECT_FALSE(RecordInUse(editors[0]->Registry()->records[42])) << "destroying the connection releases its record";
    Child late(names, L"hold");
    ASSERT_TRUE(late.WaitReady());
    EXPECT_EQ(late.Quit(), 42);
}

TEST(SharedMemoryManagerTest, AnExistingMappingSmallerThanTheRegistryIsRefused)
{
    RegistryNames names;
    SharedMemory_CL foreign;
    ASSERT_NE(foreign.Create(names.mapping.c_str(), 4096, 0, PAGE_READWRITE), nullptr);
    foreign.SetView(MapViewOfFile(foreign.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(foreign.View(), nullptr);
    // A known nonzero fill makes a stray write visible, including one that only clears bytes.
    std::memset(foreign.View(), 0x5A, 4096);

    SharedMemoryManager_CL editor(names.mapping.c_str(), names.mutex.c_str());
    EXPECT_EQ(editor.OpenAndClaimSlot(), nullptr);
    EXPECT_EQ(editor.OwnRecord(), nullptr);
    SharedMemoryManager_CL grep(names.mapping.c_str(), names.mutex.c_str());
    EXPECT_EQ(grep.OpenWithoutSlot(), nullptr);

    const uint8_t* bytes = static_cast<const uint8_t*>(foreign.View());
    EXPECT_TRUE(std::all_of(bytes, bytes + 4096, [](uint8_t b) { return b == 0x5A; })) << "the mapping was written";
}

TEST(SharedMemoryManagerTest, AnExistingRegistryIsJoinedNotInitialisedAgain)
{
    RegistryNames names;
    SharedMemory_CL existing;
    // Memory backed by the paging file starts zeroed, so this registry has marker 0 everywhere
    // instead of the 256 a creator writes. A second initialisation would therefore show.
    ASSERT_NE(existing.Create(names.mapping.c_str(), sizeof(InstanceRegistry_ST), 0, PAGE_READWRITE), nullptr);
    existing.SetView(MapViewOfFile(existing.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(existing.View(), nullptr);
    auto* registry = static_cast<InstanceRegistry_ST*>(existing.View());
    registry->compareSelecting = 1;
    // Record 5 is not in use, yet its number counts as taken, which is why the allocation below
    // gives 2.
    registry->records[5].untitledNumber = 1;

    SharedMemoryManager_CL editor(names.mapping.c_str(), names.mutex.c_str());
    ASSERT_NE(editor.OpenAndClaimSlot(), nullptr);
    // Compared within the editor's own view, since the same record has another address in the view
    // made above.
    ASSERT_EQ(editor.OwnRecord(), editor.Registry()->records + 0);
    EXPECT_EQ(registry->compareSelecting, 1);
    EXPECT_EQ(registry->records[1].marker, 0) << "records of a joined registry are left as they are";
    EXPECT_EQ(editor.AllocUntitledNumber(), 2);
}

TEST(SharedMemoryManagerTest, DestroyingTheLastConnectionRemovesTheRegistry)
{
    RegistryNames names;
    {
        SharedMemoryManager2_CL editor(names.mapping.c_str(), names.mutex.c_str());
        ASSERT_NE(editor.OpenAndClaimSlot(), nullptr);
    }
    // A named object can be opened only while something still holds it, so a failed open shows
    // that the destructor let go of the mapping and, below, of the mutex.
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, names.mapping.c_str());
    EXPECT_EQ(mapping, nullptr);
    if (mapping)
        CloseHandle(mapping);
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, names.mutex.c_str());
    EXPECT_EQ(mutex, nullptr);
    if (mutex)
        CloseHandle(mutex);
}
