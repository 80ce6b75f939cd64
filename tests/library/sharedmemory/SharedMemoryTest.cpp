// Named mutex and shared memory owners, checked against the kernel objects they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/sharedmemory/Mutex.h"
#include "library/sharedmemory/SharedMemory.h"

namespace
{
// Names nobody else uses, so that runs side by side never share an object.
std::wstring UniqueName(const wchar_t* what)
{
    // The process id separates test programs running at the same time and the counter separates
    // calls within one program, so a test can ask twice for the same word and still get two names:
    // in process 1234 the first two calls with m give SuiteTest-1234-1-m and SuiteTest-1234-2-m.
    // The counter is not synchronised, so names are to be made on one thread.
    static int counter = 0;
    return L"SuiteTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L"-" + what;
}

// Carries the handle into the probe thread and the wait result back out, since a thread procedure
// takes a single pointer.
struct WaitProbe
{
    HANDLE mutex;
    DWORD result;
};

DWORD WINAPI ProbeThread(void* arg)
{
    WaitProbe* probe = static_cast<WaitProbe*>(arg);
    // A timeout of 0 asks without waiting: WAIT_TIMEOUT comes back at once if another thread owns
    // the mutex.
    probe->result = WaitForSingleObject(probe->mutex, 0);
    // Both results make this thread the owner. Without the release the thread would end as owner,
    // and the next wait would see an abandoned mutex instead of a free one.
    if (probe->result == WAIT_OBJECT_0 || probe->result == WAIT_ABANDONED)
        ReleaseMutex(probe->mutex);
    return 0;
}

// Ownership is per thread, so whether a mutex is free is asked from another thread.
DWORD WaitFromOtherThread(HANDLE mutex)
{
    // The result starts as a failure, so it cannot pass for an answer unless the probe thread has
    // written one.
    WaitProbe probe = {mutex, WAIT_FAILED};
    HANDLE thread = CreateThread(nullptr, 0, ProbeThread, &probe, 0, nullptr);
    if (!thread)
        return WAIT_FAILED;
    if (WaitForSingleObject(thread, 10000) != WAIT_OBJECT_0)
        ADD_FAILURE() << "probe thread did not end";
    CloseHandle(thread);
    return probe.result;
}

// True when holding one handle's mutex makes the other handle's mutex taken too.
testing::AssertionResult SameMutex(const Mutex_CL& held, HANDLE other)
{
    // The lock has to live until the probe has answered, as the question is what other threads see
    // while this one owns the mutex. The bound of 1000 ms turns a mutex held elsewhere into a
    // failed assertion instead of a hang.
    Mutex_CL::Lock_CL lock(held, 1000);
    if (!lock.Owns())
        return testing::AssertionFailure() << "the first mutex could not be taken";
    DWORD wait = WaitFromOtherThread(other);
    // Only a timeout shows that both handles lead to one kernel object. WAIT_OBJECT_0 would mean
    // that the other handle names a mutex of its own, and WAIT_FAILED proves nothing.
    if (wait != WAIT_TIMEOUT)
        return testing::AssertionFailure() << "the second mutex was not held (wait result " << wait << ")";
    return testing::AssertionSuccess();
}

// The handle is closed at once, because a named mutex exists as long as some handle to it is open
// and the check must not keep it alive. The answer is also false when the name belongs to another
// kind of object, such as an event.
bool NamedMutexExists(const std::wstring& name)
{
    HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (h)
        CloseHandle(h);
    return h != nullptr;
}
}

TEST(MutexTest, CreateOfAnExistingNameGivesTheSameMutex)
{
    std::wstring name = UniqueName(L"m");
    Mutex_CL first;
    Mutex_CL second;
    ASSERT_TRUE(first.Create(name.c_str()));
    ASSERT_TRUE(second.Create(name.c_str()));
    // Each object holds its own handle, so comparing handles cannot show that the mutex is shared;
    // SameMutex has to find out by locking.
    EXPECT_NE(first.MutexHandle(), second.MutexHandle());

    // This comes before SameMutex because a mutex may be taken again by the thread that owns it:
    // had Create left this thread as owner, SameMutex would still succeed.
    EXPECT_EQ(WaitFromOtherThread(second.MutexHandle()), DWORD(WAIT_OBJECT_0)) << "created not owned";
    EXPECT_TRUE(SameMutex(first, second.MutexHandle()));
}

