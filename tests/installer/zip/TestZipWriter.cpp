/*
 * Builds zip archives in memory, patches single fields in them and runs the reader over the
 * result. BuildTestZip writes every local header with its data first, then the central headers,
 * then the end record, and notes each offset on the way. A test adds such an offset to a field
 * constant and overwrites the field with PutU16 or PutU32, which leaves all other offsets valid.
 * UnpackTestZip then gathers what the reader returned and what it left on disk.
 */
#include "TestZipWriter.h"

#include <zlib.h>

#include <random>
#include <stdexcept>

#include "TestFiles.h"
#include "installer/zip/Zip.h"

namespace
{
// Zip numbers are stored low byte first: 0x6000 becomes the bytes 00 60.
void AddU16(std::string& bytes, uint16_t value)
{
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

void AddU32(std::string& bytes, uint32_t value)
{
    AddU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    AddU16(bytes, static_cast<uint16_t>(value >> 16));
}
}

uint32_t TestCrc(const std::string& data)
{
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string DeflateRaw(const std::string& data, int level, int strategy)
{
    z_stream z = {};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
    // the form a zip entry holds.
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound needs the initialised stream, and room of that size lets one Z_FINISH call
    // complete the whole stream.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    const int answer = deflate(&z, Z_FINISH);
    // Called before the answer is checked, so that the throw leaks nothing; total_out stays
    // readable afterwards.
    deflateEnd(&z);
    if (answer != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(z.total_out);
    return out;
}

TestZipLayout BuildTestZip(const std::vector<TestZipEntry>& entries)
{
    TestZipLayout layout;
    // An alias for the layout's bytes, so zip.size() is at any moment the offset of whatever is
    // written next.
    std::string& zip = layout.bytes;
    std::vector<std::string> packed;
    for (const TestZipEntry& e : entries) {
        const std::string body = e.method == 8 ? DeflateRaw(e.data, e.level, e.strategy) : e.data;
        // Taken over the original data, not over the deflated body.
        const uint32_t crc = TestCrc(e.data);
        const bool streamed = e.descriptor == TestZipEntry::DESCRIPTOR_STREAMED;
        // Both descriptor kinds set bit 3 (value 8), but only the streamed one also zeroes the CRC
        // and sizes below.
        const uint16_t flags = static_cast<uint16_t>(e.flags | (e.descriptor != TestZipEntry::NO_DESCRIPTOR ? 8 : 0));
        layout.local.push_back(zip.size());
        AddU32(zip, 0x04034b50);
        AddU16(zip, 20);
        AddU16(zip, flags);
        AddU16(zip, e.method);
        AddU16(zip, 0x6000); // time
        AddU16(zip, 0x5A21); // date
        AddU32(zip, streamed ? 0 : crc);
        AddU32(zip, streamed ? 0 : static_cast<uint32_t>(body.size()));
        AddU32(zip, streamed ? 0 : static_cast<uint32_t>(e.data.size()));
        AddU16(zip, static_cast<uint16_t>(e.name.size()));
        AddU16(zip, 0);
        zip += e.name;
        layout.data.push_back(zip.size());
        zip += body;
        if (e.descriptor != TestZipEntry::NO_DESCRIPTOR) {
            // The zip format leaves this signature optional, so tests can build both forms.
            if (e.descriptorSignature)
                AddU32(zip, 0x08074b50);
            AddU32(zip, crc);
            AddU32(zip, static_cast<uint32_t>(body.size()));
            AddU32(zip, static_cast<uint32_t>(e.data.size()));
        }
        // Kept for the second loop, which needs the packed size without deflating again.
        packed.push_back(body);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const TestZipEntry& e = entries[i];
        layout.central.push_back(zip.size());
        AddU32(zip, 0x02014b50);
        AddU16(zip, e.madeBy);
        AddU16(zip, 20);
        AddU16(zip, static_cast<uint16_t>(e.flags | (e.descriptor != TestZipEntry::NO_DESCRIPTOR ? 8 : 0)));
        AddU16(zip, e.method);
        AddU16(zip, 0x6000);
        AddU16(zip, 0x5A21);
        // The directory carries the true CRC and sizes even for a streamed entry, whose local
        // header has zeros.
        AddU32(zip, TestCrc(e.data));
        AddU32(zip, static_cast<uint32_t>(packed[i].size()));
        AddU32(zip, static_cast<uint32_t>(e.data.size()));
        AddU16(zip, static_cast<uint16_t>(e.name.size()));
        AddU16(zip, 0); // extra
        AddU16(zip, 0); // comment
        AddU16(zip, 0); // disk
        AddU16(zip, 0); // internal attributes
        AddU32(zip, e.attributes);
        AddU32(zip, static_cast<uint32_t>(layout.local[i]));
        zip += e.name;
    }
    layout.end = zip.size();
    // With no entries there is no first central header, so the size comes out as 0 and the archive
    // is the end record alone.
    const size_t directorySize = layout.end - (layout.central.empty() ? layout.end : layout.central[0]);
    AddU32(zip, 0x06054b50);
    AddU16(zip, 0);
    AddU16(zip, 0);
    AddU16(zip, static_cast<uint16_t>(entries.size()));
    AddU16(zip, static_cast<uint16_t>(entries.size()));
    AddU32(zip, static_cast<uint32_t>(directorySize));
    AddU32(zip, static_cast<uint32_t>(layout.end - directorySize));
    AddU16(zip, 0);
    return layout;
}

// Overwrites in place and never grows the string, so at and at + 1 must already exist.
void PutU16(std::string& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, size_t at, uint32_t value)
{
    PutU16(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
    PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Runs from the highest byte down, so bytes 78 56 34 12 give 0x12345678; the unsigned cast
    // keeps bytes from 0x80 up from being sign-extended.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string TestBytes(size_t size, uint32_t seed, bool compressible)
{
    // The standard fixes this generator's output for a seed, so the same arguments give the same
    // bytes on every run.
    std::mt19937 random(seed);
    std::string out(size, '\0');
    if (!compressible) {
        for (char& c : out)
            c = static_cast<char>(random() & 0xFF);
        return out;
    }
    static const char words[][8] = {"theme ", "voice ", "image ", "json\r\n", "{\"a\":", "1234, ", "ＷＷ"};
    size_t at = 0;
    while (at < size) {
        const char* w = words[random() % 7];
        // The last word is cut off where size is reached.
        for (size_t k = 0; w[k] && at < size; ++k)
            out[at++] = w[k];
    }
    return out;
}

TestUnpack UnpackTestZip(const std::wstring& archive, const std::wstring& target)
{
    TestUnpack result;
    result.archive = archive;
    {
        // The inner block destroys the reader before the tree is listed, which is why the records
        // are copied out.
        Zip_CL zip(archive);
        result.read = zip.ReadDirectory();
        // Runs even when ReadDirectory failed, so the result shows what the reader does with a
        // directory it could only partly read.
        zip.CreateFolders(target);
        result.extracted = zip.ExtractAll(target);
        for (const auto& record : zip.CentralRecords())
            result.records.push_back(*record);
    }
    result.tree = ListTree(target);
    return result;
}
