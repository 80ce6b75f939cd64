// Record operations on a registry held in ordinary memory.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/registry/InstanceRegistry.h"
#include "library/text/StringHelpers.h"

namespace
{
// Each test gets a freshly initialised registry on the heap, with no mapping or mutex, so the
// record functions are tried alone. Windows handed out by LiveWindow last until TearDown, because
// a record counts as live only while its window exists.
class RegistryLayoutTest : public testing::Test
{
protected:
    void SetUp() override { InitialiseRegistry(*registry); }
    void TearDown() override
    {
        for (HWND window : windows)
            DestroyWindow(window);
    }
    // A window for a record or the selection flag to name, as a running editor's.
    HWND LiveWindow()
    {
        windows.push_back(MessageWindow());
        return windows.back();
    }
    // The window of an editor that has ended.
    static HWND GoneWindow()
    {
        // Gives a handle that was once real, as a crashed editor leaves it, instead of an invented
        // number.
        HWND window = MessageWindow();
        DestroyWindow(window);
        return window;
    }
    static HWND MessageWindow()
    {
        // A message-only window is enough: it is not shown, yet its handle names an existing
        // window.
        return CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }

    std::unique_ptr<InstanceRegistry_ST> registry = std::make_unique<InstanceRegistry_ST>();
    std::vector<HWND> windows;
};
}

TEST_F(RegistryLayoutTest, InitialisedRegistryIsZeroExceptMarkersAndSlots)
{
    // make_unique has already zeroed the memory, and SetUp has initialised it. Without this fill,
    // a byte that InitialiseRegistry forgot would still be zero and pass.
    std::memset(registry.get(), 0xCC, sizeof(InstanceRegistry_ST));
    InitialiseRegistry(*registry);

    for (int k = 0; k < INSTANCE_MAX; ++k)
    {
        // Compared as a whole, so the reserved fields are covered along with the named ones.
        InstanceRecord_ST expected = {};
        expected.marker = 256;
        expected.slot = static_cast<uint16_t>(k);
        EXPECT_EQ(std::memcmp(&registry->records[k], &expected, sizeof(expected)), 0) << "record " << k;
    }
    // Everything outside the records is zero too.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(registry.get());
    for (size_t at = 0; at < sizeof(InstanceRegistry_ST); ++at)
    {
        // The difference is unsigned and wraps to a huge value in front of the records, so the
        // condition below also tests the offset itself.
        size_t inRecords = at - offsetof(InstanceRegistry_ST, records);
        if (at >= offsetof(InstanceRegistry_ST, records) && inRecords < sizeof(registry->records))
            continue;
        ASSERT_EQ(bytes[at], 0) << "byte " << at;
    }
}

TEST_F(RegistryLayoutTest, ClaimsInSlotOrderAndReclaimsAReleasedRecordZeroed)
{
    for (int k = 0; k < 3; ++k)
    {
        InstanceRecord_ST* record = ClaimFreeRecord(*registry);
        ASSERT_EQ(record, &registry->records[k]);
        // Claiming sets the flag, turns the marker from 256 to 0 and keeps the slot number.
        EXPECT_EQ(record->flags, INSTANCE_FLAG_IN_USE);
        EXPECT_EQ(record->marker, 0);
        EXPECT_EQ(record->slot, k);
    }
    InstanceRecord_ST& second = registry->records[1];
    // Gives the record content up to its last reserved byte, so that the next claim has something
    // to clear.
    second.untitledNumber = 7;
    second.selectionStart = 5;
    second.documentSize = 9;
    second.reserved2[31] = 0xEE;
    PublishWindowAndPath(second, reinterpret_cast<HWND>(0x1234), L"C:\\data\\old.bin");
    // A second flag is set so that the comparison below shows old flags are gone after the next
    // claim, not merely joined by the in-use flag.
    second.flags |= INSTANCE_FLAG_COMPARING;
    ReleaseRecord(second);
    EXPECT_FALSE(RecordInUse(second));
    EXPECT_EQ(RecordPath(second), L"C:\\data\\old.bin") << "a released record keeps its fields";

    // The lowest free slot is taken: record 1 again, although record 3 and those after it have not
    // been used yet.
    InstanceRecord_ST* again = ClaimFreeRecord(*registry);
    ASSERT_EQ(again, &second);
    InstanceRecord_ST expected = {};
    expected.slot = 1;
    expected.flags = INSTANCE_FLAG_IN_USE;
    EXPECT_EQ(std::memcmp(again, &expected, sizeof(expected)), 0);
}

TEST_F(RegistryLayoutTest, NoRecordIsClaimedWhenAllAreInUse)
{
    for (int k = 0; k < INSTANCE_MAX; ++k)
        ASSERT_NE(ClaimFreeRecord(*registry), nullptr);
    // A full registry yields null, so callers must check before using the record.
    EXPECT_EQ(ClaimFreeRecord(*registry), nullptr);
}

