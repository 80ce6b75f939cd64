// Insertions, deletions, reads and lookups on chains of file and memory pieces.
#include <gtest/gtest.h>

#include "DocumentTestFiles.h"
#include "editor/core/document/MemoryEditor.h"

namespace
{
class PieceChainTest : public testing::Test
{
protected:
    // "012ab345cd6789": file "012", memory "ab", file "345", memory "cd", file "6789".
    void OpenMixed()
    {
        ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("0123456789")), S_OK);
        doc.BeginGroup(0);
        doc.InsertBytes(3, "ab", 2);
        // Offsets count what is already inserted: after "ab" the text is "012ab3456789", where
        // "345" covers 5 to 7, so 8 lies right behind it.
        doc.InsertBytes(8, "cd", 2);
        ASSERT_EQ(ToText(ReadDocument(doc)), "012ab345cd6789");
    }

    // The size is one past the last byte, yet the lookup there must give the last piece that has
    // bytes, ending exactly at the size. The document must not be empty, as a length above zero is
    // expected.
    void ExpectLastPieceFoundAtSize()
    {
        MemoryEditor_CL::Block_CL* piece = doc.FindBlock(doc.GetSize());
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->next, nullptr);
        EXPECT_GT(piece->length, 0);
        EXPECT_EQ(piece->start + piece->length, doc.GetSize());
    }

    ScratchFolder folder;
    MemoryEditor_CL doc;
    std::vector<ChangeRange_ST> changes;
};

struct InsertCase
{
    const char* name;
    const char* source;
    int64_t earlierOffset;  // -1: none; else "xy" is inserted there first
    // Counted in the document as it is after the earlier insertion.
    int64_t offset;
    const char* expected;
};

// The rows place "AB" at the edges and in the middle of file and memory pieces. For "inside a
// memory piece", "xy" at 5 gives "01234xy56789"; offset 6 then falls between x and y, so that
// piece has to be split: "01234xABy56789".
const InsertCase kInsertCases[] = {
    {"at the start", "0123456789", -1, 0, "AB0123456789"},
    {"inside a file piece", "0123456789", -1, 5, "01234AB56789"},
    {"at the end", "0123456789", -1, 10, "0123456789AB"},
    {"before a memory piece", "0123456789", 5, 5, "01234ABxy56789"},
    {"inside a memory piece", "0123456789", 5, 6, "01234xABy56789"},
    {"between a memory and a file piece", "0123456789", 5, 7, "01234xyAB56789"},
    {"after a memory piece at the end", "0123456789", 10, 12, "0123456789xyAB"},
    {"into an empty file", "", -1, 0, "AB"},
    {"after a memory piece in an empty file", "", 0, 2, "xyAB"},
};

TEST_F(PieceChainTest, InsertionsGiveTheExpectedBytesAndUndoRestoresThem)
{
    for (const InsertCase& c : kInsertCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OpenOverFile(doc, folder, ToBytes(c.source)), S_OK);
        if (c.earlierOffset >= 0)
        {
            doc.BeginGroup(0);
            doc.InsertBytes(c.earlierOffset, "xy", 2);
        }
        const Bytes before = ReadDocument(doc);
        // Zero, or 2 when "xy" went in first; only the growth is checked below.
        const int64_t undoBefore = doc.GetHistory().GetUndoCount();

        doc.BeginGroup(c.offset);
        doc.InsertBytes(c.offset, "AB", 2);
        EXPECT_EQ(ToText(ReadDocument(doc)), c.expected);
        EXPECT_EQ(doc.GetSize(), static_cast<int64_t>(strlen(c.expected)));
        // One marker and one insertion record, also where the insertion splits a piece.
        EXPECT_EQ(doc.GetHistory().GetUndoCount(), undoBefore + 2);
        ExpectLastPieceFoundAtSize();

        // Returns the caret of BeginGroup, not the one passed in, and leaves the earlier "xy"
        // group alone.
        EXPECT_EQ(doc.Undo(c.offset + 2, changes), c.offset);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].removed, 1);
        EXPECT_EQ(changes[0].offset, c.offset);
        EXPECT_EQ(changes[0].length, 2);
        EXPECT_EQ(ReadDocument(doc), before);
        // Ends the round by dropping the history and deleting work.tmp, so the next row starts
        // from fresh files.
        doc.Close();
    }
}

