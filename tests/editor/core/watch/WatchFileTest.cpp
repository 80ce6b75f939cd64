// Watch-data file: round trip, the older 2-byte size, and damaged or foreign files that
// must fail cleanly without touching the current watch points; saving replaces the old
// file only after a complete write.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/editor/core/support/WatchTestHelpers.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// Little-endian file contents, field by field.
class FileBytes
{
public:
    FileBytes() = default;
    // Starting from finished contents lets a case damage a copy of a good file.
    explicit FileBytes(const std::string& start) : bytes(start) {}
    // Writes 16 units of 2 bytes, 32 bytes in total. The loop reads 16 units whatever the text
    // holds, so a replacement text must be padded to that length, as the default is with spaces.
    FileBytes& Magic(const wchar_t* text = L"Corvelnaut      ")
    {
        for (int i = 0; i < 16; ++i)
            U16(static_cast<uint16_t>(text[i]));
        return *this;
    }
    // The header takes 32 + 4 + 4 = 40 bytes, so the first entry starts at offset 40.
    FileBytes& Header(uint32_t version, uint32_t count) { return Magic().U32(version).U32(count); }
    // The fixed part is 1 + 1 + 8 + 8 + 4 = 22 bytes, followed by 2 bytes for each unit of the
    // name. The stored length counts units, not bytes, and no terminator is written.
    FileBytes& Entry(uint8_t flags, uint8_t colour, int64_t size, int64_t address, const std::wstring& name)
    {
        U8(flags).U8(colour).I64(size).I64(address).U32(static_cast<uint32_t>(name.size()));
        for (wchar_t unit : name)
            U16(static_cast<uint16_t>(unit));
        return *this;
    }
    // Differs from Entry in the width of the size field, which makes the fixed part 16 bytes
    // instead of 22.
    FileBytes& OldEntry(uint8_t flags, uint8_t colour, uint16_t size, int64_t address, const std::wstring& name)
    {
        U8(flags).U8(colour).U16(size).I64(address).U32(static_cast<uint32_t>(name.size()));
        for (wchar_t unit : name)
            U16(static_cast<uint16_t>(unit));
        return *this;
    }
    // The integer writers copy the value as it lies in memory, so the little-endian order comes
    // from the machine running the tests.
    FileBytes& U8(uint8_t v) { return Raw(&v, 1); }
    FileBytes& U16(uint16_t v) { return Raw(&v, 2); }
    FileBytes& U32(uint32_t v) { return Raw(&v, 4); }
    FileBytes& I64(int64_t v) { return Raw(&v, 8); }
    // Meant for shortening: a size beyond the current length would pad the contents with zero
    // bytes.
    FileBytes& Cut(size_t size)
    {
        bytes.resize(size);
        return *this;
    }
    // Public so that a chain of calls can end in .bytes. The chain often runs on a temporary, so
    // the string has to be copied or used within the same statement.
    std::string bytes;

private:
    FileBytes& Raw(const void* p, size_t n)
    {
        bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
};

const uint32_t V2 = BinDumpMark_CL::WATCH_FILE_VERSION;

void ExpectSame(const WatchEntry_ST& a, const WatchEntry_ST& b)
{
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.address, b.address);
    EXPECT_EQ(a.name, b.name);
}

// A writer that fails after it has written the whole file.
class FailingMarks : public BinDumpMark_CL
{
public:
    void Serialize() override
    {
        // The base class writes first, so the failure arrives when the contents are complete but
        // the save is not. The cast fixes the thrown type as HRESULT, since a catch clause selects
        // by type; SaveFile has to turn it into its return value.
        BinDumpMark_CL::Serialize();
        throw static_cast<HRESULT>(STG_E_MEDIUMFULL);
    }
};
}

