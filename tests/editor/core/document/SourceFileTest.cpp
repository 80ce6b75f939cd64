// The source file under the document: sharing in both modes, change detection, the work
// copy's life, re-pointing after a save, 64-bit positions, and threads reading at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "DocumentTestFiles.h"
#include "editor/core/document/MemoryEditor.h"

namespace
{
// Tries to open path as another program would; returns the error (0 when it could).
DWORD OpenAsOtherProgram(const std::wstring& path, DWORD access)
{
    // Sharing both reading and writing lets the open get along with a handle that reads, so a
    // sharing violation comes from what the document's own handle refuses.
    HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    return 0;
}

// Word i of the file holds i, so any word read tells where it was read from.
Bytes NumberedWords(uint32_t words)
{
    Bytes bytes(static_cast<size_t>(words) * 4);
    for (uint32_t i = 0; i < words; ++i)
        memcpy(&bytes[static_cast<size_t>(i) * 4], &i, 4);
    return bytes;
}

class SourceFileTest : public testing::Test
{
protected:
    std::wstring MainPath() const
    {
        return folder.File(L"main.bin");
    }
    std::wstring WorkPath() const
    {
        return folder.File(L"work.tmp");
    }

    // Declared before doc, so the document closes and deletes its work copy before the folder
    // goes.
    ScratchFolder folder;
    MemoryEditor_CL doc;
    std::vector<ChangeRange_ST> changes;
};

TEST_F(SourceFileTest, DirectModeRefusesOtherWritersUntilClosed)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("direct bytes"), true), S_OK);
    EXPECT_TRUE(doc.GetSource().IsOpen());
    EXPECT_FALSE(doc.GetSource().HasWorkCopy());
    EXPECT_EQ(ToText(ReadDocument(doc)), "direct bytes");

    EXPECT_EQ(OpenAsOtherProgram(MainPath(), GENERIC_WRITE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Only writers are kept out; other readers still get in.
    EXPECT_EQ(OpenAsOtherProgram(MainPath(), GENERIC_READ), 0u);

    doc.Close();
    EXPECT_FALSE(doc.GetSource().IsOpen());
    EXPECT_EQ(OpenAsOtherProgram(MainPath(), GENERIC_WRITE), 0u);
    // Without a work copy, Close has nothing to delete and must leave the main file in place.
    EXPECT_TRUE(FileExists(MainPath()));
}

TEST_F(SourceFileTest, NormalModeLeavesTheMainFileFreeAndReadsTheWorkCopy)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("original"), false), S_OK);
    EXPECT_TRUE(doc.GetSource().IsOpen());
    EXPECT_TRUE(doc.GetSource().HasWorkCopy());

    // Overwriting, renaming and deleting the main file must each succeed while the document is
    // open, and none may show in what it reads.
    WriteFileBytes(MainPath(), ToBytes("changed by someone else"));
    EXPECT_EQ(ToText(ReadDocument(doc)), "original");
    ASSERT_TRUE(MoveFileW(MainPath().c_str(), folder.File(L"renamed.bin").c_str())) << GetLastError();
    EXPECT_EQ(ToText(ReadDocument(doc)), "original");
    ASSERT_TRUE(DeleteFileW(folder.File(L"renamed.bin").c_str())) << GetLastError();
    EXPECT_EQ(ToText(ReadDocument(doc)), "original");
}

TEST_F(SourceFileTest, AChangeOnDiskIsReportedOnce)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("watched"), false), S_OK);
    FileRead_CL& source = doc.GetSource();
    EXPECT_FALSE(source.HasChangedOnDisk());

    // The first call reports the new time and takes it as the known one, so the second call sees
    // no change.
    ShiftFileTime(MainPath(), false, 60);
    EXPECT_TRUE(source.HasChangedOnDisk());
    EXPECT_FALSE(source.HasChangedOnDisk());

    // After +60 this leaves the file 60 seconds older than it was at the open, so an earlier time
    // counts as a change as well.
    ShiftFileTime(MainPath(), false, -120);
    EXPECT_TRUE(source.HasChangedOnDisk());
    EXPECT_FALSE(source.HasChangedOnDisk());

    // A file that cannot be opened any more counts as changed every time it is asked.
    ASSERT_TRUE(DeleteFileW(MainPath().c_str()));
    EXPECT_TRUE(source.HasChangedOnDisk());
    EXPECT_TRUE(source.HasChangedOnDisk());

    // Never opened, it has no file to compare with and reports no change.
    FileRead_CL unopened;
    EXPECT_FALSE(unopened.HasChangedOnDisk());
}