struct DeleteCase
{
    const char* name;
    int64_t offset;
    int64_t length;
    const char* expected;
    std::vector<int64_t> undoneLengths;  // one per touched piece, newest record first
};

// Lengths run from the last touched piece to the first. Deleting 5 bytes at 1 takes "12" from a
// file piece, the whole of "ab" and "3" from the next file piece; undone newest first that is 1,
// 2, 2.
const DeleteCase kDeleteCases[] = {
    {"inside a file piece", 1, 1, "02ab345cd6789", {1}},
    {"inside a memory piece", 3, 1, "012b345cd6789", {1}},
    {"a whole memory piece", 3, 2, "012345cd6789", {2}},
    {"a whole file piece", 5, 3, "012abcd6789", {3}},
    {"file tail, memory, file head", 1, 5, "045cd6789", {1, 2, 2}},
    {"from a piece boundary", 3, 4, "0125cd6789", {2, 2}},
    {"to a piece boundary", 5, 5, "012ab6789", {2, 3}},
    {"across all five pieces", 1, 12, "09", {3, 2, 3, 2, 2}},
    {"the whole document", 0, 14, "", {4, 2, 3, 2, 3}},
};

TEST_F(PieceChainTest, DeletionRecordsEachTouchedPieceAtTheDeletionOffset)
{
    for (const DeleteCase& c : kDeleteCases)
    {
        SCOPED_TRACE(c.name);
        OpenMixed();
        const Bytes before = ReadDocument(doc);
        // OpenMixed has already left a marker and two insertions on the list.
        const int64_t undoBefore = doc.GetHistory().GetUndoCount();
        const int64_t pieces = static_cast<int64_t>(c.undoneLengths.size());

        doc.BeginGroup(c.offset);
        doc.DeleteRange(c.offset, c.length);
        EXPECT_EQ(ToText(ReadDocument(doc)), c.expected);
        EXPECT_EQ(doc.GetSize(), static_cast<int64_t>(strlen(c.expected)));
        // One marker, then one record for each piece the range touches, even if only part of the
        // piece goes.
        EXPECT_EQ(doc.GetHistory().GetUndoCount(), undoBefore + 1 + pieces);

        // The 0 passed here is the caret the redo below returns.
        EXPECT_EQ(doc.Undo(0, changes), c.offset);
        EXPECT_EQ(ReadDocument(doc), before);
        ASSERT_EQ(changes.size(), c.undoneLengths.size());
        for (size_t i = 0; i < changes.size(); ++i)
        {
            EXPECT_EQ(changes[i].removed, 0) << i;
            // The records share one offset, because removing a piece moves the next one to the
            // same place. Undo relies on the reverse order: putting "3", then "ab", then "12" back
            // at 1 gives "12ab3" again.
            EXPECT_EQ(changes[i].offset, c.offset) << i;
            EXPECT_EQ(changes[i].length, c.undoneLengths[i]) << i;
        }
        EXPECT_EQ(doc.GetHistory().GetRedoCount(), 1 + pieces);

        EXPECT_EQ(doc.Redo(0, changes), 0);
        EXPECT_EQ(ToText(ReadDocument(doc)), c.expected);
        ASSERT_EQ(changes.size(), c.undoneLengths.size());
        for (size_t i = 0; i < changes.size(); ++i)
        {
            EXPECT_EQ(changes[i].removed, 1) << i;
            EXPECT_EQ(changes[i].offset, c.offset) << i;
            // Redo deletes in the original order, so the lengths come back reversed: 2, 2, 1 where
            // the undo gave 1, 2, 2.
            EXPECT_EQ(changes[i].length, c.undoneLengths[changes.size() - 1 - i]) << i;
        }
        doc.Close();
    }
}

struct EmptyingCase
{
    const char* name;
    const char* source;
    const char* typed;  // inserted at 0 before everything is deleted
};