TEST(WatchFile, RoundTripKeepsEveryFieldInAddressOrder)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"points.Corvelnaut-W");
    BinDumpMark_CL saved;
    // The higher address is added first to show that the file follows address order, not the order
    // of adding. It needs more than 32 bits, and the name is not ASCII, so a narrowed address or
    // name would show up.
    saved.Add(Watch(0x123456789A, 4, WATCH_FOLLOW_EDITS | WATCH_FLOAT, 3, L"速度"));
    saved.Add(Watch(8, 2, WATCH_DECIMAL_FIRST | WATCH_UNSIGNED | WATCH_BIG_ENDIAN, 15, L""));
    bool opened = false;
    ASSERT_EQ(saved.SaveFile(path, &opened), S_OK);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ReadFileBytes(path + L".tmp").empty());

    // Comparing with bytes built by hand catches a layout mistake that the writer and reader
    // share, which the round trip alone would miss.
    std::string expected = FileBytes()
                               .Header(V2, 2)
                               .Entry(WATCH_DECIMAL_FIRST | WATCH_UNSIGNED | WATCH_BIG_ENDIAN, 15, 2, 8, L"")
                               .Entry(WATCH_FOLLOW_EDITS | WATCH_FLOAT, 3, 4, 0x123456789A, L"速度")
                               .bytes;
    EXPECT_EQ(ReadFileBytes(path), expected);

    BinDumpMark_CL loaded;
    loaded.Add(Watch(1));  // replaced by the load
    ASSERT_EQ(loaded.LoadFile(path, &opened), S_OK);
    EXPECT_EQ(loaded.GetLoadState(), BinDumpMark_CL::LOAD_OK);
    ASSERT_EQ(loaded.GetEntries().size(), 2u);
    ExpectSame(loaded.GetEntries()[0], saved.GetEntries()[0]);
    ExpectSame(loaded.GetEntries()[1], saved.GetEntries()[1]);
    EXPECT_EQ(loaded.GetVersion(), static_cast<int32_t>(V2));
}

TEST(WatchFile, OlderVersionReadsTwoByteSizes)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"old.Corvelnaut-W");
    // Size 0xFFFF has to load as 65535; read as a signed 2-byte number it would become -1. The
    // entries are stored with 300 before 100, and loading must put them in address order.
    ASSERT_TRUE(WriteFileBytes(path, FileBytes()
                                         .Header(0x10000, 2)
                                         .OldEntry(WATCH_FOLLOW_EDITS, 1, 0xFFFF, 300, L"big")
                                         .OldEntry(0, 2, 8, 100, L"x")
                                         .bytes));
    BinDumpMark_CL marks;
    bool opened = false;
    ASSERT_EQ(marks.LoadFile(path, &opened), S_OK);
    ASSERT_EQ(marks.GetEntries().size(), 2u);
    ExpectSame(marks.GetEntries()[0], Watch(100, 8, 0, 2, L"x"));
    ExpectSame(marks.GetEntries()[1], Watch(300, 0xFFFF, WATCH_FOLLOW_EDITS, 1, L"big"));
}

TEST(WatchFile, NameEndsAtItsFirstNul)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"embedded.Corvelnaut-W");
    // The explicit length 5 keeps the embedded NUL and what follows it in the file; without it the
    // string would already end after "ab" and the test would prove nothing.
    ASSERT_TRUE(WriteFileBytes(path, FileBytes().Header(V2, 1).Entry(0, 0, 1, 0, std::wstring(L"ab\0cd", 5)).bytes));
    BinDumpMark_CL marks;
    bool opened = false;
    ASSERT_EQ(marks.LoadFile(path, &opened), S_OK);
    ASSERT_EQ(marks.GetEntries().size(), 1u);
    EXPECT_EQ(marks.GetEntries()[0].name, L"ab");
}