TEST_F(SourceFileTest, CloseDeletesTheWorkCopyOnce)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("temporary"), false), S_OK);
    ASSERT_TRUE(FileExists(WorkPath()));
    doc.Close();
    EXPECT_FALSE(FileExists(WorkPath()));
    EXPECT_TRUE(FileExists(MainPath()));

    // A second close has nothing left to delete, even when a file of that name is back.
    WriteFileBytes(WorkPath(), ToBytes("someone else's"));
    doc.Close();
    EXPECT_TRUE(FileExists(WorkPath()));
    EXPECT_EQ(ToText(ReadFileAsBytes(WorkPath())), "someone else's");

    {
        // Leaving the block without a Close checks that the destructor deletes the work copy too.
        MemoryEditor_CL scoped;
        ASSERT_EQ(OpenOverFile(scoped, folder, ToBytes("scoped"), false), S_OK);
    }
    EXPECT_FALSE(FileExists(WorkPath()));
}

TEST_F(SourceFileTest, AWorkCopyThatCannotBeOpenedLeavesTheMainFileAlone)
{
    // The main file exists, so the error can only come from the missing work copy.
    WriteFileBytes(MainPath(), ToBytes("main"));
    FileRead_CL source;
    EXPECT_EQ(source.Open(MainPath(), folder.File(L"missing.tmp"), true, false),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(source.IsOpen());
    EXPECT_FALSE(source.HasWorkCopy());
    // The failed open must not keep a handle that locks the main file.
    EXPECT_EQ(OpenAsOtherProgram(MainPath(), GENERIC_WRITE), 0u);
}

TEST_F(SourceFileTest, ReattachAfterSaveKeepsTheChainOverAWorkCopy)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("0123456789"), false), S_OK);
    doc.BeginGroup(0);
    doc.DeleteRange(2, 3);
    // "0123456789" without "234" is "0156789", and "new" in front gives "new0156789". The undo
    // list then holds a marker, one deletion and one insertion: the 3 expected after the save.
    doc.InsertBytes(0, "new", 3);
    const std::wstring saved = folder.File(L"saved.bin");
    WriteFileBytes(saved, ReadDocument(doc));

    EXPECT_EQ(doc.ReattachAfterSave(saved, true), S_OK);
    EXPECT_TRUE(doc.GetSource().HasWorkCopy());
    // The saved file's present time becomes the known one, so the program's own save is not
    // reported as a change.
    EXPECT_FALSE(doc.GetSource().HasChangedOnDisk());
    EXPECT_EQ(ToText(ReadDocument(doc)), "new0156789");
    EXPECT_EQ(doc.GetHistory().GetUndoCount(), 3);
    EXPECT_EQ(OpenAsOtherProgram(saved, GENERIC_WRITE), 0u);

    // The undo needs "234" again, which saved.bin does not contain; it works because the pieces
    // still read from the work copy.
    EXPECT_EQ(doc.Undo(0, changes), 0);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789");
    // Shifting saved.bin, not main.bin, shows that the watch has moved to the new file.
    ShiftFileTime(saved, false, 60);
    EXPECT_TRUE(doc.GetSource().HasChangedOnDisk());
}

TEST_F(SourceFileTest, ReattachAfterSaveInDirectModeReloadsTheSavedFile)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("0123456789"), true), S_OK);
    doc.BeginGroup(0);
    doc.InsertBytes(10, "!", 1);
    const std::wstring saved = folder.File(L"saved.bin");
    WriteFileBytes(saved, ReadDocument(doc));

    // With no work copy to keep the old pieces alive, the document is loaded anew from the saved
    // file: the undo list is empty and the typed "!" is now part of a file piece.
    EXPECT_EQ(doc.ReattachAfterSave(saved, true), S_OK);
    EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0);
    EXPECT_EQ(doc.GetSize(), 11);
    EXPECT_EQ(ToText(ReadDocument(doc)), "0123456789!");
    EXPECT_EQ(doc.FindBlock(0)->kind, MemoryEditor_CL::BLOCK_FILE_RANGE);
    // The lock moves with the document: saved.bin refuses writers now and main.bin is free again.
    EXPECT_EQ(OpenAsOtherProgram(saved, GENERIC_WRITE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(OpenAsOtherProgram(MainPath(), GENERIC_WRITE), 0u);
    EXPECT_FALSE(doc.GetSource().HasChangedOnDisk());
}

TEST_F(SourceFileTest, ANormalOpenAfterADirectOneIsNotLocked)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("big"), true), S_OK);
    doc.Close();
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("small"), false), S_OK);
    // The lock of the earlier direct open must not stay set on the reused document. If it did, the
    // save below would reload the file and lose the history, as in direct mode.
    EXPECT_FALSE(doc.GetSource().IsLocked());
    doc.BeginGroup(0);
    doc.InsertBytes(0, "x", 1);
    const std::wstring saved = folder.File(L"saved.bin");
    WriteFileBytes(saved, ReadDocument(doc));

    // The save must keep the undo history and leave the saved file to others.
    EXPECT_EQ(doc.ReattachAfterSave(saved, true), S_OK);
    // The marker and the insertion of "x" are both still there.
    EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2);
    EXPECT_TRUE(doc.GetSource().HasWorkCopy());
    EXPECT_EQ(OpenAsOtherProgram(saved, GENERIC_WRITE), 0u);
}

