// The compare mapping through which an editor shows its partner a window of its document:
// the window is cut at the document's end and at the mapping's size, the own record learns
// the document's size and selection, and a mapping of that name too small for its use is
// refused by the writer and by the reader alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/registry/SharedMemoryManager2.h"
#include "library/sharedmemory/SharedMemory.h"
#include "tests/support/TestRegistryNames.h"

namespace
{
struct Document
{
    std::vector<uint8_t> bytes;
    std::vector<std::pair<int64_t, int32_t>> reads;

    CompareDocument_ST View(int64_t selection = 0)
    {
        CompareDocument_ST document;
        document.size = static_cast<int64_t>(bytes.size());
        document.selectionStart = selection;
        document.read = [this](void* buffer, int64_t offset, int32_t length) {
            reads.push_back({offset, length});
            std::copy_n(bytes.begin() + offset, length, static_cast<uint8_t*>(buffer));
        };
        return document;
    }
};

// A registry of the test's own with this process's record claimed.
class CompareMapping : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(registry.OpenAndClaimSlot());
        own = registry.OwnRecord();
        ASSERT_TRUE(own);
    }

    TestRegistryNames names;
    std::wstring prefix = names.prefix + L"-CompareMapping";
    SharedMemoryManager2_CL registry{names.mapping.c_str(), names.mutex.c_str(), prefix.c_str()};
    InstanceRecord_ST* own = nullptr;
};

struct WindowCase
{
    const char* name;
    int64_t offset;
    int64_t size;
    int32_t read;  // bytes read from the document; 0: none
};
}

TEST_F(CompareMapping, TheRequestedWindowGoesToTheStartOfTheMappingAsFarAsItReaches)
{
    Document document;
    document.bytes.resize(COMPARE_MAPPING_SIZE + 300);
    for (size_t i = 0; i < document.bytes.size(); ++i)
        document.bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    const int64_t size = static_cast<int64_t>(document.bytes.size());

    const WindowCase cases[] = {
        {"nothing asked: the size only", 0, 0, 0},
        {"a window inside", 100, 50, 50},
        {"cut at the document's end", size - 10, 100, 10},
        {"cut at the mapping's size", 0, size, static_cast<int32_t>(COMPARE_MAPPING_SIZE)},
        {"beyond the end", size + 1, 10, 0},
        {"a negative offset", -5, 10, 0},
    };
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        document.reads.clear();
        EXPECT_EQ(0, registry.WriteCompareData(own->slot, c.offset, c.size, document.View(77)));
        EXPECT_EQ(size, own->documentSize);
        EXPECT_EQ(77, own->selectionStart);
        if (c.read == 0)
        {
            EXPECT_TRUE(document.reads.empty());
            continue;
        }
        ASSERT_EQ(1u, document.reads.size());
        EXPECT_EQ(c.offset, document.reads[0].first);
        EXPECT_EQ(c.read, document.reads[0].second);
        // The partner's view of the mapping holds the window from its start.
        SharedMemory_CL partner;
        const uint8_t* bytes = registry.OpenCompareMapping(own->slot, &partner);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(document.bytes[static_cast<size_t>(c.offset)], bytes[0]);
        EXPECT_EQ(document.bytes[static_cast<size_t>(c.offset + c.read - 1)], bytes[c.read - 1]);
    }
}

TEST_F(CompareMapping, AMappingTooSmallForAWindowIsRefusedByBothSides)
{    // Some other program took the name first, with a smaller mapping.
    SharedMemory_CL squatter;
    ASSERT_TRUE(squatter.Create(registry.CompareMappingName(own->slot).c_str(), 4096, 0, PAGE_READWRITE));

    Document document;
    document.bytes.assign(COMPARE_MAPPING_SIZE, 0x11);
    EXPECT_NE(0, registry.WriteCompareData(own->slot, 0, COMPARE_MAPPING_SIZE, document.View()));
    EXPECT_TRUE(document.reads.empty()) << "nothing may be written past the small mapping";
    SharedMemory_CL partner;
    EXPECT_EQ(nullptr, registry.OpenCompareMapping(own->slot, &partner));
    // A slot whose editor never made its mapping has none to read.
    EXPECT_EQ(nullptr, registry.OpenCompareMapping((own->slot + 1) % INSTANCE_MAX, &partner));
}