TEST_F(RegistryLayoutTest, UntitledNumbersAreTheLowestNotHeld)
{
    struct Case
    {
        const char* what;
        // An entry of 0 stands for a record without an untitled number, such as record 1 in "1 and
        // 3 held".
        std::vector<int> held; // untitled number of records 0, 1, ...
        std::vector<int> released; // records among them that are not in use
        int expected;
    };
    // Holds the numbers from INSTANCE_MAX down to 1, so all are taken and the search cannot profit
    // from their order.
    std::vector<int> all;
    for (int n = 1; n <= INSTANCE_MAX; ++n)
        all.push_back(INSTANCE_MAX + 1 - n);
    const Case cases[] = {
        {"none held", {}, {}, 1},
        {"1 and 3 held", {1, 0, 3}, {}, 2},
        {"held out of order", {2, 1, 4}, {}, 3},
        {"a released record keeps its number", {1, 2}, {0, 1}, 3},
        {"only 100 held", {0, 100}, {}, 1},
        {"all held", all, {}, UNTITLED_NUMBER_EXHAUSTED},
    };
    for (const Case& c : cases)
    {
        // Starts each case with free records, so that the claims below run from slot 0 and record
        // k receives held[k].
        InitialiseRegistry(*registry);
        for (size_t k = 0; k < c.held.size(); ++k)
        {
            ClaimFreeRecord(*registry);
            registry->records[k].untitledNumber = static_cast<uint16_t>(c.held[k]);
        }
        for (int k : c.released)
            ReleaseRecord(registry->records[k]);
        // Release does not clear the number. With records 0 and 1 released, 1 and 2 still count as
        // held and the result is 3; they come free when the records are claimed again and zeroed.
        EXPECT_EQ(LowestFreeUntitledNumber(*registry), c.expected) << c.what;
    }
}

TEST_F(RegistryLayoutTest, PublishedPathIsCutToTheField)
{
    InstanceRecord_ST& record = *ClaimFreeRecord(*registry);
    // A known pattern in the reserved bytes reveals a copy that runs past the path.
    std::memset(record.reserved2, 0xAB, sizeof(record.reserved2));
    // 403 units, longer than the field. What remains is its first INSTANCE_PATH_UNITS - 1 units
    // and the terminator.
    std::wstring longPath = L"C:\\" + std::wstring(400, L'x');

    PublishWindowAndPath(record, reinterpret_cast<HWND>(0x5678), longPath);

    EXPECT_EQ(RecordPath(record), longPath.substr(0, INSTANCE_PATH_UNITS - 1));
    EXPECT_EQ(record.path[INSTANCE_PATH_UNITS - 1], L'\0');
    for (uint8_t b : record.reserved2)
        ASSERT_EQ(b, 0xAB) << "written past the path field";
    // The record holds the window as a 32-bit number, and RecordWindow turns it back into a
    // handle.
    EXPECT_EQ(record.mainWindow, 0x5678u);
    EXPECT_EQ(RecordWindow(record), reinterpret_cast<HWND>(0x5678));

    PublishWindowAndPath(record, nullptr, std::wstring(INSTANCE_PATH_UNITS - 1, L'y'));
    EXPECT_EQ(RecordPath(record), std::wstring(INSTANCE_PATH_UNITS - 1, L'y')) << "a path that just fits stays whole";
}

TEST_F(RegistryLayoutTest, AnUnterminatedPathIsReadOnlyWithinTheField)
{
    InstanceRecord_ST& record = *ClaimFreeRecord(*registry);
    // Fills the last unit too, leaving no terminator in the field. The bytes set to 'q' afterwards
    // would show up in the text if the reader went on beyond it.
    for (wchar_t& unit : record.path)
        unit = L'p';
    std::memset(record.reserved2, 'q', sizeof(record.reserved2));

    std::wstring path = RecordPath(record);
    EXPECT_EQ(path, std::wstring(INSTANCE_PATH_UNITS - 1, L'p'));

    // Its first 259 units name no file: the hand-over and the open check must not match it.
    record.mainWindow = HandleToULong(LiveWindow());
    // The record was given a live window first, because a search passes over records without one,
    // and the null below would then prove nothing about the path.
    EXPECT_FALSE(RecordPathIfTerminated(record, &path));
    EXPECT_EQ(FindOpenRecord(*registry, std::wstring(INSTANCE_PATH_UNITS - 1, L'p')), nullptr);
    // Only the terminator changes, and the same search now succeeds.
    record.path[INSTANCE_PATH_UNITS - 1] = L'\0';
    EXPECT_EQ(FindOpenRecord(*registry, std::wstring(INSTANCE_PATH_UNITS - 1, L'p')), &record);
}