TEST(MutexTest, OpenFindsOnlyExistingMutexes)
{
    std::wstring name = UniqueName(L"m");
    Mutex_CL opener;
    // Nothing has made the name yet, so Open must fail and leave the handle null. The same object
    // is used again below, where Open succeeds once a creator exists.
    EXPECT_FALSE(opener.Open(name.c_str()));
    EXPECT_EQ(opener.MutexHandle(), nullptr);

    Mutex_CL creator;
    ASSERT_TRUE(creator.Create(name.c_str()));
    ASSERT_TRUE(opener.Open(name.c_str()));
    EXPECT_TRUE(SameMutex(opener, creator.MutexHandle()));
}

TEST(MutexTest, DestroyingAnOwnerThatHoldsTheLockReleasesIt)
{
    std::wstring name = UniqueName(L"m");
    Mutex_CL other;
    // This second handle keeps the mutex in existence after the owner has closed its own, so that
    // its state can still be asked.
    ASSERT_TRUE(other.Create(name.c_str()));
    {
        Mutex_CL owner;
        ASSERT_TRUE(owner.Create(name.c_str()));
        // Taken by a plain wait and not by a Lock_CL, so that no lock object gives it back and the
        // release is left to the destructor of the owner.
        ASSERT_EQ(WaitForSingleObject(owner.MutexHandle(), 1000), DWORD(WAIT_OBJECT_0));
        ASSERT_EQ(WaitFromOtherThread(other.MutexHandle()), DWORD(WAIT_TIMEOUT));
    }
    // This thread is still alive: a mutex it left owned would stay taken, not abandoned.
    EXPECT_EQ(WaitFromOtherThread(other.MutexHandle()), DWORD(WAIT_OBJECT_0));
}

