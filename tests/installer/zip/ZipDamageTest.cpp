// Damaged, unusual and unwritable archives fail entry by entry, cleanly: no crash,
// no partial file, nothing written outside the target folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "TestFiles.h"
#include "TestZipWriter.h"
#include "installer/zip/Zip.h"

namespace
{
TestZipEntry Entry(const std::string& name, const std::string& data, uint16_t method = 8)
{
    TestZipEntry e;
    e.name = name;
    e.data = data;
    e.method = method;
    return e;
}

// The damage cases rely on these sizes and methods: a.txt has 400 bytes and is deflated, b.bin has
// 60 and is stored. The names are plain ASCII and already in sorted order, so they can be widened
// letter by letter and compared with ListTree's output.
const std::vector<TestZipEntry>& ThreeEntries()
{
    static const std::vector<TestZipEntry> entries = {Entry("a.txt", TestBytes(400, 21, true)),
                                                      Entry("b.bin", TestBytes(60, 22, false), 0),
                                                      Entry("c.txt", TestBytes(300, 23, true))};
    return entries;
}

// Unpacks bytes into the target folder work\\box\\out, emptied before, and checks that
// every file written holds its entry's original bytes and that nothing was written
// beside the target.
TestUnpack UnpackBytes(const ScratchFolder& work, const std::string& bytes,
                       const std::vector<TestZipEntry>& entries = ThreeEntries())
{
    // The archive gets a new name on each run while the target is reused, so a run made later
    // never reads an earlier archive.
    const std::wstring archive = NewFile(work, L".zip");
    const std::wstring box = work.File(L"box");
    const std::wstring target = box + L"\\out";
    if (!ListTree(target).empty())
        RemoveTree(target);
    // On later runs the folders may already exist; the call then fails without harm, so its result
    // is not checked.
    CreateDirectoryW(box.c_str(), nullptr);
    CreateDirectoryW(target.c_str(), nullptr);
    EXPECT_TRUE(WriteFileBytes(archive, bytes));
    TestUnpack run = UnpackTestZip(archive, target);
    for (const std::wstring& name : run.tree) {
        for (const TestZipEntry& e : entries) {
            // A name that belongs to no entry, such as a folder or a shortened name, is passed
            // over here and left to the caller's check of the tree.
            if (name == std::wstring(e.name.begin(), e.name.end())) {
                EXPECT_TRUE(ReadFileBytes(target + L"\\" + name) == e.data) << "damaged contents written";
            }
        }
    }
    std::vector<std::wstring> expected = {L"out\\"};
    for (const std::wstring& name : run.tree)
        expected.push_back(L"out\\" + name);
    EXPECT_EQ(expected, ListTree(box));
    return run;
}
}