const EmptyingCase kEmptyingCases[] = {
    {"one file piece", "0123456789", ""},
    {"one memory piece", "", "abc"},
    {"file and memory pieces", "0123456789", "abc"},
};

TEST_F(PieceChainTest, DeletingEverythingThenInsertingWorks)
{
    for (const EmptyingCase& c : kEmptyingCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OpenOverFile(doc, folder, ToBytes(c.source)), S_OK);
        // An empty string means no typing, and then no group is opened either.
        if (*c.typed)
        {
            doc.BeginGroup(0);
            doc.InsertBytes(0, c.typed, static_cast<int64_t>(strlen(c.typed)));
        }
        // Taken after the typing, since the undo of the deletion must bring back the typed bytes
        // too.
        const Bytes full = ReadDocument(doc);

        doc.BeginGroup(0);
        doc.DeleteRange(0, doc.GetSize());
        EXPECT_EQ(doc.GetSize(), 0);
        // The dashes show whether a read that returns 0 has still written into the buffer.
        char buffer[8] = "-------";
        EXPECT_EQ(doc.Read(buffer, 0, 0), 0);
        EXPECT_EQ(doc.Read(buffer, 0, 4), 0);
        EXPECT_STREQ(buffer, "-------");
        // An emptied document keeps a piece of length zero at 0, so a lookup still finds
        // something.
        MemoryEditor_CL::Block_CL* piece = doc.FindBlock(0);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->length, 0);
        EXPECT_EQ(piece->start, 0);

        doc.BeginGroup(0);
        doc.InsertBytes(0, "Q", 1);
        EXPECT_EQ(ToText(ReadDocument(doc)), "Q");
        // The lookup must now give the piece with "Q" and not an empty one beside it.
        ExpectLastPieceFoundAtSize();

        EXPECT_EQ(doc.Undo(1, changes), 0);
        EXPECT_EQ(doc.GetSize(), 0);
        // The first undo took out "Q"; this one puts back the deleted content. The typed group
        // stays on the list.
        EXPECT_EQ(doc.Undo(0, changes), 0);
        EXPECT_EQ(ReadDocument(doc), full);
        doc.Close();
    }
}

struct ReadCase
{
    int64_t offset;
    int64_t length;
    const char* expected;  // what is delivered; the rest of the buffer stays untouched
};

// The text is 14 bytes long. Reading 7 at 2 crosses four pieces: "2", "ab", "345" and the "c" of
// "cd". Reading 10 at 12 gives the two bytes left, and offsets at or past the end give nothing.
const ReadCase kReadCases[] = {
    {0, 14, "012ab345cd6789"},
    {2, 7, "2ab345c"},
    {3, 2, "ab"},
    {13, 1, "9"},
    {12, 10, "89"},
    {0, 40, "012ab345cd6789"},
    {14, 5, ""},
    {14, 0, ""},
    {20, 3, ""},
};

TEST_F(PieceChainTest, ReadsDeliverUpToTheEnd)
{
    OpenMixed();
    for (const ReadCase& c : kReadCases)
    {
        SCOPED_TRACE(testing::Message() << "read " << c.length << " at " << c.offset);
        // Longer than the largest request of 40, so bytes written past the delivered ones still
        // land inside the buffer and are found below.
        std::string buffer(48, '-');
        const int64_t got = doc.Read(&buffer[0], c.offset, c.length);
        EXPECT_EQ(got, static_cast<int64_t>(strlen(c.expected)));
        EXPECT_EQ(buffer.substr(0, static_cast<size_t>(got)), c.expected);
        EXPECT_EQ(buffer.find_first_not_of('-', static_cast<size_t>(got)), std::string::npos);
    }
}