TEST(WatchFile, EmptyListIsAValidFile)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"empty.Corvelnaut-W");
    ASSERT_TRUE(WriteFileBytes(path, FileBytes().Header(V2, 0).bytes));
    BinDumpMark_CL marks;
    // A count of 0 still replaces the list, so this point has to disappear.
    marks.Add(Watch(5));
    bool opened = false;
    EXPECT_EQ(marks.LoadFile(path, &opened), S_OK);
    EXPECT_TRUE(marks.GetEntries().empty());
}

TEST(WatchFile, DamagedAndForeignFilesFailAndKeepTheCurrentWatchPoints)
{
    // This file is 40 + 22 + 8 = 70 bytes long. Cutting it to 52 leaves two of the eight address
    // bytes, and cutting off the last byte leaves half a unit of the name.
    const std::string good = FileBytes().Header(V2, 1).Entry(1, 2, 4, 100, L"name").bytes;
    // Damaged files are refused by the checks, before anything is allocated for them;
    // files cut short fail on the read; foreign ones by their load state.
    const HRESULT DAMAGED = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    const HRESULT SHORT = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    // Damaged and short files keep this load state, so the state alone does not tell that a load
    // succeeded; the returned HRESULT does.
    const int32_t OK = BinDumpMark_CL::LOAD_OK;
    // A count is checked against the bytes that remain: two entries need at least 44 bytes, but
    // one entry named "ab" supplies 26. The name lengths aim at overflow when units are turned
    // into bytes: 0x80000000 doubled is 0 in 32 bits. INT64_MAX + 2 likewise overflows a signed
    // sum. In the case with two good entries before a bad one, the good ones must not reach the
    // list either.
    struct Case
    {
        const char* name;
        std::string bytes;
        HRESULT result;
        int32_t loadState;
    } cases[] = {
        {"empty file", "", SHORT, OK},
        {"magic cut short", FileBytes().Magic().Cut(20).bytes, SHORT, OK},
        {"wrong magic", FileBytes().Magic(L"Corvelnaux      ").U32(V2).U32(0).bytes, E_FAIL, BinDumpMark_CL::LOAD_NOT_WATCH_DATA},
        {"newer version", FileBytes().Header(V2 + 1, 0).bytes, E_FAIL, BinDumpMark_CL::LOAD_NEWER_VERSION},
        {"no count", FileBytes().Magic().U32(V2).bytes, SHORT, OK},
        {"count without entries", FileBytes().Header(V2, 1).bytes, DAMAGED, OK},
        {"huge count", FileBytes().Header(V2, 0xFFFFFFFF).Entry(0, 0, 1, 0, L"").bytes, DAMAGED, OK},
        {"count one more than present", FileBytes().Header(V2, 2).Entry(0, 0, 1, 0, L"ab").bytes, DAMAGED, OK},
        {"entry cut in its address", FileBytes(good).Cut(40 + 12).bytes, DAMAGED, OK},
        {"entry cut in its name", FileBytes(good).Cut(good.size() - 1).bytes, DAMAGED, OK},
        {"name length 0x7FFFFFFF", FileBytes().Header(V2, 1).U8(0).U8(0).I64(1).I64(0).U32(0x7FFFFFFF).U16('a').bytes, DAMAGED, OK},
        {"name length 0x80000000", FileBytes().Header(V2, 1).U8(0).U8(0).I64(1).I64(0).U32(0x80000000).U16('a').bytes, DAMAGED, OK},
        {"name length 0xFFFFFFFF", FileBytes().Header(V2, 1).U8(0).U8(0).I64(1).I64(0).U32(0xFFFFFFFF).U16('a').bytes, DAMAGED, OK},
        {"negative size", FileBytes().Header(V2, 1).Entry(0, 0, -1, 0, L"").bytes, DAMAGED, OK},
        {"negative address", FileBytes().Header(V2, 1).Entry(0, 0, 1, -8, L"").bytes, DAMAGED, OK},
        {"end past the largest offset", FileBytes().Header(V2, 1).Entry(0, 0, INT64_MAX, 2, L"").bytes, DAMAGED, OK},
        {"colour 16", FileBytes().Header(V2, 1).Entry(0, 16, 1, 0, L"").bytes, DAMAGED, OK},
        {"good entries then a bad one",
         FileBytes().Header(V2, 3).Entry(1, 1, 1, 10, L"a").Entry(1, 1, 1, 20, L"b").Entry(0, 0, -5, 0, L"").bytes,
         DAMAGED, OK},
        {"old version, huge count", FileBytes().Header(0x10000, 0x7FFFFFFF).OldEntry(0, 0, 1, 0, L"").bytes, DAMAGED, OK},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        std::wstring path = folder.File(L"bad.Corvelnaut-W");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        BinDumpMark_CL marks;
        // Differs from the entries in the files, so a partly applied load would be noticed.
        marks.Add(Watch(7, 2, WATCH_FOLLOW_EDITS, 4, L"kept"));
        bool opened = false;
        HRESULT hr = marks.LoadFile(path, &opened);
        // The file itself could be opened in these cases; opened separates that from a failure in
        // the contents.
        EXPECT_TRUE(opened) << c.name;
        EXPECT_EQ(hr, c.result) << c.name;
        EXPECT_EQ(marks.GetLoadState(), c.loadState) << c.name;
        ASSERT_EQ(marks.GetEntries().size(), 1u) << c.name;
        ExpectSame(marks.GetEntries()[0], Watch(7, 2, WATCH_FOLLOW_EDITS, 4, L"kept"));
        // The error paths must close the stream as well, or the file would stay in use after a
        // failed load.
        EXPECT_FALSE(marks.IsStreamOpen()) << c.name;
    }
}