TEST(ZipDamage, HeaderFieldsThatDisagreeWithTheFile)
{
    // Stays undamaged for the whole test: the cases take their offsets from it while they change a
    // copy of its bytes.
    const TestZipLayout good = BuildTestZip(ThreeEntries());
    const size_t fileSize = good.bytes.size();
    const uint32_t aCompressed = GetU32(good.bytes, good.central[0] + CENTRAL_COMPRESSED);
    // Holds just the 22 bytes of an end record that counts no entries; one case below puts it
    // behind local headers that have lost their directory.
    const std::string emptyArchive = BuildTestZip({}).bytes;
    // Flips the highest and the lowest bit, so the stored CRC is sure to differ from the true one.
    auto flipCrc = [](std::string& z, size_t central) {
        PutU32(z, central + CENTRAL_CRC, GetU32(z, central + CENTRAL_CRC) ^ 0x80000001);
    };
    // One kind of damage with the expected answers of ReadDirectory and ExtractAll and the files
    // that must still be there afterwards.
    struct Case
    {
        const char* label;
        std::function<void(std::string&)> damage;
        HRESULT read;
        int result;
        std::vector<std::wstring> tree;
    };
    const std::vector<std::wstring> bAndC = {L"b.bin", L"c.txt"};
    const std::vector<std::wstring> all = {L"a.txt", L"b.bin", L"c.txt"};
    const HRESULT NO_DIRECTORY = ZIP_E_NO_DIRECTORY;
    // Two groups. A wrong size, offset or CRC in one central header, or broken data, leaves
    // ReadDirectory at S_OK and costs only that entry. Damage to the structure gives NO_DIRECTORY,
    // yet entries read before the break are still written: a bad third central header leaves a.txt
    // and b.bin. Names are 5 bytes long, so a length of 6 or 4 is off by one, and the 4 yields a
    // file c.tx.
    const Case cases[] = {
        {"unchanged", [](std::string&) {}, S_OK, 0, all},
        {"compressed size far past the end",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_COMPRESSED, 0xFFFFFFF0); }, S_OK,
         ZIP_ERR_BAD_ENTRY, bAndC},
        {"compressed size one past the end",
         [&](std::string& z) {
             // fileSize - data[0] would reach exactly to the end of the file, so one more is the
             // smallest size that runs past it.
             PutU32(z, good.central[0] + CENTRAL_COMPRESSED, static_cast<uint32_t>(fileSize - good.data[0] + 1));
         },
         S_OK, ZIP_ERR_BAD_ENTRY, bAndC},
        {"compressed size short of the deflate stream",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_COMPRESSED, aCompressed - 10); }, S_OK,
         ZIP_ERR_INFLATE, bAndC},
        {"local offset past the end",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_LOCAL_OFFSET, 0xFFFFFF00); }, S_OK,
         ZIP_ERR_BAD_ENTRY, bAndC},
        {"local offset inside the data",
         [&](std::string& z) {
             // Points at the deflated bytes of a.txt, where no local header begins.
             PutU32(z, good.central[0] + CENTRAL_LOCAL_OFFSET, static_cast<uint32_t>(good.data[0]));
         },
         S_OK, ZIP_ERR_BAD_ENTRY, bAndC},
        {"inflates to more than declared",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_UNCOMPRESSED, 400 - 1); }, S_OK,
         ZIP_ERR_BAD_ENTRY, bAndC},
        {"inflates to more than a declared 0",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_UNCOMPRESSED, 0); }, S_OK, ZIP_ERR_BAD_ENTRY,
         bAndC},
        {"inflates to one byte less than declared",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_UNCOMPRESSED, 400 + 1); }, S_OK,
         ZIP_ERR_BAD_ENTRY, bAndC},
        {"inflates to far less than declared",
         [&](std::string& z) { PutU32(z, good.central[0] + CENTRAL_UNCOMPRESSED, 150000); }, S_OK,
         ZIP_ERR_BAD_ENTRY, bAndC},
        {"stored sizes disagree",
         [&](std::string& z) { PutU32(z, good.central[1] + CENTRAL_UNCOMPRESSED, 59); }, S_OK, ZIP_ERR_BAD_ENTRY,
         {L"a.txt", L"c.txt"}},
        {"deflated entry's CRC differs", [&](std::string& z) { flipCrc(z, good.central[0]); }, S_OK, ZIP_ERR_CRC,
         bAndC},
        {"stored entry's CRC differs", [&](std::string& z) { flipCrc(z, good.central[1]); }, S_OK, ZIP_ERR_CRC,
         {L"a.txt", L"c.txt"}},
        {"deflate data damaged",
         [&](std::string& z) {
             // Deflate reads its bits from the lowest up: 0xFF starts a last block of type 3,
             // which the format reserves, so inflating fails at the first block.
             for (size_t i = 0; i < 8; ++i)
                 z[good.data[0] + i] = '\xFF';
         },
         S_OK, ZIP_ERR_INFLATE, bAndC},
        {"local name length past the end of the file",
         [&](std::string& z) { PutU16(z, good.local[0] + LOCAL_NAME_LENGTH, 0xFFFF); }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {}},
        {"local name length one too long",
         [&](std::string& z) { PutU16(z, good.local[0] + LOCAL_NAME_LENGTH, 6); }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {}},
        {"local compressed size past the end of the file",
         [&](std::string& z) { PutU32(z, good.local[0] + LOCAL_COMPRESSED, 0xFFFFFFFF); }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {}},
        {"central name length past the end of the file",
         [&](std::string& z) { PutU16(z, good.central[2] + CENTRAL_NAME_LENGTH, 0xFFFF); }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {L"a.txt", L"b.bin"}},
        {"central name length one too short",
         [&](std::string& z) { PutU16(z, good.central[2] + CENTRAL_NAME_LENGTH, 4); }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {L"a.txt", L"b.bin", L"c.tx"}},
        {"central comment length past the end of the file",
         [&](std::string& z) { PutU16(z, good.central[2] + CENTRAL_COMMENT_LENGTH, 0x8000); }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {L"a.txt", L"b.bin"}},
        {"no end record", [&](std::string& z) { z.resize(good.end); }, NO_DIRECTORY, ZIP_ERR_NO_DIRECTORY, all},
        {"end record counts one entry more",
         [&](std::string& z) {
             // Both counts change together, so they agree with each other and disagree only with
             // the three central headers.
             PutU16(z, good.end + END_ENTRIES_ON_DISK, 4);
             PutU16(z, good.end + END_ENTRIES, 4);
         },
         NO_DIRECTORY, ZIP_ERR_NO_DIRECTORY, all},
        {"end record counts one entry less",
         [&](std::string& z) {
             // The third entry is still extracted although the record counts two; the mismatch
             // shows in the return values alone.
             PutU16(z, good.end + END_ENTRIES_ON_DISK, 2);
             PutU16(z, good.end + END_ENTRIES, 2);
         },
         NO_DIRECTORY, ZIP_ERR_NO_DIRECTORY, all},
        {"end record's comment past the end of the file",
         [&](std::string& z) { PutU16(z, good.end + END_COMMENT_LENGTH, 1); }, NO_DIRECTORY, ZIP_ERR_NO_DIRECTORY,
         all},
        {"local headers without a directory",
         [&](std::string& z) { z = z.substr(0, good.central[0]) + emptyArchive; }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {}},
        {"a text file", [](std::string& z) { z = "{\"name\": \"theme\"}\r\n"; }, NO_DIRECTORY,
         ZIP_ERR_NO_DIRECTORY, {}},
        {"an empty file", [](std::string& z) { z.clear(); }, NO_DIRECTORY, ZIP_ERR_NO_DIRECTORY, {}},
    };
    ScratchFolder work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts from a fresh copy, so no damage carries over to the next.
        std::string bytes = good.bytes;
        c.damage(bytes);
        const TestUnpack run = UnpackBytes(work, bytes);
        EXPECT_EQ(c.read, run.read);
        EXPECT_EQ(c.result, run.extracted);
        EXPECT_EQ(c.tree, run.tree);
    }
}