TEST_F(PieceChainTest, LookupAtTheSizeFindsTheEndOfTheLastPiece)
{
    OpenMixed();
    ExpectLastPieceFoundAtSize();
    // An insertion at the end leaves an empty tail piece behind; the lookup must look past it.
    doc.InsertBytes(doc.GetSize(), "Z", 1);
    ExpectLastPieceFoundAtSize();
    MemoryEditor_CL::Block_CL* last = doc.FindBlock(doc.GetSize());
    EXPECT_EQ(last->kind, MemoryEditor_CL::BLOCK_MEMORY);
    // "Z" starts at 14, the size before it was inserted.
    EXPECT_EQ(last->start, 14);

    MemoryEditor_CL::Block_CL* first = doc.FindBlock(0);
    EXPECT_EQ(first->start, 0);
    EXPECT_EQ(first->kind, MemoryEditor_CL::BLOCK_FILE_RANGE);
    // Offset 9 is the "d" of "cd": the lookup returns the piece that holds the offset, which
    // begins at 8, not one that starts there.
    MemoryEditor_CL::Block_CL* inner = doc.FindBlock(9);
    EXPECT_EQ(inner->start, 8);
    EXPECT_EQ(inner->length, 2);
}

struct OpenFailureCase
{
    const char* name;
    bool withWorkCopy;
    bool direct;
};

const OpenFailureCase kOpenFailureCases[] = {
    {"work copy missing", true, false},
    {"direct, file missing", false, true},
};

TEST_F(PieceChainTest, OpenFailureLeavesAnEmptyDocument)
{
    for (const OpenFailureCase& c : kOpenFailureCases)
    {
        SCOPED_TRACE(c.name);
        // A document that held a file before must not keep any of it.
        ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("0123456789")), S_OK);
        doc.Close();
        // Neither name exists in the folder, so both modes fail with the same error; the direct
        // case passes an empty work path.
        const HRESULT hr = doc.Open(folder.File(L"missing.bin"), c.withWorkCopy ? folder.File(L"missing.tmp") : L"",
                                    c.direct);
        EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(doc.GetSize(), 0);
        EXPECT_FALSE(doc.GetSource().IsOpen());
        char buffer[4] = {};
        EXPECT_EQ(doc.Read(buffer, 0, 4), 0);
        // A failed open still leaves a piece to look up: a memory piece of length zero, as no file
        // stands behind it.
        MemoryEditor_CL::Block_CL* piece = doc.FindBlock(0);
        EXPECT_EQ(piece->kind, MemoryEditor_CL::BLOCK_MEMORY);
        EXPECT_EQ(piece->length, 0);
        doc.Close();
    }
}

struct BrokenSourceCase
{
    int64_t offset;
    int64_t length;
    const char* expected;
};

// Work copy "0123456789" under "01234mm56789", cut down to 3 bytes behind the document's back.
const BrokenSourceCase kBrokenSourceCases[] = {
    {0, 12, "012"},
    {0, 3, "012"},
    {1, 3, "12"},
    {5, 7, "mm"},
    {7, 3, ""},
};

TEST_F(PieceChainTest, ReadStopsWhereTheSourceDeliversNothingMore)
{
    ASSERT_EQ(OpenOverFile(doc, folder, ToBytes("0123456789")), S_OK);
    doc.BeginGroup(0);
    doc.InsertBytes(5, "mm", 2);
    // The document still has the work copy open, so this handle must share reading for the open to
    // succeed.
    HANDLE writer = CreateFileW(folder.File(L"work.tmp").c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE) << GetLastError();
    // SetEndOfFile cuts the file at the current position, so the pointer goes to 3 first.
    SetFilePointer(writer, 3, nullptr, FILE_BEGIN);
    ASSERT_TRUE(SetEndOfFile(writer));
    CloseHandle(writer);

    // The first file piece asks for "01234" and gets "012"; the read ends there, and "mm" must not
    // move up behind the gap. Starting at 5, "mm" comes from memory, and the next file piece
    // begins at file offset 5, past the new end, so only 2 bytes arrive.
    for (const BrokenSourceCase& c : kBrokenSourceCases)
    {
        SCOPED_TRACE(testing::Message() << "read " << c.length << " at " << c.offset);
        std::string buffer(16, '-');
        const int64_t got = doc.Read(&buffer[0], c.offset, c.length);
        EXPECT_EQ(got, static_cast<int64_t>(strlen(c.expected)));
        EXPECT_EQ(buffer.substr(0, static_cast<size_t>(got)), c.expected);
        EXPECT_EQ(buffer.find_first_not_of('-', static_cast<size_t>(got)), std::string::npos);
    }
}
}
