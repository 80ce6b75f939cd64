// Thousands of randomly damaged copies of one archive: the reader must never crash,
// never write outside the folder it unpacks into, and never leave a file that is not
// exactly what the archive's directory declares.
#include <gtest/gtest.h>

#include <windows.h>

#include <random>

#include "TestFiles.h"
#include "TestZipWriter.h"
#include "installer/zip/Zip.h"
#include "installer/zip/ZipPaths.h"
#include "library/text/StringHelpers.h"
#include "tests/support/TestWatchdog.h"

namespace
{
// Every kind of entry the reader knows, in few entries: each extracted file costs a
// few hundred microseconds under Wine, and the loop runs thousands of times.
std::vector<TestZipEntry> MutationEntries()
{
    std::vector<TestZipEntry> entries(4);
    entries[0].name = ".z/";
    entries[0].method = 0;
    entries[0].attributes = ZIP_ATTRIBUTE_DIRECTORY;
    // One changed byte turns this name into "../f".
    entries[1].name = ".z/f";
    entries[1].data = TestBytes(601, 31, true);
    entries[1].descriptor = TestZipEntry::DESCRIPTOR_STREAMED;
    // Trail bytes 0x5C, which are "\" on their own.
    entries[2].name = ShiftJis(L"ソ表.txt");
    entries[2].data = TestBytes(700, 32, true);
    entries[3].name = "u.bin";
    entries[3].data = TestBytes(77, 33, false);
    entries[3].method = 0;
    entries[3].descriptor = TestZipEntry::DESCRIPTOR_STREAMED;
    entries[3].descriptorSignature = false;
    return entries;
}

uint32_t Interesting(std::mt19937& random, uint32_t current)
{
    const uint32_t values[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x8000, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFF0,
                               current - 1, current + 1, current * 2, current / 2};
    return values[random() % (sizeof values / sizeof values[0])];
}

void Mutate(std::string& bytes, const TestZipLayout& layout, std::mt19937& random)
{
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (random() % 6) {
        case 0:
            bytes[at] = static_cast<char>(random() & 0xFF);
            break;
        case 1: {
            static const char special[] = {'.', '/', '\\', ':', '\0', '\x83', '\x5C', 'P', 'K'};
            bytes[at] = special[random() % sizeof special];
            break;
        }
        case 2:
        case 3: {
            // A size, offset or length field of some header.
            const bool central = random() % 2 != 0;
            const std::vector<size_t>& headers = central ? layout.central : layout.local;
            static const size_t centralFields[] = {CENTRAL_COMPRESSED, CENTRAL_UNCOMPRESSED, CENTRAL_LOCAL_OFFSET,
                                                   CENTRAL_NAME_LENGTH, CENTRAL_EXTRA_LENGTH, CENTRAL_METHOD,
                                                   CENTRAL_FLAGS, CENTRAL_ATTRIBUTES};
            static const size_t localFields[] = {LOCAL_COMPRESSED, LOCAL_UNCOMPRESSED, LOCAL_NAME_LENGTH,
                                                 LOCAL_EXTRA_LENGTH, LOCAL_FLAGS, LOCAL_METHOD};
            const size_t field = central ? centralFields[random() % 8] : localFields[random() % 6];
            const size_t where = headers[random() % headers.size()] + field;
            if (where + 4 <= bytes.size()) {
                const bool wide = field == CENTRAL_COMPRESSED || field == CENTRAL_UNCOMPRESSED
                                  || field == CENTRAL_LOCAL_OFFSET || field == CENTRAL_ATTRIBUTES
                                  || (!central && (field == LOCAL_COMPRESSED || field == LOCAL_UNCOMPRESSED));
                const uint32_t value = Interesting(random, GetU32(bytes, where));
                if (wide)
                    PutU32(bytes, where, value);
                else
                    PutU16(bytes, where, static_cast<uint16_t>(value));
            }
            break;
        }
        case 4:
            bytes.resize(at);
            break;
        default:
            bytes.erase(at, 1 + random() % 16);
            break;
        }
    }
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return n == 0 || n >= MAX_PATH * 2 ? path : std::wstring(full, n);
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Every file below target must be vouched for by a file entry of its name: it holds
// exactly that entry's declared size and CRC-32, and exactly the original bytes when
// the entry's name, size and CRC-32 are those of an original entry. When the reader
// reported success, every file entry has its file.
void ExpectOnlyDeclaredFiles(const std::wstring& target, const TestUnpack& run,
                             const std::vector<TestZipEntry>& originals)
{
    std::vector<std::pair<const ZipCentralHeader_ST*, std::wstring>> files;
    for (const ZipCentralHeader_ST& record : run.records) {
        if (!record.IsFolder())
            files.emplace_back(&record, FullPath(JoinZipEntryPath(target, AnsiToWide(record.name))));
    }
    for (const std::wstring& name : run.tree) {
        if (name.back() == L'\\')
            continue;
        const std::wstring path = FullPath(target + L"\\" + name);
        const std::string bytes = ReadFileBytes(path);
        bool vouched = false;
        for (const auto& file : files) {
            const ZipCentralHeader_ST& record = *file.first;
            if (!SamePath(file.second, path))
                continue;
            const TestZipEntry* original = nullptr;
            for (const TestZipEntry& e : originals) {
                if (e.name == record.name && e.data.size() == record.uncompressedSize && TestCrc(e.data) == record.crc32)
                    original = &e;
            }
            vouched = vouched
                      || (original ? bytes == original->data
                                   : bytes.size() == record.uncompressedSize && TestCrc(bytes) == record.crc32);
        }
        EXPECT_TRUE(vouched) << "a file that no entry declares: " << testing::PrintToString(name);
    }
    if (run.read == S_OK && run.extracted == 0) {
        for (const auto& file : files) {
            const DWORD attributes = GetFileAttributesW(file.second.c_str());
            EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                << "reported as written: " << file.first->name;
        }
    }
}
}

