// The save job without a window: backup rotation, Save As, the direct mode, and that no
// failure (a write at any chunk, the buffer, a read of the document) loses the file's
// previous contents or the document's edits.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editor/core/engines/EngineJob.h"
#include "editor/core/files/SaveToFile.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Runs SaveToFile against real files in a scratch folder and compares the bytes on disk, the
// document and the job's counters with what the save should leave. A test writes a file, opens it
// into the view, edits the document and calls the fixture's Save, which hands the document and its
// file name to SaveToFile and puts the name back into the view. The parameterized suites run one
// such body over a table of backup generations or of failure points. Failures come from the hooks
// in SaveIo_ST or from a shortened work copy, and then the box recorder has to be in place before
// the save.
const char OLD_CONTENTS[] = "old contents";
const char NEW_CONTENTS[] = "new!";
const wchar_t SAVE_FAILED[] = L"ファイルの保存に失敗しました。";

class SaveTest : public testing::Test
{
protected:
    // Saves the view's document as the worker's save job does.
    HRESULT Save(const std::wstring& target, int32_t generations, const SaveIo_ST& io = SaveIo_ST())
    {
        // SaveToFile works on this local copy through the site's pointer, so a new name reaches
        // the view only by the SetFileName call below.
        std::wstring fileName = view.action->GetFileName();
        SaveSite_ST site;
        site.document = &view.action->GetDocument();
        site.fileName = &fileName;
        const HRESULT result = SaveToFile(job, site, target, generations, io);
        // Runs after a failed save too, so the later checks of GetFileName see whatever name the
        // save left, not just the one it started with.
        view.action->SetFileName(fileName);
        return result;
    }
    // Replaces the whole document by bytes as one edit.
    void ReplaceAll(const std::string& bytes)
    {
        MemoryEditor_CL& document = view.action->GetDocument();
        document.BeginGroup(0);
        document.DeleteRange(0, document.GetSize());
        document.InsertBytes(0, bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    // The pattern does not match work-copy.tmp, so an open document's work copy is not counted as
    // a leftover of the save.
    std::vector<std::wstring> TempFiles() const { return FilesIn(folder.Path(), L"Cor*.tmp"); }

    // Declared first because path is built from it; it is also destroyed last, after the view
    // whose document may still hold files in it open.
    ScratchFolder folder;
    ExecutorTestModel view;
    EngineJob_CL job;
    const std::wstring path = folder.File(L"data.bin");
};

struct BackupCase
{
    const char* existing;  // generations present before the save, e.g. "13"
    int32_t generations;
    // Entries left out of the initializer are null, so {OLD_CONTENTS} also demands that
    // generations 2 to 5 do not exist.
    std::array<const char*, 5> expected;  // contents of generation 1 to 5 after it; null: absent
};

class BackupRotation : public SaveTest, public testing::WithParamInterface<BackupCase>
{
};

// The text records the generation a backup had before the save, so "b1" found in generation 2
// proves that the file moved up by one.
std::string GenerationText(int generation)
{
    return "b" + std::to_string(generation);
}
}

TEST_P(BackupRotation, OldContentsBecomeTheNewestBackup)
{
    const BackupCase& c = GetParam();
    ASSERT_TRUE(WriteFileBytes(path, OLD_CONTENTS));
    // Each digit of existing creates one backup: "13" writes "b1" to generation 1 and "b3" to
    // generation 3 and leaves 2 free.
    for (const char* g = c.existing; *g; ++g)
        ASSERT_TRUE(WriteFileBytes(BackupFileName(path, *g - '0'), GenerationText(*g - '0')));
    ASSERT_EQ(OpenDocument(view, folder, path, false), S_OK);
    ReplaceAll(NEW_CONTENTS);

    ASSERT_EQ(Save(path, c.generations), S_OK);

    EXPECT_EQ(ReadFileBytes(path), NEW_CONTENTS);
    for (int generation = 1; generation <= 5; ++generation)
    {
        const std::wstring name = BackupFileName(path, generation);
        const char* expected = c.expected[static_cast<size_t>(generation - 1)];
        if (!expected)
            EXPECT_FALSE(Exists(name)) << "generation " << generation;
        else
            EXPECT_EQ(ReadFileBytes(name), expected) << "generation " << generation;
    }
    // A full row of five must drop its oldest backup and not push it on to a sixth.
    EXPECT_FALSE(Exists(BackupFileName(path, 6)));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_FALSE(view.action->IsModified());
    // The copy of the old contents and the write are both counted.
    const int64_t oldSize = sizeof(OLD_CONTENTS) - 1;
    // The sizes leave out the terminating zero: 12 old bytes and 4 new ones. The total is
    // therefore 8 and the done count 16, so done can pass total when the document shrank. The same
    // numbers hold for 0 generations, where the old contents are still copied aside but not kept.
    const int64_t newSize = sizeof(NEW_CONTENTS) - 1;
    EXPECT_EQ(job.GetTotal(), 2 * newSize);
    EXPECT_EQ(job.GetDone(), oldSize + newSize);
}

// Backups move up only as far as the first free generation: with "13" and a limit of 3, b1 moves
// to 2 and b3 stays. Without a gap, the backup at the limit is dropped: "12345" with a limit of 2
// loses b2. Generations above the limit are not touched, and a limit of 0 changes no backup.
INSTANTIATE_TEST_SUITE_P(
    Table, BackupRotation,
    testing::Values(BackupCase{"", 0, {}}, BackupCase{"12", 0, {"b1", "b2"}},
                    BackupCase{"", 1, {OLD_CONTENTS}}, BackupCase{"1", 1, {OLD_CONTENTS}},
                    BackupCase{"12", 1, {OLD_CONTENTS, "b2"}}, BackupCase{"2", 2, {OLD_CONTENTS, "b2"}},
                    BackupCase{"12", 3, {OLD_CONTENTS, "b1", "b2"}},
                    BackupCase{"123", 3, {OLD_CONTENTS, "b1", "b2"}},
                    BackupCase{"13", 3, {OLD_CONTENTS, "b1", "b3"}}, BackupCase{"", 4, {OLD_CONTENTS}},
                    BackupCase{"1234", 4, {OLD_CONTENTS, "b1", "b2", "b3"}},
                    BackupCase{"12345", 5, {OLD_CONTENTS, "b1", "b2", "b3", "b4"}},
                    BackupCase{"12345", 2, {OLD_CONTENTS, "b1", "b3", "b4", "b5"}}));

TEST_F(SaveTest, SaveAsWritesTheNewPathOnlyAndMakesNoBackup)
{
    ASSERT_TRUE(WriteFileBytes(path, OLD_CONTENTS));
    ASSERT_EQ(OpenDocument(view, folder, path, false), S_OK);
    ReplaceAll(NEW_CONTENTS);
    const std::wstring other = folder.File(L"other.bin");

    // Three generations are allowed, yet none may appear, because the target is not the file that
    // the document came from.
    ASSERT_EQ(Save(other, 3), S_OK);

    EXPECT_EQ(ReadFileBytes(other), NEW_CONTENTS);
    EXPECT_EQ(ReadFileBytes(path), OLD_CONTENTS);
    EXPECT_FALSE(Exists(BackupFileName(path, 1)));
    EXPECT_FALSE(Exists(BackupFileName(other, 1)));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(view.action->GetFileName(), other);
    // The total counts the new bytes once, 4 here, as there are no old contents to copy aside.
    EXPECT_EQ(job.GetTotal(), static_cast<int64_t>(sizeof(NEW_CONTENTS) - 1));
}

TEST_F(SaveTest, DirectModeSaveRebuildsTheDocumentOnTheSavedFile)
{
    ASSERT_TRUE(WriteFileBytes(path, OLD_CONTENTS));
    ASSERT_EQ(OpenDocument(view, folder, path, true), S_OK);
    ReplaceAll(NEW_CONTENTS);

    ASSERT_EQ(Save(path, 1), S_OK);

    EXPECT_EQ(ReadFileBytes(path), NEW_CONTENTS);
    EXPECT_EQ(ReadFileBytes(BackupFileName(path, 1)), OLD_CONTENTS);
    EXPECT_EQ(view.Bytes(), NEW_CONTENTS);
    // Fetched after the save, so the checks look at the source the document has now: it must be
    // locked on the new file, and the undo count must be back at 0.
    FileRead_CL& source = view.action->GetDocument().GetSource();
    EXPECT_TRUE(source.IsLocked());
    EXPECT_EQ(source.GetMainPath(), path);
    EXPECT_EQ(view.action->GetUndoCount(), 0);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SaveTest, AnUntitledDocumentSavesAndTakesTheName)
{
    // OpenDocument is not called, so the document has no file behind it, and nothing exists at
    // path to back up although one generation is asked for.
    MemoryEditor_CL& document = view.action->GetDocument();
    document.BeginGroup(0);
    document.InsertBytes(0, NEW_CONTENTS, sizeof(NEW_CONTENTS) - 1);

    EXPECT_EQ(Save(path, 1), S_OK);

    EXPECT_EQ(ReadFileBytes(path), NEW_CONTENTS);
    EXPECT_EQ(view.action->GetFileName(), path);
    EXPECT_FALSE(view.action->IsModified());
    EXPECT_TRUE(TempFiles().empty());
}

namespace
{
// The values index the names array in Describe, so the order here and there must stay the same.
enum class Failure
{
    FirstChunk,
    MiddleChunk,
    LastChunk,
    Buffer,
};

struct ReliabilityCase
{
    bool direct;
    Failure failure;
};

// Builds test names such as DirectMiddleChunk; googletest needs them unique and free of spaces.
std::string Describe(const testing::TestParamInfo<ReliabilityCase>& info)
{
    static const char* const names[] = {"FirstChunk", "MiddleChunk", "LastChunk", "Buffer"};
    return std::string(info.param.direct ? "Direct" : "Normal") + names[static_cast<int>(info.param.failure)];
}

class SaveFailure : public SaveTest, public testing::WithParamInterface<ReliabilityCase>
{
};

const int64_t CHUNK = 1 << 20;
}

// Whatever fails, the file's previous bytes survive exactly (in the file, or in the kept
// copy that the message names), the document keeps its edits, and a later save succeeds.
TEST_P(SaveFailure, PreviousContentsAndEditsSurvive)
{
    const ReliabilityCase& c = GetParam();
    // Three and a half chunks, 3670016 bytes. The edits take away 492, which still leaves four
    // writes, numbered 0 to 3.
    const std::string original = RandomBytes(static_cast<size_t>(3 * CHUNK + CHUNK / 2), 17);
    ASSERT_TRUE(WriteFileBytes(path, original));
    ASSERT_EQ(OpenDocument(view, folder, path, c.direct), S_OK);
    MemoryEditor_CL& document = view.action->GetDocument();
    document.BeginGroup(0);
    document.InsertBytes(10, "inserted", 8);
    document.DeleteRange(2 * CHUNK, 500);
    const std::string edited = view.Bytes();
    ASSERT_EQ(edited.size(), original.size() + 8 - 500);  // four chunks

    SaveIo_ST io;
    io.chunkBytes = CHUNK;
    int writes = 0;
    // Buffer also gets 3 here, but that case never reaches a write.
    const int failingWrite = c.failure == Failure::FirstChunk ? 0 : c.failure == Failure::MiddleChunk ? 2 : 3;
    // Sees only the writes of the new contents, not the copying aside of the old ones. The count
    // goes up even for the failing call, so failing write 2 leaves writes at 3, and a retry would
    // show as a higher count. The error is set by hand because the save's result is expected to
    // carry it.
    io.writeFile = [&](HANDLE file, const void* bytes, DWORD count, DWORD* written) -> BOOL {
        if (writes++ == failingWrite)
        {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        return WriteFile(file, bytes, count, written, nullptr);
    };
    if (c.failure == Failure::Buffer)
        io.allocate = [](size_t) { return std::unique_ptr<uint8_t[]>(); };

    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    const HRESULT result = Save(path, 1, io);

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const RecordedMessageBox box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, L"エラー");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the text may name the kept copy.
    EXPECT_EQ(box.text.rfind(SAVE_FAILED, 0), 0u);
    const std::vector<std::wstring> temps = TempFiles();
    // Without a buffer the save stops before it touches the file, so the original is still at path
    // and no copy stays behind.
    if (c.failure == Failure::Buffer)
    {
        EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY));
        EXPECT_TRUE(SameBytes(ReadFileBytes(path), original));
        EXPECT_TRUE(temps.empty());
        EXPECT_EQ(writes, 0);
    }
    else
    {
        EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
        EXPECT_EQ(writes, failingWrite + 1);
        // After a failed write the file at path may be incomplete, so the original is looked for
        // in the one kept copy.
        ASSERT_EQ(temps.size(), 1u);
        const std::wstring kept = folder.File(temps[0]);
        EXPECT_TRUE(SameBytes(ReadFileBytes(kept), original));
        // The copy's name tells which file it belongs to.
        EXPECT_NE(temps[0].find(L"data.bin"), std::wstring::npos) << Utf8(temps[0]);
        EXPECT_NE(box.text.find(kept), std::wstring::npos) << Utf8(box.text);
    }
    EXPECT_TRUE(SameBytes(view.Bytes(), edited));
    EXPECT_TRUE(view.action->IsModified());
    EXPECT_EQ(view.action->GetFileName(), path);
    // The failed save must not have used up a backup generation.
    EXPECT_FALSE(Exists(BackupFileName(path, 1)));

    // Saving again works and backs up the contents the user had before the failed save.
    ASSERT_EQ(Save(path, 1), S_OK);
    EXPECT_TRUE(SameBytes(ReadFileBytes(path), edited));
    // The file at path may hold only part of the new bytes by now, so the backup has to be checked
    // against the original, not against what the failed save left.
    EXPECT_TRUE(SameBytes(ReadFileBytes(BackupFileName(path, 1)), original));
    EXPECT_TRUE(SameBytes(view.Bytes(), edited));
}