TEST(MutexTest, BindingAnotherNameGivesUpTheFirstMutex)
{
    std::wstring firstName = UniqueName(L"m");
    std::wstring secondName = UniqueName(L"m");
    Mutex_CL watcher;
    ASSERT_TRUE(watcher.Create(firstName.c_str()));
    Mutex_CL owner;
    ASSERT_TRUE(owner.Create(firstName.c_str()));
    ASSERT_EQ(WaitForSingleObject(owner.MutexHandle(), 1000), DWORD(WAIT_OBJECT_0));

    // Create is called on an object that already owns a mutex, so it must release the first one as
    // well as close its handle. The watcher keeps the first mutex alive, and a probe result of
    // WAIT_TIMEOUT would mean that this thread still owns it.
    ASSERT_TRUE(owner.Create(secondName.c_str()));
    EXPECT_EQ(WaitFromOtherThread(watcher.MutexHandle()), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(NamedMutexExists(secondName));
}

TEST(SharedMemoryTest, CreatingAnExistingNameSharesMappingAndCompanionMutex)
{
    std::wstring name = UniqueName(L"map");
    SharedMemory_CL first;
    SharedMemory_CL second;
    ASSERT_NE(first.Create(name.c_str(), 8192, 0, PAGE_READWRITE), nullptr);
    EXPECT_EQ(first.MaximumSize(), 8192u);
    ASSERT_TRUE(NamedMutexExists(name + L"-Mutex"));
    ASSERT_NE(second.Create(name.c_str(), 8192, 0, PAGE_READWRITE), nullptr);
    // The second Create succeeds just as the first did and tells that the mapping was there
    // already through the last error alone, so no call that might change that error may come in
    // between.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));

    // A length of 0 maps the whole mapping. Each object gets a view of its own, so the text found
    // through the second one can only have come through the shared memory.
    first.SetView(MapViewOfFile(first.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
    second.SetView(MapViewOfFile(second.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(first.View(), nullptr);
    ASSERT_NE(second.View(), nullptr);
    // Seven bytes are the six letters and the terminator that the string comparison needs. Offset
    // 8000 lies in the second page of 4096 bytes, and the text ends at 8007, inside the 8192
    // bytes.
    std::memcpy(static_cast<char*>(first.View()) + 8000, "shared", 7);
    EXPECT_STREQ(static_cast<const char*>(second.View()) + 8000, "shared");
    // The first object goes in as a Mutex_CL, so the lock taken is the one on its companion mutex.
    EXPECT_TRUE(SameMutex(first, second.MutexHandle()));
}

TEST(SharedMemoryTest, OpeningAMissingMappingReturnsNullAndMakesNoMutex)
{
    std::wstring name = UniqueName(L"map");
    SharedMemory_CL memory;
    EXPECT_EQ(memory.Open(name.c_str(), FILE_MAP_READ | FILE_MAP_WRITE), nullptr);
    EXPECT_EQ(memory.MutexHandle(), nullptr);
    // The name is asked for separately, as a null handle alone would not show that no mutex was
    // left behind under the companion's name.
    EXPECT_FALSE(NamedMutexExists(name + L"-Mutex"));
}

TEST(SharedMemoryTest, OpeningAnExistingMappingOpensItsCompanionMutex)
{
    std::wstring name = UniqueName(L"map");
    SharedMemory_CL creator;
    ASSERT_NE(creator.Create(name.c_str(), 4096, 0, PAGE_READWRITE), nullptr);
    SharedMemory_CL opener;
    ASSERT_NE(opener.Open(name.c_str(), FILE_MAP_READ | FILE_MAP_WRITE), nullptr);
    ASSERT_NE(opener.MutexHandle(), nullptr);
    EXPECT_TRUE(SameMutex(opener, creator.MutexHandle()));
}

TEST(SharedMemoryTest, MappingIsCreatedEvenWhenTheCompanionMutexCannotBe)
{
    std::wstring name = UniqueName(L"map");
    // An event holding the companion's name makes the mutex impossible to create.
    HANDLE blocker = CreateEventW(nullptr, TRUE, FALSE, (name + L"-Mutex").c_str());
    // Events, mutexes and mappings share one namespace, so the event blocks the companion's name,
    // while the mapping, named without the suffix, can still be made.
    ASSERT_NE(blocker, nullptr);
    {
        SharedMemory_CL memory;
        EXPECT_NE(memory.Create(name.c_str(), 4096, 0, PAGE_READWRITE), nullptr);
        EXPECT_EQ(memory.MutexHandle(), nullptr);
    }
    CloseHandle(blocker);
}

TEST(SharedMemoryTest, DestroyingUnmapsTheStoredViewAndClosesTheMapping)
{
    std::wstring name = UniqueName(L"map");
    // The address is kept outside the scope so that it can be examined once its owner is gone.
    void* view = nullptr;
    {
        SharedMemory_CL memory;
        ASSERT_NE(memory.Create(name.c_str(), 4096, 0, PAGE_READWRITE), nullptr);
        view = MapViewOfFile(memory.MappingHandle(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0);
        ASSERT_NE(view, nullptr);
        memory.SetView(view);
    }
    MEMORY_BASIC_INFORMATION info = {};
    // VirtualQuery describes an address without touching it, so it works on a view that is no
    // longer mapped, where a read would crash. A view still in place would be reported as
    // committed.
    ASSERT_EQ(VirtualQuery(view, &info, sizeof(info)), sizeof(info));
    EXPECT_NE(info.State, DWORD(MEM_COMMIT));
    // The name can be opened only while the mapping exists, so null shows that the handle was
    // closed as well as the view unmapped.
    HANDLE again = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
    EXPECT_EQ(again, nullptr) << "the mapping outlived its only holder";
    if (again)
        CloseHandle(again);
    EXPECT_FALSE(NamedMutexExists(name + L"-Mutex"));
}

TEST(SharedMemoryTest, MapWholeRefusesAMappingSmallerThanItsUsersNeed)
{
    const std::wstring name = UniqueName(L"map");
    SharedMemory_CL owner;
    ASSERT_NE(owner.Create(name.c_str(), 0x10000, 0, PAGE_READWRITE), nullptr);
    // MapWhole takes the access and the least size its caller needs, and stores the view it
    // returns. The byte written next, at 0xFFFF, is the last one of the 0x10000.
    ASSERT_NE(owner.MapWhole(FILE_MAP_READ | FILE_MAP_WRITE, 0x10000), nullptr);
    static_cast<uint8_t*>(owner.View())[0xFFFF] = 0x5A;

    SharedMemory_CL reader;
    ASSERT_NE(reader.Open(name.c_str(), FILE_MAP_READ), nullptr);
    // One byte more than the mapping has. As 0x10000 is a whole number of 4096-byte pages,
    // rounding up to pages adds no room in which the extra byte could fit.
    EXPECT_EQ(reader.MapWhole(FILE_MAP_READ, 0x10001), nullptr);
    EXPECT_EQ(reader.View(), nullptr) << "a refused view is not kept";
    // The refusal must leave the object usable: the same reader now asks for exactly the size
    // there is and gets it.
    const void* view = reader.MapWhole(FILE_MAP_READ, 0x10000);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, reader.View());
    EXPECT_EQ(0x5A, static_cast<const uint8_t*>(view)[0xFFFF]);

    // With no mapping created or opened, even a single byte is refused.
    SharedMemory_CL nothing;
    EXPECT_EQ(nothing.MapWhole(FILE_MAP_READ, 1), nullptr);
}
