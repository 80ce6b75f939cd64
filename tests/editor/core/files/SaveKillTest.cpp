// A save that is cut off at any moment (the editor's process ended by TerminateProcess) loses
// nothing: afterwards the file holds the new bytes completely, or its previous bytes are intact
// in the file itself or in a copy beside it whose name carries the file's name.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/files/SaveToFile.h"
#include "tests/editor/core/files/SaveChildEdits.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/HelperProcess.h"
#include "tests/support/TestWatchdog.h"

namespace
{
const int KILLS = 100;
// Children start together in batches (a process takes far longer to start under Wine than
// the save takes), each on a file of its own; they are ended one after the other.
const int BATCHES = 5;
const int BATCH = KILLS / BATCHES;
// The moments run through the bytes the save moves (the copy of the old contents, then the
// write of the new ones) and on past the last of them, by a tenth of the save's length, into
// the backup that follows.
const int MOMENTS_IN_BYTES = 90;
const wchar_t FILE_NAME[] = L"データ file.bin";

enum class Outcome
{
    New,                 // the file holds the new bytes completely
    OldInFile,           // the file still holds its previous bytes
    OldInCopy,           // the previous bytes are in a copy named after the file
    OldInAnonymousCopy,  // ... only in a copy whose name does not tell which file it belongs to
    Lost,
};

const char* OutcomeName(Outcome outcome)
{
    static const char* const names[] = {"new bytes complete", "old bytes in the file", "old bytes in a named copy",
                                        "old bytes only in an anonymous copy", "LOST"};
    return names[static_cast<int>(outcome)];
}

double NowMs()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int64_t FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Compares in chunks: reading tens of MiB through a stream iterator would take seconds.
bool HoldsBytes(const std::wstring& path, const std::string& bytes)
{
    if (FileSize(path) != static_cast<int64_t>(bytes.size()))
        return false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<char> chunk(1 << 20);
    bool same = true;
    for (size_t at = 0; same && at < bytes.size();)
    {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min(chunk.size(), bytes.size() - at));
        same = ReadFile(file, chunk.data(), want, &got, nullptr) && got == want &&
               std::equal(chunk.begin(), chunk.begin() + want, bytes.begin() + static_cast<std::ptrdiff_t>(at));
        at += got;
    }
    CloseHandle(file);
    return same;
}

void DeleteFilesIn(const std::wstring& folder)
{
    for (const std::wstring& name : FilesIn(folder, L"*"))
        DeleteFileW((folder + L"\\" + name).c_str());
}

// The children's work copies go to a temporary folder of the test's own, which it empties.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const std::wstring& folder)
    {
        for (const wchar_t* name : {L"TMP", L"TEMP"})
        {
            wchar_t value[MAX_PATH] = L"";
            const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
            m_saved.emplace_back(name, length > 0 && length < MAX_PATH ? value : L"");
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~TemporaryFolderOverride()
    {
        for (const auto& saved : m_saved)
            SetEnvironmentVariableW(saved.first.c_str(), saved.second.empty() ? nullptr : saved.second.c_str());
    }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_saved;
};

class SaveKillTest : public testing::Test
{
protected:
    std::wstring SlotFolder(int slot) const { return data.File(L"slot" + std::to_wstring(slot)); }
    std::wstring SlotFile(int slot) const { return SlotFolder(slot) + L"\\" + FILE_NAME; }

    // Starts count children, each on a fresh copy of the original file in a folder of its
    // own, and waits until every one has opened and edited its file. The quit event starts a
    // child's save; moment[slot] is set when the save has moved permille[slot] thousandths of
    // its bytes (none for a negative number), saved[slot] when it has ended.
    std::vector<std::unique_ptr<HelperProcess>> StartChildren(const std::vector<int>& permille)
    {
        DeleteFilesIn(temporary.Path());
        std::vector<std::unique_ptr<HelperProcess>> children;
        CloseEvents();
        for (int slot = 0; slot < static_cast<int>(permille.size()); ++slot)
        {
            CreateDirectoryW(SlotFolder(slot).c_str(), nullptr);
            DeleteFilesIn(SlotFolder(slot));
            EXPECT_TRUE(WriteFileBytes(SlotFile(slot), original));
            children.push_back(std::make_unique<HelperProcess>(L"save-kill"));
            HelperProcess& child = *children.back();
            const std::wstring momentName = child.ReadyName() + L"-moment";
            const std::wstring savedName = child.ReadyName() + L"-saved";
            moment.push_back(CreateEventW(nullptr, TRUE, FALSE, momentName.c_str()));
            saved.push_back(CreateEventW(nullptr, TRUE, FALSE, savedName.c_str()));
            EXPECT_TRUE(child.Start(L"\"" + ProgramBesideTest(L"editor_core_files_savechild.exe") + L"\" \"" +
                                    SlotFile(slot) + L"\" " + child.ReadyName() + L" " + child.QuitName() + L" " +
                                    momentName + L" " + savedName + L" " + std::to_wstring(permille[slot])));
        }
        for (auto& child : children)
            EXPECT_TRUE(child->WaitReady(60000));
        return children;
    }

    Outcome Inspect(int slot, std::wstring* copyName) const
    {
        if (HoldsBytes(SlotFile(slot), edited))
            return Outcome::New;
        if (HoldsBytes(SlotFile(slot), original))
            return Outcome::OldInFile;
        for (const std::wstring& name : FilesIn(SlotFolder(slot), L"*"))
        {
            if (name != FILE_NAME && HoldsBytes(SlotFolder(slot) + L"\\" + name, original))
            {
                *copyName = name;
                return name.find(FILE_NAME) != std::wstring::npos ? Outcome::OldInCopy : Outcome::OldInAnonymousCopy;
            }
        }
        return Outcome::Lost;
    }

    void CloseEvents()
    {
        for (HANDLE event : moment)
            CloseHandle(event);
        for (HANDLE event : saved)
            CloseHandle(event);
        moment.clear();
        saved.clear();
    }
    void TearDown() override { CloseEvents(); }

    ScratchFolder data;
    ScratchFolder temporary;
    std::vector<HANDLE> moment;
    std::vector<HANDLE> saved;
    const std::string original = RandomBytes(SAVE_CHILD_FILE_BYTES, 41);
    const std::string edited = ApplySaveChildEdits(original);
};
}

