// Unpacking well-formed archives: every kind of entry comes back byte for byte.
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <algorithm>

#include "TestFiles.h"
#include "TestZipWriter.h"
#include "installer/zip/Zip.h"

namespace
{
// A file as tools on Windows write it: the DOS archive attribute alone.
const uint32_t FILE_ENTRY = 0x20;
const uint32_t FOLDER_ENTRY = ZIP_ATTRIBUTE_DIRECTORY;

TestZipEntry Entry(const std::string& name, const std::string& data, uint16_t method = 8,
                   uint32_t attributes = FILE_ENTRY)
{
    TestZipEntry e;
    e.name = name;
    e.data = data;
    e.method = method;
    e.attributes = attributes;
    return e;
}

std::wstring EntryPath(const std::string& name)
{
    std::wstring path = FromShiftJis(name);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Unpacks archive into target (made fresh) and checks that it then holds exactly
// expectedTree and every file entry with its original bytes.
void ExpectUnpacked(const std::wstring& archive, const std::wstring& target, const std::vector<TestZipEntry>& entries,
                    std::vector<std::wstring> expectedTree)
{
    RemoveTree(target);
    CreateDirectoryW(target.c_str(), nullptr);
    const TestUnpack run = UnpackTestZip(archive, target);
    EXPECT_EQ(S_OK, run.read);
    EXPECT_EQ(0, run.extracted);
    std::sort(expectedTree.begin(), expectedTree.end());
    EXPECT_EQ(expectedTree, run.tree);
    for (const TestZipEntry& e : entries) {
        if (!(e.attributes & FOLDER_ENTRY) && (e.name.empty() || e.name.back() != '/')) {
            EXPECT_TRUE(ReadFileBytes(target + L"\\" + EntryPath(e.name)) == e.data) << e.name;
        }
    }
}

void ExpectRoundTrip(const std::vector<TestZipEntry>& entries,
                     const std::vector<std::wstring>& expectedTree)
{
    ScratchFolder work;
    const std::wstring archive = work.File(L"theme.zip");
    ASSERT_TRUE(WriteFileBytes(archive, BuildTestZip(entries).bytes));
    ExpectUnpacked(archive, work.File(L"out"), entries, expectedTree);
}
}

TEST(ZipExtract, WritesDeflatedStoredEmptyAndFolderEntries)
{
    ExpectRoundTrip({Entry("sub/", "", 0, FOLDER_ENTRY), Entry("sub/a.txt", TestBytes(5000, 1, true)),
                     // Noise is no valid deflate stream: a stored entry must be copied, not inflated.
                     Entry("stored.bin", TestBytes(3000, 2, false), 0), Entry("empty.txt", ""),
                     Entry("empty-stored", "", 0), Entry("deep/x/y/z.json", TestBytes(70000, 3, true)),
                     Entry("noise.ogg", TestBytes(100000, 4, false)), Entry("emptydir/", "", 0, FOLDER_ENTRY)},
                    {L"sub\\", L"sub\\a.txt", L"stored.bin", L"empty.txt", L"empty-stored", L"deep\\", L"deep\\x\\",
                     L"deep\\x\\y\\", L"deep\\x\\y\\z.json", L"noise.ogg", L"emptydir\\"});
}

TEST(ZipExtract, EveryEntryThatIsNoFolderIsAFileWhateverItsAttributes)
{
    // As Python's zipfile and Info-ZIP write them on Linux: Unix modes in the high bits, the
    // DOS bits 0 for files and 0x10 for folders.
    const uint16_t UNIX = 0x0314;
    TestZipEntry unixFolder = Entry("unix/", "", 0, 0x41ED0010);
    TestZipEntry unixFile = Entry("unix/a.txt", "u", 8, 0x81A40000);
    unixFolder.madeBy = unixFile.madeBy = UNIX;
    // Folders known by their names alone, and files without the archive bit, or with
    // read-only alone.
    ExpectRoundTrip({unixFolder, unixFile, Entry("bare/", "", 0, 0), Entry("bare/deeper/", "", 0, 0),
                     Entry("bare/none.txt", "n", 8, 0), Entry("readonly.txt", "r", 8, 0x01),
                     Entry("archived.txt", "k", 8, 0x21)},
                    {L"unix\\", L"unix\\a.txt", L"bare\\", L"bare\\deeper\\", L"bare\\none.txt", L"readonly.txt",
                     L"archived.txt"});
}

TEST(ZipExtract, FindsEntriesBehindDataDescriptors)
{
    struct Case
    {
        const char* label;
        TestZipEntry::Descriptor descriptor;
        bool signature;
    };
    const Case cases[] = {
        {"sizes_signed", TestZipEntry::DESCRIPTOR_WITH_SIZES, true},
        {"sizes_unsigned", TestZipEntry::DESCRIPTOR_WITH_SIZES, false},
        {"streamed_signed", TestZipEntry::DESCRIPTOR_STREAMED, true},
        {"streamed_unsigned", TestZipEntry::DESCRIPTOR_STREAMED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Data lengths that are no multiple of 4, so a scan in 4-byte steps would lose
        // the next header; an empty entry; and a plain entry after them.
        std::vector<TestZipEntry> entries = {Entry("one.txt", TestBytes(1001, 5, true)),
                                             Entry("two.bin", TestBytes(7, 6, false), 0), Entry("three.txt", ""),
                                             Entry("four.bin", TestBytes(4099, 7, false))};
        for (size_t i = 0; i < 3; ++i) {
            entries[i].descriptor = c.descriptor;
            entries[i].descriptorSignature = c.signature;
        }
        ExpectRoundTrip(entries, {L"one.txt", L"two.bin", L"three.txt", L"four.bin"});
    }
}

TEST(ZipExtract, ShiftJisNamesWithTrailByte5CStayWhole)
{
    ASSERT_EQ(932u, GetACP()) << "the tests run under the Japanese locale";
    // ソ, 表 and 能 end in the byte 0x5C, which is "\" on its own.
    ASSERT_EQ(std::string("\x83\x5C", 2), ShiftJis(L"ソ"));
    ExpectRoundTrip({Entry(ShiftJis(L"ソ.txt"), "so"), Entry(ShiftJis(L"表/能力.txt"), "hyou"),
                     // A lone 0x5C is the separator that Japanese archives use.
                     Entry(ShiftJis(L"予定\\ソース.json"), "{}", 0)},
                    {L"ソ.txt", L"表\\", L"表\\能力.txt", L"予定\\", L"予定\\ソース.json"});
}

TEST(ZipExtract, AnEmptyArchiveIsGood)
{
    std::string withComment = BuildTestZip({}).bytes + "no files";
    PutU16(withComment, END_COMMENT_LENGTH, 8);
    for (const std::string& bytes : {BuildTestZip({}).bytes, withComment}) {
        ScratchFolder work;
        const std::wstring archive = work.File(L"theme.zip");
        ASSERT_TRUE(WriteFileBytes(archive, bytes));
        ExpectUnpacked(archive, work.File(L"out"), {}, {});
    }
}

TEST(ZipExtract, MissingArchiveGivesNoRecordsAndWritesNothing)
{
    ScratchFolder work;
    const TestUnpack run = UnpackTestZip(work.File(L"none.zip"), work.Path());
    EXPECT_EQ(E_FAIL, run.read);
    EXPECT_EQ(ZIP_ERR_NO_DIRECTORY, run.extracted);
    EXPECT_TRUE(run.tree.empty());
}

namespace
{
// True when inflating packed into one output chunk fills the chunk only after zlib has
// taken the last input byte: the rest of the output, and the end of the stream, are then
// held in zlib's state alone.
bool ChunkFillsAfterLastInputByte(const std::string& packed)
{
    std::vector<unsigned char> out(ZIP_OUTPUT_CHUNK_SIZE);
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int answer = inflate(&z, Z_NO_FLUSH);
    const bool held = answer == Z_OK && z.avail_out == 0 && z.avail_in == 0;
    inflateEnd(&z);
    return held;
}
}

TEST(ZipExtract, OutputEndingOnAndAcrossTheChunkBoundaryComesBackWhole)
{
    struct Strategy
    {
        const char* name;
        int level;
        int strategy;
    };
    const Strategy strategies[] = {{"default", 6, Z_DEFAULT_STRATEGY},
                                   {"fixed", 6, Z_FIXED},
                                   {"huffman", 6, Z_HUFFMAN_ONLY},
                                   {"level0", 0, Z_DEFAULT_STRATEGY},
                                   {"level9", 9, Z_DEFAULT_STRATEGY}};
    const std::string text = TestBytes(ZIP_OUTPUT_CHUNK_SIZE + 100, 15, true);
    std::vector<TestZipEntry> entries;
    std::vector<std::wstring> tree;
    for (const Strategy& s : strategies) {
        auto add = [&](const std::string& name, const std::string& data) {
            TestZipEntry e = Entry(s.name + name, data);
            e.level = s.level;
            e.strategy = s.strategy;
            entries.push_back(e);
            tree.push_back(EntryPath(e.name));
        };
        add("-on.txt", text.substr(0, ZIP_OUTPUT_CHUNK_SIZE));
        add("-across.txt", text);
        // A run of one byte (a blank picture area) one byte past the chunk, behind a few
        // bytes that shift the stream's bit alignment: at some alignment the chunk fills
        // with the last byte and the end-of-block code already taken from the input.
        bool held = false;
        for (int shift = 0; shift < 8 && !held; ++shift) {
            std::string run(ZIP_OUTPUT_CHUNK_SIZE + 1, 'x');
            for (int i = 0; i < shift; ++i)
                run[i] = static_cast<char>(0xF0 + i);
            held = ChunkFillsAfterLastInputByte(DeflateRaw(run, s.level, s.strategy));
            if (held)
                add("-held.bin", run);
        }
        // Stored deflate blocks are copied only as the output has room: no input runs out early.
        if (s.level != 0) {
            EXPECT_TRUE(held) << s.name << ": no run made zlib hold output back";
        }
    }
    ExpectRoundTrip(entries, tree);
}

namespace
{
class RecordingProgress : public Zip_CL::Progress_IF
{
public:
    void SetBarPos(int percent) override { positions.push_back(percent); }
    bool IsCancelled() const override { return cancelAt >= 0 && !positions.empty() && positions.back() >= cancelAt; }

    std::vector<int> positions;
    int cancelAt = -1;
};
}

// One archive of large entries, written once for the tests below.
class ZipLargeEntries : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto big = [](const char* name, size_t size, uint32_t seed, bool compressible, uint16_t method, int level) {
            TestZipEntry e = Entry(name, TestBytes(size, seed, compressible), method);
            e.level = level;
            return e;
        };
        // Output just under, at and over one output chunk; more than two output chunks;
        // a deflated entry whose compressed size passes one input chunk (deflate's own
        // stored blocks); a stored entry of more than two input chunks; and one entry of
        // more than 22 MiB, many chunks.
        s_entries = new std::vector<TestZipEntry>{
            big("under.txt", ZIP_OUTPUT_CHUNK_SIZE - 1, 8, true, 8, 1),
            big("at.txt", ZIP_OUTPUT_CHUNK_SIZE, 9, true, 8, 1),
            big("over.txt", ZIP_OUTPUT_CHUNK_SIZE + 1, 10, true, 8, 1),
            big("twice.txt", 2 * ZIP_OUTPUT_CHUNK_SIZE + 5, 11, true, 8, 1),
            big("noise.bin", ZIP_CHUNK_SIZE + 1000, 12, false, 8, 0),
            big("stored.bin", 2 * ZIP_CHUNK_SIZE + 3, 13, false, 0, 0),
            big("large.txt", 23 * 1024 * 1024 + 5, 14, true, 8, 1)};
        s_work = new ScratchFolder;
        ASSERT_TRUE(WriteFileBytes(Archive(), BuildTestZip(*s_entries).bytes));
    }
    static void TearDownTestSuite()
    {
        delete s_work;
        delete s_entries;
    }
    static std::wstring Archive() { return s_work->File(L"theme.zip"); }