TEST(ZipDamage, EveryTruncationIsReported)
{
    // A copy that can be changed, since the comment is appended to its bytes.
    TestZipLayout good = BuildTestZip(ThreeEntries());
    // An archive comment, so that a cut inside it counts too.
    good.bytes += "theme";
    // Has to equal the 5 bytes of "theme"; a record that declares another length would be damaged
    // before any cut.
    PutU16(good.bytes, good.end + END_COMMENT_LENGTH, 5);
    ScratchFolder work;
    // The uncut archive has to unpack, or the failures in the loop would prove nothing about the
    // cuts.
    ASSERT_EQ(0, UnpackBytes(work, good.bytes).extracted);
    // Stops one short of the full size, so every length tried lacks at least the last byte.
    for (size_t length = 0; length < good.bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const TestUnpack run = UnpackBytes(work, good.bytes.substr(0, length));
        EXPECT_EQ(ZIP_E_NO_DIRECTORY, run.read);
        // ExtractAll must report the cut as well, even when the cut lies so late that files were
        // written.
        EXPECT_NE(0, run.extracted);
        // Only the central directory names files, and it lies behind all the data.
        if (length < good.central[0]) {
            EXPECT_TRUE(run.tree.empty());
        }
        // Leaves at the first bad length, as the ones after it would mostly repeat the same
        // message.
        if (HasFailure())
            break;
    }
}