// Only a record of a running editor holds its file: one released at exit, or left in use by
// an editor that ended without its exit code (its window is gone), counts as free.
TEST_F(RegistryLayoutTest, OpenRecordIsFoundOnlyAmongLiveRecords)
{
    // All four are claimed before one is released. A claim takes the lowest free slot, so an
    // earlier release would make two of these references name the same record.
    InstanceRecord_ST& released = *ClaimFreeRecord(*registry);
    InstanceRecord_ST& untitled = *ClaimFreeRecord(*registry);
    InstanceRecord_ST& crashed = *ClaimFreeRecord(*registry);
    InstanceRecord_ST& owner = *ClaimFreeRecord(*registry);
    // Same path as the owner's and a live window, so only the missing in-use flag rules this
    // record out. It also lies in a lower slot, as the crashed one does, so the search has to go
    // on past both.
    PublishWindowAndPath(released, LiveWindow(), L"C:\\Data\\File.bin");
    ReleaseRecord(released);
    PublishWindowAndPath(untitled, LiveWindow(), L"");
    PublishWindowAndPath(crashed, GoneWindow(), L"C:\\Data\\File.bin");
    PublishWindowAndPath(owner, LiveWindow(), L"C:\\Data\\File.bin");

    EXPECT_TRUE(RecordInUse(crashed));
    // Being in use is only a flag in the record; being live also requires that its window exists.
    EXPECT_FALSE(RecordIsLive(crashed));
    EXPECT_TRUE(RecordIsLive(owner));
    // Upper and lower case do not matter, but the whole path must match, so a beginning of it
    // finds nothing.
    EXPECT_EQ(FindOpenRecord(*registry, L"c:\\data\\FILE.BIN"), &owner);
    EXPECT_EQ(FindOpenRecord(*registry, L"C:\\Data\\File.bi"), nullptr);
    // The same file under the forms other programs build: a folder given with its own
    // separator at the end, dots, forward slashes.
    for (const wchar_t* path : {L"C:\\Data\\\\File.bin", L"C:\\Data\\.\\File.bin", L"C:\\Other\\..\\Data\\File.bin",
                                L"C:/Data/File.bin"})
    {
        EXPECT_EQ(FindOpenRecord(*registry, path), &owner) << WideToUtf8(path);
    }
    // A file in a drive's root, found by a search of "C:\".
    InstanceRecord_ST& rootOwner = *ClaimFreeRecord(*registry);
    // This claim reuses slot 0, so from here on "released" and "rootOwner" name the same record.
    PublishWindowAndPath(rootOwner, LiveWindow(), L"C:\\Root.bin");
    EXPECT_EQ(FindOpenRecord(*registry, L"C:\\\\Root.bin"), &rootOwner);
    EXPECT_EQ(FindOpenRecord(*registry, L""), nullptr) << "an untitled editor holds no file";
    // With the record passed over, the crashed one is the only other with this path, and it does
    // not count.
    EXPECT_EQ(FindOpenRecord(*registry, L"C:\\Data\\File.bin", &owner), nullptr) << "the record passed over";

    // A record claimed but not yet published names no window.
    InstanceRecord_ST& starting = *ClaimFreeRecord(*registry);
    EXPECT_FALSE(RecordIsLive(starting));

    ReleaseRecord(owner);
    // The crashed record still carries the path and its flag, yet the file counts as free.
    EXPECT_EQ(FindOpenRecord(*registry, L"C:\\Data\\File.bin"), nullptr);
}

TEST_F(RegistryLayoutTest, TheCompareSelectionCountsOnlyWhileItsDialogExists)
{
    EXPECT_FALSE(IsCompareSelecting(*registry));
    HWND dialog = LiveWindow();
    // Stores the window along with the flag, so that a later reader can tell whether the dialog
    // still exists.
    MarkCompareSelecting(*registry, dialog);
    EXPECT_EQ(registry->compareSelecting, 1);
    EXPECT_EQ(registry->compareSelectingWindow, HandleToULong(dialog));
    EXPECT_TRUE(IsCompareSelecting(*registry));

    ClearCompareSelecting(*registry);
    EXPECT_EQ(registry->compareSelecting, 0);
    EXPECT_EQ(registry->compareSelectingWindow, 0u);
    EXPECT_FALSE(IsCompareSelecting(*registry));

    // Left by an editor that ended with its dialog open.
    MarkCompareSelecting(*registry, GoneWindow());
    // The flag stays set after such an end. The answer comes from looking at the window, so code
    // that reads the flag alone would take the selection as still going on.
    EXPECT_EQ(registry->compareSelecting, 1);
    EXPECT_FALSE(IsCompareSelecting(*registry));
}