    static std::vector<TestZipEntry>* s_entries;
    static ScratchFolder* s_work;
};
std::vector<TestZipEntry>* ZipLargeEntries::s_entries = nullptr;
ScratchFolder* ZipLargeEntries::s_work = nullptr;

TEST_F(ZipLargeEntries, ComeBackWhole)
{
    ExpectUnpacked(Archive(), s_work->File(L"out"), *s_entries,
                   {L"under.txt", L"at.txt", L"over.txt", L"twice.txt", L"noise.bin", L"stored.bin", L"large.txt"});
    RemoveTree(s_work->File(L"out"));
}

TEST_F(ZipLargeEntries, ReportProgressPerWrittenChunkAndCanBeCancelled)
{
    Zip_CL zip(Archive());
    ASSERT_EQ(S_OK, zip.ReadDirectory());
    ASSERT_EQ(7u, zip.CentralRecords().size());
    for (size_t entry : {3, 5}) {
        const ZipCentralHeader_ST& record = *zip.CentralRecords()[entry];
        SCOPED_TRACE(record.name);
        const std::wstring output = s_work->File(L"out.dat");

        RecordingProgress progress;
        zip.SetProgress(&progress);
        EXPECT_EQ(0, zip.ExtractEntry(record, output));
        // 0 at the start, one step per full chunk written, 100 at the end.
        ASSERT_EQ(4u, progress.positions.size());
        EXPECT_EQ(0, progress.positions.front());
        EXPECT_TRUE(progress.positions[0] < progress.positions[1] && progress.positions[1] < progress.positions[2]
                    && progress.positions[2] < progress.positions[3]);
        EXPECT_EQ(100, progress.positions.back());

        RecordingProgress cancelling;
        cancelling.cancelAt = 1;
        zip.SetProgress(&cancelling);
        EXPECT_EQ(ZIP_ERR_CANCELLED, zip.ExtractEntry(record, output));
        EXPECT_EQ(2u, cancelling.positions.size());
        EXPECT_FALSE(FileExists(output)) << "a cancelled entry leaves no partial file";
    }
}