TEST(ZipMutation, DamagedCopiesNeverEscapeTheTargetFolder)
{
    // Each round creates and removes a few files, which costs milliseconds under Wine.
    SetTestTimeLimit(120);
    const int ROUNDS = 2000;
    const std::vector<TestZipEntry> originals = MutationEntries();
    const TestZipLayout seed = BuildTestZip(originals);
    ScratchFolder work;
    const std::wstring parent = work.File(L"parent");
    const std::wstring target = parent + L"\\target";
    CreateDirectoryW(parent.c_str(), nullptr);
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    // Names relative to the current folder, or to the drive's, would land in parent too.
    SetCurrentDirectoryW(parent.c_str());

    std::mt19937 random(20240611);
    int extracted = 0; // rounds that wrote at least one file
    for (int round = 0; round < ROUNDS; ++round) {
        std::string bytes = seed.bytes;
        Mutate(bytes, seed, random);
        CreateDirectoryW(target.c_str(), nullptr);
        const std::wstring archive = NewFile(work, L".zip");
        ASSERT_TRUE(WriteFileBytes(archive, bytes));
        const TestUnpack run = UnpackTestZip(archive, target);
        if (!run.tree.empty())
            ++extracted;
        ExpectOnlyDeclaredFiles(target, run, originals);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            break;
        }
        const std::vector<std::wstring> names = ListTree(parent);
        bool inside = true;
        for (const std::wstring& name : names)
            inside = inside && name.compare(0, 7, L"target\\") == 0;
        if (!inside) {
            ADD_FAILURE() << "round " << round << " wrote outside the target folder";
            break;
        }
        if (names.size() > 1)
            RemoveTree(target);
    }
    SetCurrentDirectoryW(saved);
    RemoveTree(target);
    // The damaged copies still reached extraction, not only the header scan.
    EXPECT_GT(extracted, ROUNDS / 4);
    EXPECT_TRUE(ListTree(parent).empty());
}