TEST_F(SaveKillTest, EveryMomentOfASaveLeavesTheNewBytesOrThePreviousOnes)
{
    SetTestTimeLimit(240);
    TemporaryFolderOverride temporaryFolder(temporary.Path());

    std::map<Outcome, int> counts;
    std::map<std::wstring, int> copies;
    std::string timeline(KILLS, '.');
    int leftovers = 0;
    std::vector<double> saves;
    for (int batch = 0; batch < BATCHES; ++batch)
    {
        // Each batch takes every BATCHES-th moment, so that each covers the whole save. Its
        // first child saves to the end: the result of a whole save, and how long one takes now.
        std::vector<int> kills;
        std::vector<int> permille = {-1};
        for (int kill = batch; kill < KILLS; kill += BATCHES)
        {
            kills.push_back(kill);
            permille.push_back(std::min(kill, MOMENTS_IN_BYTES) * 1000 / MOMENTS_IN_BYTES);
        }
        std::vector<std::unique_ptr<HelperProcess>> children = StartChildren(permille);
        const double begun = NowMs();
        children[0]->SignalQuit();
        ASSERT_EQ(WaitForSingleObject(saved[0], 60000), WAIT_OBJECT_0) << "the save did not end";
        saves.push_back(NowMs() - begun);
        ASSERT_EQ(children[0]->Quit(), 0);
        ASSERT_TRUE(HoldsBytes(SlotFile(0), edited));
        ASSERT_TRUE(HoldsBytes(BackupFileName(SlotFile(0), 1), original));

        for (size_t slot = 1; slot < children.size(); ++slot)
        {
            const int kill = kills[slot - 1];
            children[slot]->SignalQuit();
            // On a busy machine the child's watcher may not run before the save has ended.
            HANDLE either[2] = {moment[slot], saved[slot]};
            ASSERT_LT(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0 + 2) << "the save did not get there";
            // Past the last byte, moments are times after it.
            const double after = saves.back() * (kill - std::min(kill, MOMENTS_IN_BYTES)) / MOMENTS_IN_BYTES;
            const double start = NowMs();
            // Yielding, not sleeping: a sleep would round the moments to the scheduler's tick.
            while (NowMs() - start < after)
                SwitchToThread();
            children[slot]->Terminate();
            std::wstring copyName;
            const Outcome outcome = Inspect(static_cast<int>(slot), &copyName);
            ++counts[outcome];
            timeline[static_cast<size_t>(kill)] = "0123X"[static_cast<int>(outcome)];
            if (!copyName.empty())
            {
                // Copies of one kind share their name but for a unique number.
                const size_t cut = copyName.find_last_of(L"-");
                ++copies[outcome == Outcome::OldInCopy && cut != std::wstring::npos ? copyName.substr(0, cut + 1)
                                                                                      : copyName];
            }
            // A copy (partial or whole) that was not needed, left beside an intact file.
            if ((outcome == Outcome::New || outcome == Outcome::OldInFile) &&
                !FilesIn(SlotFolder(static_cast<int>(slot)), L"Cor*.tmp").empty())
                ++leftovers;
            EXPECT_NE(outcome, Outcome::Lost) << "kill " << kill;
            EXPECT_NE(outcome, Outcome::OldInAnonymousCopy)
                << "kill " << kill << " left the old bytes only in " << Utf8(copyName);
        }
    }

    std::sort(saves.begin(), saves.end());
    printf("whole saves of %u MiB to the file itself: %.1f to %.1f ms (signal to end)\n",
           static_cast<unsigned>(SAVE_CHILD_FILE_BYTES >> 20), saves.front(), saves.back());
    printf("%d kills: %d spread over the bytes the save moves, the rest up to a tenth of its length later\n",
           KILLS, MOMENTS_IN_BYTES + 1);
    for (const auto& count : counts)
        printf("  %-38s %3d\n", OutcomeName(count.first), count.second);
    for (const auto& copy : copies)
        printf("  copies named %s: %d\n", Utf8(copy.first).c_str(), copy.second);
    printf("  kills that left an unneeded copy beside an intact file: %d\n", leftovers);
    printf("  by moment (0 new, 1 old in file, 2 named copy, 3 anonymous copy, X lost): %s\n", timeline.c_str());
    // The moments reached every phase of the save: before the file was touched, while it was
    // being rewritten, and after it was complete.
    EXPECT_GT(counts[Outcome::OldInFile], 0);
    EXPECT_GT(counts[Outcome::OldInCopy] + counts[Outcome::OldInAnonymousCopy], 0);
    EXPECT_GT(counts[Outcome::New], 0);
}