TEST(ZipDamage, AFlippedDataBitFailsItsEntry)
{
    // A reference, not a copy; the loop below tells the damaged entry from the others by its
    // address in this vector.
    const std::vector<TestZipEntry>& entries = ThreeEntries();
    const TestZipLayout good = BuildTestZip(entries);
    ScratchFolder work;
    // a.txt is deflated, b.bin stored.
    for (size_t entry : {0, 1}) {
        SCOPED_TRACE(entries[entry].name);
        std::vector<std::wstring> others;
        for (const TestZipEntry& e : entries) {
            if (&e != &entries[entry])
                others.push_back(std::wstring(e.name.begin(), e.name.end()));
        }
        // The number of data bytes in the archive: 60 for the stored b.bin, the deflated length
        // for a.txt.
        const size_t size = GetU32(good.bytes, good.central[entry] + CENTRAL_COMPRESSED);
        for (size_t i = 0; i < size; ++i) {
            SCOPED_TRACE(i);
            std::string bytes = good.bytes;
            // One bit per byte, moving up with i: byte 0 loses bit 0, byte 7 bit 7, byte 8 bit 0
            // again.
            bytes[good.data[entry] + i] ^= static_cast<char>(1 << (i % 8));
            // UnpackBytes fails the test for any file written with other bytes than its
            // entry's; inflate ignores the bits that pad the deflate stream's last byte.
            const TestUnpack run = UnpackBytes(work, bytes);
            // A flip in stored data changes no size, and CRC-32 detects any single changed bit, so
            // the exact code is known.
            if (entries[entry].method == 0) {
                EXPECT_EQ(ZIP_ERR_CRC, run.extracted);
            } else if (i + 1 < size) {
                // In a deflate stream the flip may break the coding, the length or only the
                // contents, so any error code will do. The last byte is left out because of its
                // padding bits.
                EXPECT_NE(0, run.extracted);
            }
            if (run.extracted != 0) {
                // The failed entry must leave no file behind, and its failure must not keep the
                // other two from being written.
                EXPECT_EQ(others, run.tree);
            }
            if (HasFailure())
                return;
        }
    }
}

TEST(ZipDamage, UnsupportedMethodsAndEncryptionFailTheirEntry)
{
    struct Case
    {
        const char* label;
        uint16_t method;
        uint16_t flags;
    };
    // The first four use methods other than stored and deflated. The last two use those supported
    // methods with flag bit 0, zip's mark for an encrypted entry, so the flag alone must cause the
    // refusal.
    const Case cases[] = {{"shrunk", 1, 0},  {"bzip2", 12, 0}, {"lzma", 14, 0},
                          {"aes", 99, 0},    {"encrypted deflate", 8, 1}, {"encrypted stored", 0, 1}};
    ScratchFolder work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestZipEntry odd = Entry("odd.dat", "not what it seems", c.method);
        // BuildTestZip writes these flags into both the local and the central header, so the two
        // agree.
        odd.flags = c.flags;
        const std::vector<TestZipEntry> entries = {odd, Entry("a.txt", "plain")};
        const TestUnpack run = UnpackBytes(work, BuildTestZip(entries).bytes, entries);
        EXPECT_EQ(ZIP_ERR_METHOD, run.extracted);
        // The odd entry comes first in the archive, so a.txt shows that extraction goes on after a
        // failure.
        EXPECT_EQ(std::vector<std::wstring>({L"a.txt"}), run.tree);
    }
}

TEST(ZipDamage, AFileThatCannotBeCreatedIsAFailure)
{
    ScratchFolder work;
    // A folder entry and a file entry of the same name: the file cannot be created.
    TestZipEntry folder = Entry("clash/", "", 0);
    // Marks the entry as a folder; CreateFolders runs before ExtractAll, so clash is already a
    // folder when the file of that name is due.
    folder.attributes = ZIP_ATTRIBUTE_DIRECTORY;
    const std::vector<TestZipEntry> entries = {folder, Entry("clash", "file"), Entry("a.txt", "plain")};
    const TestUnpack run = UnpackBytes(work, BuildTestZip(entries).bytes, entries);
    EXPECT_EQ(ZIP_ERR_IO, run.extracted);
    EXPECT_EQ(std::vector<std::wstring>({L"a.txt", L"clash\\"}), run.tree);

    // Opens the same archive again to call ExtractEntry directly, with a target path of the test's
    // choosing.
    Zip_CL zip(run.archive);
    ASSERT_EQ(S_OK, zip.ReadDirectory());
    ASSERT_EQ(3u, zip.CentralRecords().size());
    // Record 2 is a.txt, which extracted without trouble above; only the missing parent folder can
    // make it fail here.
    EXPECT_EQ(ZIP_ERR_IO, zip.ExtractEntry(*zip.CentralRecords()[2], work.File(L"no-such-folder\\a.txt")));
}