INSTANTIATE_TEST_SUITE_P(Reliability, SaveFailure,
                         testing::Values(ReliabilityCase{false, Failure::FirstChunk},
                                         ReliabilityCase{false, Failure::MiddleChunk},
                                         ReliabilityCase{false, Failure::LastChunk},
                                         ReliabilityCase{false, Failure::Buffer},
                                         ReliabilityCase{true, Failure::FirstChunk},
                                         ReliabilityCase{true, Failure::MiddleChunk},
                                         ReliabilityCase{true, Failure::LastChunk},
                                         ReliabilityCase{true, Failure::Buffer}),
                         Describe);

// Beside a name this long the copy's name (which carries the file's name) cannot be made; the
// save falls back to a short name and works all the same.
TEST_F(SaveTest, AFileNameTooLongForTheNamedCopyStillSavesWithABackup)
{
    const std::wstring longPath = folder.File(std::wstring(80, L'\x9577') + L".bin");
    ASSERT_TRUE(WriteFileBytes(longPath, OLD_CONTENTS));
    ASSERT_EQ(OpenDocument(view, folder, longPath, false), S_OK);
    ReplaceAll(NEW_CONTENTS);

    ASSERT_EQ(Save(longPath, 1), S_OK);

    EXPECT_EQ(ReadFileBytes(longPath), NEW_CONTENTS);
    EXPECT_EQ(ReadFileBytes(BackupFileName(longPath, 1)), OLD_CONTENTS);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SaveTest, BytesTheDocumentCannotReadFailTheSave)
{
    const std::string original = RandomBytes(64 * 1024, 5);
    ASSERT_TRUE(WriteFileBytes(path, original));
    ASSERT_EQ(OpenDocument(view, folder, path, false), S_OK);
    MemoryEditor_CL& document = view.action->GetDocument();
    document.BeginGroup(0);
    // Makes the document modified, so that the IsModified check at the end can tell whether the
    // failed save cleared the flag.
    document.InsertBytes(0, "x", 1);
    // Someone cuts the work copy short under the document.
    HANDLE workCopy = CreateFileW(folder.File(L"work-copy.tmp").c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(workCopy, INVALID_HANDLE_VALUE);
    LARGE_INTEGER half;
    half.QuadPart = 1000;
    // SetEndOfFile cuts at the current file pointer, so the pointer has to be moved first. Of
    // 65536 bytes 1000 remain, and reads beyond them fail.
    ASSERT_TRUE(SetFilePointerEx(workCopy, half, nullptr, FILE_BEGIN) && SetEndOfFile(workCopy));
    CloseHandle(workCopy);

    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(Save(path, 1), HRESULT_FROM_WIN32(ERROR_READ_FAULT));

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::vector<std::wstring> temps = TempFiles();
    ASSERT_EQ(temps.size(), 1u);
    // The work copy is cut by now, so a full original here shows that the old contents were taken
    // from the file itself.
    EXPECT_TRUE(SameBytes(ReadFileBytes(folder.File(temps[0])), original));
    EXPECT_TRUE(view.action->IsModified());
}
