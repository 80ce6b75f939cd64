// A double click on a hit hands it to the editor that has the file: editor stand-ins run
// as separate processes with records in a registry of the test's own and write down the
// messages their windows receive.
#include "tests/grep/dialogs/GrepDialogTest.h"

#include <memory>
#include <thread>

#include "editor/app/registry/SharedMemoryManager.h"
#include "editor/app/registry/SharedMemoryManager2.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/support/HelperProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRegistryNames.h"

using namespace greptest;

namespace
{
std::wstring Hex8(uint32_t value)
{
    wchar_t text[9];
    swprintf(text, 9, L"%08X", value);
    return text;
}

// The lines the stand-in wrote; empty when it wrote nothing.
std::vector<std::wstring> RecordedLines(const std::wstring& file)
{
    std::string bytes = ReadFileBytes(file);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    std::vector<std::wstring> lines;
    size_t from = 0;
    for (size_t end; (end = text.find(L'\n', from)) != std::wstring::npos; from = end + 1)
        lines.push_back(text.substr(from, end - from));
    return lines;
}

// An editor stand-in holding a record with the path until the end of the test.
class EditorStandIn : public HelperProcess
{
public:
    EditorStandIn(const TestRegistryNames& names, const std::wstring& recordFile, const std::wstring& path)
        : HelperProcess(names.prefix), m_recordFile(recordFile)
    {
        Start(L"\"" + ProgramBesideTest(L"grep_editor_standin.exe") + L"\" receiver " + names.mapping + L" " +
              names.mutex + L" " + ReadyName() + L" " + QuitName() + L" \"" + recordFile + L"\" \"" + path + L"\"");
    }
    std::vector<std::wstring> Lines() const { return RecordedLines(m_recordFile); }

private:
    std::wstring m_recordFile;
};

class HandOver : public GrepDialogTest
{
protected:
    void SetUp() override
    {
        GrepDialogTest::SetUp();
        main.HandOver().SetRegistryNames(names.mapping, names.mutex);
        folder = scratch.File(L"データ フォルダ");
        ASSERT_TRUE(MakeFolder(folder));
        hitFile = folder + L"\\ヒット ファイル.bin";
        // DEADBEEF at 0x10 and 0x20.
        std::vector<uint8_t> bytes(48, 0);
        for (size_t at : {0x10, 0x20})
        {
            bytes[at] = 0xDE, bytes[at + 1] = 0xAD, bytes[at + 2] = 0xBE, bytes[at + 3] = 0xEF;
        }
        ASSERT_TRUE(WriteBytes(hitFile, bytes));
        Open();
    }

    std::unique_ptr<EditorStandIn> StartEditor(const std::wstring& path)
    {
        auto editor = std::make_unique<EditorStandIn>(names, scratch.File(L"editor" + std::to_wstring(++editors) + L".txt"),
                                                      path);
        EXPECT_TRUE(editor->WaitReady());
        return editor;
    }