TEST(WatchFile, MissingFileCannotBeOpened)
{
    ScratchFolder folder;
    BinDumpMark_CL marks;
    marks.Add(Watch(1));
    // Starts as true so that LoadFile has to write false itself.
    bool opened = true;
    EXPECT_TRUE(FAILED(marks.LoadFile(folder.File(L"none.Corvelnaut-W"), &opened)));
    EXPECT_FALSE(opened);
    EXPECT_EQ(marks.GetEntries().size(), 1u);
}

TEST(WatchFile, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"keep.Corvelnaut-W");
    const std::string old = FileBytes().Header(V2, 0).bytes;
    ASSERT_TRUE(WriteFileBytes(path, old));
    FailingMarks marks;
    marks.Add(Watch(3));
    bool opened = false;
    EXPECT_EQ(marks.SaveFile(path, &opened), STG_E_MEDIUMFULL);
    EXPECT_TRUE(opened);
    // The old contents survive because the new ones go to a temporary file that takes the old
    // file's place after success.
    EXPECT_EQ(ReadFileBytes(path), old);
    // Asks for the file's attributes instead of its contents, because a temporary left behind
    // empty would also read as no bytes.
    EXPECT_EQ(GetFileAttributesW((path + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(WatchFile, SaveReplacesAnExistingFileAndReportsAFolderThatCannotTakeIt)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"replace.Corvelnaut-W");
    // Longer than the 62 bytes about to be saved, so a save that overwrote the start without
    // replacing the file would leave a tail of "z".
    ASSERT_TRUE(WriteFileBytes(path, std::string(500, 'z')));
    BinDumpMark_CL marks;
    marks.Add(Watch(3));
    bool opened = false;
    ASSERT_EQ(marks.SaveFile(path, &opened), S_OK);
    EXPECT_EQ(ReadFileBytes(path), FileBytes().Header(V2, 1).Entry(WATCH_FOLLOW_EDITS, 0, 1, 3, L"").bytes);

    // The temporary file cannot be created in a missing folder either. The save before this one
    // succeeded, so opened has to be set back to false.
    EXPECT_TRUE(FAILED(marks.SaveFile(folder.File(L"no such folder\\x.Corvelnaut-W"), &opened)));
    EXPECT_FALSE(opened);
}
