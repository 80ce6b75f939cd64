// Titles and display names that the application state forms from registry records, on a
// registry of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/app/startup/SaveData.h"

namespace
{
// The process id keeps test programs running at once apart, and the counter keeps calls within one
// process apart: the first fixture's names contain -1-Main and -2-SharedMemory.
std::wstring UniqueName(const wchar_t* what)
{
    static int counter = 0;
    return L"SaveDataTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + what;
}

class Titles : public testing::Test
{
protected:
    // One editor's application state, with its record claimed.
    std::unique_ptr<SaveData_CL> Editor()
    {
        auto state = std::make_unique<SaveData_CL>(mapping.c_str(), mutex.c_str());
        // The slot is claimed first, since the own record is what that claim yields.
        state->registry = state->registryManager.OpenAndClaimSlot();
        state->ownRecord = state->registryManager.OwnRecord();
        // An ASSERT would not compile here, because it returns without a value.
        EXPECT_TRUE(state->ownRecord);
        return state;
    }
    void Open(SaveData_CL& state, const std::wstring& path)
    {
        // The path has to be set before publishing, which carries it into the record that titles
        // are built from.
        state.currentPath = path;
        state.PublishInstance();
    }

    // GoogleTest builds a new fixture for each test, so tests share no records, while all editors
    // of one test meet in the same registry.
    std::wstring mapping = UniqueName(L"-Main");
    std::wstring mutex = UniqueName(L"-SharedMemory");
};

TEST_F(Titles, UntitledDocumentsTakeTheLowestFreeNumberAndANamedOneGivesItBack)
{
    auto first = Editor();
    auto second = Editor();
    EXPECT_EQ(L"無題(1) - Corvelnaut", first->BuildWindowTitle(first->ownRecord));
    EXPECT_EQ(L"無題(2) - Corvelnaut", second->BuildWindowTitle(second->ownRecord));
    // Asking again keeps the number.
    EXPECT_EQ(L"無題(1) - Corvelnaut", first->BuildWindowTitle(first->ownRecord));
    EXPECT_EQ(L"無題(2)", second->GetDocumentName());

    Open(*first, L"C:\\work\\a.bin");
    EXPECT_EQ(L"a.bin [ C:\\work ] - Corvelnaut", first->BuildWindowTitle(first->ownRecord));
    EXPECT_EQ(L"a.bin", first->GetDocumentName());
    // Zero marks a record that holds no untitled number.
    EXPECT_EQ(0, first->ownRecord->untitledNumber);

    // Number 2 is still held and 1 was given back by the named document, so the third editor gets
    // 1, not 3.
    auto third = Editor();
    EXPECT_EQ(L"無題(1) - Corvelnaut", third->BuildWindowTitle(third->ownRecord));
    // Another editor's record is titled the same way (the compare-target list does this).
    EXPECT_EQ(L"a.bin [ C:\\work ] - Corvelnaut", third->BuildWindowTitle(first->ownRecord));
}

TEST_F(Titles, PublishingPutsTheWindowAndPathIntoTheOwnRecord)
{
    auto state = Editor();
    // The handle is only compared as a value, and is set before Open because Open publishes it.
    state->mainWindowHandle = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    Open(*state, L"D:\\データ\\b.dat");
    EXPECT_EQ(state->mainWindowHandle, RecordWindow(*state->ownRecord));
    EXPECT_EQ(L"D:\\データ\\b.dat", RecordPath(*state->ownRecord));
    EXPECT_EQ(L"b.dat [ D:\\データ ] - Corvelnaut", state->BuildWindowTitle(state->ownRecord));
}
}