TEST_F(SourceFileTest, PositionsBeyondFourGibibytesReachTheFile)
{
    // A sparse file of 4 GiB + 14 bytes: "HEAD" at 0, "TAIL" at its end.
    const int64_t tailAt = (int64_t(1) << 32) + 10;
    {
        HANDLE file = CreateFileW(MainPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, "HEAD", 4, &written, nullptr);
        LARGE_INTEGER at;
        at.QuadPart = tailAt;
        // Moving past the end and writing there extends the file; the gap reads as zeros.
        ASSERT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN));
        ASSERT_TRUE(WriteFile(file, "TAIL", 4, &written, nullptr));
        CloseHandle(file);
    }
    // Direct mode reads the large file itself, so no second copy of it is needed.
    ASSERT_EQ(doc.Open(MainPath(), std::wstring(), true), S_OK);
    ASSERT_EQ(doc.GetSize(), tailAt + 4);

    char buffer[8] = {};
    // Two zero bytes before the tail and the 4 of "TAIL" make 6; the file ends before the 8 asked
    // for. A position cut to 32 bits would land near the start and find no "TAIL".
    EXPECT_EQ(doc.Read(buffer, tailAt - 2, 8), 6);
    // The length is given because the text begins with zero bytes, which would otherwise end it at
    // once.
    EXPECT_EQ(std::string(buffer, 6), std::string("\0\0TAIL", 6));

    doc.BeginGroup(0);
    doc.InsertBytes(tailAt + 2, "--", 2);
    EXPECT_EQ(doc.Read(buffer, tailAt, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), "TA--IL");

    // Removes what lies between "HEAD" and the tail, over 4 GiB in one call, leaving 4 + 6 bytes.
    doc.DeleteRange(4, tailAt - 4);
    EXPECT_EQ(doc.GetSize(), 10);
    EXPECT_EQ(ToText(ReadDocument(doc)), "HEADTA--IL");
    // The deletion opened no group of its own, so this one undo takes back both it and the
    // insertion of "--", and the size is the file's again.
    EXPECT_EQ(doc.Undo(0, changes), 0);
    EXPECT_EQ(doc.GetSize(), tailAt + 4);
    EXPECT_EQ(doc.Read(buffer, tailAt, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "TAIL");
    doc.Close();
}

TEST_F(SourceFileTest, ThreadsReadingAtOnceEachGetTheirOwnBytes)
{
    // As the view and a job's worker read one document: each thread reads its own half of
    // the file again and again, and any read that lands where the other thread was going
    // shows in the words.
    constexpr uint32_t WORDS = 0x4000;
    constexpr uint32_t WORDS_PER_READ = 64;
    constexpr int READS = 20000;
    for (const bool direct : {false, true})
    {
        SCOPED_TRACE(direct ? "direct mode" : "work copy");
        MemoryEditor_CL document;
        ASSERT_EQ(OpenOverFile(document, folder, NumberedWords(WORDS), direct), S_OK);
        // The threads read the source directly, below the pieces of the document.
        FileRead_CL& source = document.GetSource();
        std::atomic<int> failed{0};
        std::atomic<int> wrong{0};
        const auto reader = [&](uint32_t firstWord) {
            uint32_t words[WORDS_PER_READ];
            for (int i = 0; i < READS; ++i)
            {
                // Keeps a read inside its own half: the start moves by 0 to 8127 words, so the
                // last word read is at most 8190 of the half's 8192.
                const uint32_t word = firstWord + static_cast<uint32_t>(i) % (WORDS / 2 - WORDS_PER_READ);
                uint32_t got = 0;
                // A short read counts as failed, since the rest of words would hold old values and
                // be counted as wrong.
                if (source.Read(words, int64_t(word) * 4, sizeof(words), &got) != S_OK || got != sizeof(words))
                {
                    ++failed;
                    continue;
                }
                for (uint32_t k = 0; k < WORDS_PER_READ; ++k)
                {
                    if (words[k] != word + k)
                    {
                        // Counts the read once, however many of its words differ.
                        ++wrong;
                        break;
                    }
                }
            }
        };
        std::thread low(reader, 0);
        std::thread high(reader, WORDS / 2);
        // Both threads use the counters and the source by reference, so they must end before the
        // counts are checked and the document is closed.
        low.join();
        high.join();
        EXPECT_EQ(failed.load(), 0);
        EXPECT_EQ(wrong.load(), 0) << "reads that got another thread's bytes";
        document.Close();
    }
}
}
