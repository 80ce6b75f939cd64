#pragma once
// A small archive writer for the reader's tests: deflated (raw zlib) or stored
// entries, folder entries, data descriptors, and the offsets of every header so
// that a test can damage exactly the field it means.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/zip/ZipCentralHeader.h"

struct TestZipEntry
{
    enum Descriptor
    {
        NO_DESCRIPTOR,
        // Flag bit 3 and a descriptor after the data; the local header keeps the sizes.
        DESCRIPTOR_WITH_SIZES,
        // Flag bit 3, the local header's CRC and sizes 0: the sizes are only behind the data.
        DESCRIPTOR_STREAMED,
    };

    std::string name; // the name's bytes as stored (Shift_JIS for Japanese names)
    std::string data; // the contents the reader must give back
    uint16_t method = 8; // 8 deflates the data, any other number stores it as it stands
    int level = 6; // deflate level: 1 keeps large test data quick, 0 makes stored deflate blocks
    int strategy = 0; // zlib's deflate strategy (Z_DEFAULT_STRATEGY, Z_FIXED, ...)
    uint32_t attributes = 0x20;
    // "Version made by": its high byte names the system whose attributes the entry carries
    // (0 MS-DOS, 3 Unix).
    uint16_t madeBy = 20;
    Descriptor descriptor = NO_DESCRIPTOR;
    bool descriptorSignature = true;
    uint16_t flags = 0;
};

struct TestZipLayout
{
    std::string bytes;
    std::vector<size_t> local; // offset of each entry's local header
    std::vector<size_t> data; // offset of each entry's data
    std::vector<size_t> central; // offset of each entry's central header
    size_t end = 0; // offset of the end-of-central-directory record
};

// Offsets of fields inside the headers.
const size_t LOCAL_FLAGS = 6, LOCAL_METHOD = 8, LOCAL_COMPRESSED = 18, LOCAL_UNCOMPRESSED = 22,
             LOCAL_NAME_LENGTH = 26, LOCAL_EXTRA_LENGTH = 28;
const size_t CENTRAL_FLAGS = 8, CENTRAL_METHOD = 10, CENTRAL_CRC = 16, CENTRAL_COMPRESSED = 20,
             CENTRAL_UNCOMPRESSED = 24, CENTRAL_NAME_LENGTH = 28, CENTRAL_EXTRA_LENGTH = 30,
             CENTRAL_COMMENT_LENGTH = 32, CENTRAL_ATTRIBUTES = 38, CENTRAL_LOCAL_OFFSET = 42;
const size_t END_ENTRIES_ON_DISK = 8, END_ENTRIES = 10, END_COMMENT_LENGTH = 20;

TestZipLayout BuildTestZip(const std::vector<TestZipEntry>& entries);
std::string DeflateRaw(const std::string& data, int level, int strategy = 0);
// zlib's CRC-32 of data.
uint32_t TestCrc(const std::string& data);
void PutU16(std::string& bytes, size_t at, uint16_t value);
void PutU32(std::string& bytes, size_t at, uint32_t value);
uint32_t GetU32(const std::string& bytes, size_t at);

// size bytes from a fixed seed: text-like runs when compressible, else noise.
std::string TestBytes(size_t size, uint32_t seed, bool compressible);

// What one run of the reader over an archive did: ReadDirectory, CreateFolders and
// ExtractAll into target, as the installer calls them.
struct TestUnpack
{
    std::wstring archive;
    long read = 0;
    int extracted = 0;
    std::vector<std::wstring> tree; // ListTree(target) afterwards
    std::vector<ZipCentralHeader_ST> records; // the directory as read
};
TestUnpack UnpackTestZip(const std::wstring& archive, const std::wstring& target);