    HWND List() { return main.ResultList()->Window(); }
    RECT RowRect(int row)
    {
        RECT rect = {};
        rect.left = LVIR_BOUNDS;
        SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // The list view's own double click: it hit-tests the point and notifies the dialog.
    void DoubleClickAt(int x, int y)
    {
        SendMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    }
    void DoubleClickRow(int row)
    {
        RECT rect = RowRect(row);
        DoubleClickAt(rect.left + 20, (rect.top + rect.bottom) / 2);
    }
    // The frame line a stand-in writes for MSGID_NOTIFY_GREP_ADRS sent by this dialog.
    std::wstring FrameLine(const wchar_t* addressBytes, const wchar_t* lengthBytes)
    {
        return L"frame 574D4344 " + Hex8(HandleToULong(main.Window())) + L" 1800000005000000" + addressBytes +
               lengthBytes;
    }

    TestRegistryNames names;
    std::wstring folder;
    std::wstring hitFile;
    int editors = 0;
};
}

TEST_F(HandOver, DoubleClickSelectsTheHitInTheEditorThatHasTheFile)
{
    ASSERT_EQ(L"2件見つかりました。", RunSearch(main, folder, L"*.bin", L"DEADBEEF"));
    // Only the second editor has the file, under a path that differs in case.
    auto other = StartEditor(folder + L"\\other.bin");
    std::wstring upper = hitFile;
    CharUpperW(&upper[0]);
    auto owner = StartEditor(upper);

    DoubleClickRow(1);
    EXPECT_EQ((std::vector<std::wstring>{L"goto 00000000 00000020",
                                         FrameLine(L"2000000000000000", L"0400000000000000"),
                                         L"select 0000000000000020 0000000000000004"}),
              owner->Lines());
    EXPECT_TRUE(other->Lines().empty());

    DoubleClickRow(0);
    std::vector<std::wstring> lines = owner->Lines();
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(L"goto 00000000 00000010", lines[3]);
    EXPECT_EQ(L"select 0000000000000010 0000000000000004", lines[5]);
    EXPECT_TRUE(other->Lines().empty());
}

TEST_F(HandOver, DoubleClickBelowTheLastRowDoesNothing)
{
    ASSERT_EQ(L"2件見つかりました。", RunSearch(main, folder, L"*.bin", L"DEADBEEF"));
    auto owner = StartEditor(hitFile);
    RECT last = RowRect(1);
    RECT client;
    GetClientRect(List(), &client);
    ASSERT_LT(last.bottom + 10, client.bottom) << "the list is too short for the test";
    DoubleClickAt(last.left + 20, last.bottom + 10);
    EXPECT_TRUE(owner->Lines().empty());
    DoubleClickRow(1);
    EXPECT_EQ(3u, owner->Lines().size());
}

TEST_F(HandOver, AHitAboveFourGiBTravelsWhole)
{
    const int64_t offset = 0x123456789ALL;
    main.Results().AddHits(hitFile, &offset, 1);
    main.Results().SetPatternLength(0x101);
    main.OnRefreshTimer();
    auto owner = StartEditor(hitFile);
    DoubleClickRow(0);
    EXPECT_EQ((std::vector<std::wstring>{L"goto 00000012 3456789A", FrameLine(L"9A78563412000000", L"0101000000000000"),
                                         L"select 000000123456789A 0000000000000101"}),
              owner->Lines());
}

// An editor killed without its exit code leaves its record in use with the path: the hit
// goes to an editor that has the file since, or to a new one, never to the window that is gone.
TEST_F(HandOver, AKilledEditorsRecordIsPassedOver)
{
    auto killed = StartEditor(hitFile);
    // Other editors keep the registry, and so the dead record, after the killed one has gone.
    SharedMemoryManager_CL others(names.mapping.c_str(), names.mutex.c_str());
    ASSERT_NE(others.OpenWithoutSlot(), nullptr);
    killed->Terminate();
    EXPECT_NE(EditorHandOver_CL::Outcome::SentToEditor, main.HandOver().OpenHit(main.Window(), hitFile, 16, 4))
        << "reported as sent to the killed editor";

    auto next = StartEditor(hitFile);
    EXPECT_EQ(EditorHandOver_CL::Outcome::SentToEditor, main.HandOver().OpenHit(main.Window(), hitFile, 16, 4));
    EXPECT_EQ((std::vector<std::wstring>{L"goto 00000000 00000010",
                                         FrameLine(L"1000000000000000", L"0400000000000000"),
                                         L"select 0000000000000010 0000000000000004"}),
              next->Lines());
}

TEST_F(HandOver, AFolderEndingInItsSeparatorReachesTheEditorThatHasTheFile)
{
    // The folder browser gives a drive's root as "C:\\"; a folder typed or pasted may end in a
    // separator too. The editor publishes the path the system resolves. The root's file is in
    // the test prefix's own drive C:, named after this process.
    const std::wstring rootFile = L"C:\\grep-handover-" + std::to_wstring(GetCurrentProcessId()) + L".bin";
    struct Removed
    {
        const std::wstring& path;
        ~Removed() { DeleteFileW(path.c_str()); }
    } removed{rootFile};
    ASSERT_TRUE(CopyFileW(hitFile.c_str(), rootFile.c_str(), FALSE));
    struct Case
    {
        const char* name;
        std::wstring searched;
        std::wstring filter;
        std::wstring file;
    };
    const Case cases[] = {
        {"a folder given as X:\\dir\\", folder + L"\\", L"*.bin", hitFile},
        {"a drive's root", L"C:\\", rootFile.substr(3), rootFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(L"2件見つかりました。", RunSearch(main, c.searched, c.filter.c_str(), L"DEADBEEF"));
        EXPECT_EQ(c.file.substr(0, c.file.rfind(L'\\') + 1), CellText(0, 2)) << "one separator before the name";
        auto owner = StartEditor(c.file);
        DoubleClickRow(0);
        EXPECT_EQ((std::vector<std::wstring>{L"goto 00000000 00000010",
                                             FrameLine(L"1000000000000000", L"0400000000000000"),
                                             L"select 0000000000000010 0000000000000004"}),
                  owner->Lines());
    }
}

TEST_F(HandOver, WithoutItsOwnFolderTheGrepToolStartsNoEditor)
{
    // A system that cannot name the program's folder must not make it run "\\Corvelnaut.exe"
    // from the root of the current drive.
    main.HandOver().SetProgramFolderSource([] { return std::wstring(); });
    LogCapture log;
    EXPECT_EQ(EditorHandOver_CL::Outcome::StartFailed, main.HandOver().OpenHit(main.Window(), hitFile, 16, 4));
    EXPECT_TRUE(log.Contains(L"エディタを起動できませんでした"));
    EXPECT_FALSE(log.Contains(L"Corvelnaut.exe")) << "a start was tried";
}

TEST_F(HandOver, AnEditorThatDoesNotAnswerFailsTheHandOverWithoutFreezingTheGrepTool)
{
    // A record whose window belongs to a thread that takes no messages (for a minute at
    // most, so that nothing hangs).
    const DWORD HOLD_BOUND_MS = 60000;
    SharedMemoryManager2_CL hung(names.mapping.c_str(), names.mutex.c_str());
    ASSERT_NE(hung.OpenAndClaimSlot(), nullptr);
    HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    std::thread holder([&] {
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        SetEvent(created);
        WaitForSingleObject(release, HOLD_BOUND_MS);
        DestroyWindow(window);
    });
    WaitForSingleObject(created, 30000);
    PublishWindowAndPath(*hung.OwnRecord(), window, hitFile);

    LogCapture log;
    const DWORD start = GetTickCount();
    const EditorHandOver_CL::Outcome outcome = main.HandOver().OpenHit(main.Window(), hitFile, 16, 4);
    const DWORD took = GetTickCount() - start;
    SetEvent(release);
    holder.join();
    CloseHandle(created);
    CloseHandle(release);
    EXPECT_EQ(EditorHandOver_CL::Outcome::StartFailed, outcome);
    // Given up long before the window could answer; the bound leaves a busy machine room.
    EXPECT_LT(took, EditorHandOver_CL::SEND_TIMEOUT_MS + 30000);
    EXPECT_TRUE(log.Contains(L"エディタが応答しません")) << "the failure is logged";
    EXPECT_FALSE(log.Contains(L"Corvelnaut.exe")) << "no other editor was started for the file";
}
