#include "installer/zip/Zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "installer/zip/ZipEndOfDirectory.h"
#include "installer/zip/ZipFields.h"
#include "installer/zip/ZipPaths.h"
#include "library/text/StringHelpers.h"

// The file an entry is written to, with the size and CRC-32 of what was written. Whatever
// fails before Close() succeeds is removed again, so that a damaged entry is missing
// rather than present with wrong contents.
class Zip_CL::OutputFile_CL
{
public:
    explicit OutputFile_CL(const std::wstring& path) : m_path(path)
    {
        m_file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~OutputFile_CL()
    {
        if (m_file != INVALID_HANDLE_VALUE) {
            CloseHandle(m_file);
            DeleteFileW(m_path.c_str());
        }
    }
    OutputFile_CL(const OutputFile_CL&) = delete;
    OutputFile_CL& operator=(const OutputFile_CL&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    uint64_t Written() const { return m_written; }
    uint32_t Crc() const { return m_crc; }
    bool Write(const unsigned char* data, size_t n)
    {
        // While the chunk is still in the processor's caches.
        m_crc = static_cast<uint32_t>(crc32(m_crc, data, static_cast<uInt>(n)));
        m_written += n;
        while (n != 0) {
            DWORD written = 0;
            if (!WriteFile(m_file, data, static_cast<DWORD>(n), &written, nullptr) || written == 0)
                return false;
            data += written;
            n -= written;
        }
        return true;
    }
    // Keeps the file; false when the system could not finish writing it (it is then removed).
    bool Close()
    {
        const bool closed = CloseHandle(m_file) != FALSE;
        m_file = INVALID_HANDLE_VALUE;
        if (!closed)
            DeleteFileW(m_path.c_str());
        return closed;
    }

private:
    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    uint64_t m_written = 0;
    uint32_t m_crc = 0;
};

namespace
{
const uint16_t ZIP_FLAG_ENCRYPTED = 0x0001;
const uint16_t ZIP_FLAG_DATA_DESCRIPTOR = 0x0008;
const uint16_t ZIP_METHOD_STORED = 0;
const uint16_t ZIP_METHOD_DEFLATED = 8;

bool IsHeaderSignature(uint32_t word)
{
    return word == ZIP_LOCAL_HEADER_SIGNATURE || word == ZIP_CENTRAL_HEADER_SIGNATURE
           || word == ZIP_END_OF_DIRECTORY_SIGNATURE;
}
}

Zip_CL::Zip_CL(const std::wstring& path) : m_path(path)
{
}

Zip_CL::~Zip_CL() = default;

HRESULT Zip_CL::ReadDirectory()
{
    m_localRecords.clear();
    m_centralRecords.clear();
    m_localByOffset.clear();
    m_directoryWhole = false;
    if (!m_stream.Open(m_path))
        return E_FAIL;
    ZipEndOfDirectory_ST end;
    bool ended = false;
    for (;;) {
        const int64_t at = m_stream.Tell();
        unsigned char word[4];
        // Offsets in the headers are 32-bit: nothing beyond can belong to an entry.
        if (at > 0xFFFFFFFF || !m_stream.ReadExact(word, sizeof word))
            break;
        const uint32_t signature = ZipWordAt(word);
        if (signature == ZIP_END_OF_DIRECTORY_SIGNATURE) {
            ended = end.Read(m_stream);
            break;
        }
        if (signature == ZIP_CENTRAL_HEADER_SIGNATURE) {
            std::unique_ptr<ZipCentralHeader_ST> record(new ZipCentralHeader_ST);
            record->signature = signature;
            if (!record->Read(m_stream))
                break;
            m_centralRecords.push_back(std::move(record));
        } else if (signature == ZIP_LOCAL_HEADER_SIGNATURE) {
            std::unique_ptr<ZipLocalHeader_ST> record(new ZipLocalHeader_ST);
            record->signature = signature;
            record->offset = static_cast<uint32_t>(at);
            if (!record->Read(m_stream))
                break;
            if ((record->flags & ZIP_FLAG_DATA_DESCRIPTOR) && record->compressedSize == 0)
                SkipPastDataDescriptor();
            else
                m_stream.Seek(m_stream.Tell() + record->compressedSize);
            m_localByOffset.emplace(record->offset, record.get());
            m_localRecords.push_back(std::move(record));
        }
    }
    if (m_stream.Failed())
        return E_FAIL;
    // The scan finds each next header through the sizes in the one before: a cut-off
    // archive or one damaged header loses the rest, the end record with it, or leaves
    // fewer central records than the end record counts (a 16-bit count).
    m_directoryWhole = ended && static_cast<uint16_t>(m_centralRecords.size()) == end.entries
                       && (!m_centralRecords.empty() || m_localRecords.empty());
    return m_directoryWhole ? S_OK : ZIP_E_NO_DIRECTORY;
}

// A streamed entry's local header leaves its sizes at 0 and puts them in a descriptor
// behind the data. Stepping on by 4 bytes would lose the next header whenever the data's
// length is no multiple of 4, so the descriptor is looked for at every byte: it is the
// place whose compressed-size field equals the distance from the data's start (with the
// optional signature before it, or with the next header's signature right after it).
void Zip_CL::SkipPastDataDescriptor()
{
    const size_t DESCRIPTOR_WINDOW = 16;
    const int64_t dataStart = m_stream.Tell();
    std::vector<unsigned char> window(64 * 1024);
    int64_t windowStart = dataStart;
    size_t kept = 0;
    for (;;) {
        m_stream.Seek(windowStart + static_cast<int64_t>(kept));
        const size_t got = m_stream.Read(window.data() + kept, window.size() - kept);
        const size_t length = kept + got;
        for (size_t i = 0; i + DESCRIPTOR_WINDOW <= length; ++i) {
            const int64_t dataLength = windowStart + static_cast<int64_t>(i) - dataStart;
            if (dataLength > 0xFFFFFFFF)
                break;
            const unsigned char* p = window.data() + i;
            const uint32_t size = static_cast<uint32_t>(dataLength);
            if (ZipWordAt(p) == ZIP_DATA_DESCRIPTOR_SIGNATURE && ZipWordAt(p + 8) == size) {
                m_stream.Seek(windowStart + static_cast<int64_t>(i) + 16);
                return;
            }
            if (ZipWordAt(p + 4) == size && IsHeaderSignature(ZipWordAt(p + 12))) {
                m_stream.Seek(windowStart + static_cast<int64_t>(i) + 12);
                return;
            }
        }
        if (got == 0 || windowStart - dataStart > 0xFFFFFFFF)
            break;
        kept = std::min(length, DESCRIPTOR_WINDOW - 1);
        memmove(window.data(), window.data() + length - kept, kept);
        windowStart += static_cast<int64_t>(length - kept);
    }
    // No descriptor: the rest of the archive is this entry's, and the scan ends.
    m_stream.Seek(m_stream.Size());
}

void Zip_CL::CreateFolders(const std::wstring& base)
{
    for (const auto& record : m_centralRecords) {
        if (!record->IsFolder())
            continue;
        const std::wstring path = JoinZipEntryPath(base, AnsiToWide(record->name));
        // The folder and its parents, as the shell's SHCreateDirectory makes them, but
        // without its change notification, which costs milliseconds a folder under Wine.
        if (IsZipEntryPathInside(base, path))
            CreateFoldersForPath(path + L"\\");
    }
}

int Zip_CL::ExtractAll(const std::wstring& base)
{
    int first = 0;
    // Archives list the files of one folder together: the folders on a path are made
    // once, not again for each of its files.
    std::wstring madeFolder;
    for (const auto& record : m_centralRecords) {
        // Every entry that is no folder is a file, whatever else its attributes say: tools
        // on other systems keep their own modes in the high bits and leave the DOS bits 0,
        // and a backup program may have cleared the archive bit.
        if (record->IsFolder())
            continue;
        const std::wstring path = JoinZipEntryPath(base, AnsiToWide(record->name));
        int result = ZIP_ERR_UNSAFE_NAME;
        if (IsZipEntryPathInside(base, path)) {
            // A folder that cannot be made shows as the entry's own failure to open its file.
            const std::wstring folder = path.substr(0, path.rfind(L'\\'));
            if (folder != madeFolder)
                madeFolder = SUCCEEDED(CreateFoldersForPath(path)) ? folder : std::wstring();
            result = ExtractEntry(*record, path);
        }
        if (first == 0)
            first = result;
    }
    // Whatever was written is whole, but the archive is not: the caller must not take
    // the missing entries for an archive that never had them.
    if (first == 0 && !m_directoryWhole)
        first = ZIP_ERR_NO_DIRECTORY;
    return first;
}

int Zip_CL::ExtractEntry(const ZipCentralHeader_ST& record, const std::wstring& outputPath)
{
    const auto found = m_localByOffset.find(record.localHeaderOffset);
    if (found == m_localByOffset.end())
        return ZIP_ERR_BAD_ENTRY;
    const ZipLocalHeader_ST& local = *found->second;
    if ((record.flags & ZIP_FLAG_ENCRYPTED)
        || (record.method != ZIP_METHOD_STORED && record.method != ZIP_METHOD_DEFLATED))
        return ZIP_ERR_METHOD;
    const int64_t dataStart =
        static_cast<int64_t>(local.offset) + ZIP_LOCAL_HEADER_SIZE + local.nameLength + local.extraLength;
    if (dataStart + record.compressedSize > m_stream.Size())
        return ZIP_ERR_BAD_ENTRY;
    if (record.method == ZIP_METHOD_STORED && record.compressedSize != record.uncompressedSize)
        return ZIP_ERR_BAD_ENTRY;

    OutputFile_CL output(outputPath);
    if (!output.IsOpen())
        return ZIP_ERR_IO;
    if (m_progress)
        m_progress->SetBarPos(0);
    const int result = record.method == ZIP_METHOD_STORED ? CopyStored(record, dataStart, output)
                                                          : Inflate(record, dataStart, output);
    if (result != 0)
        return result;
    // A deflate stream that ends early, or damage that inflate cannot see (any in stored
    // data), shows only here.
    if (output.Written() != record.uncompressedSize)
        return ZIP_ERR_BAD_ENTRY;
    if (output.Crc() != record.crc32)
        return ZIP_ERR_CRC;
    if (!output.Close())
        return ZIP_ERR_IO;
    if (m_progress)
        m_progress->SetBarPos(100);
    return 0;
}

// Reads the next piece of an entry's data, at most capacity bytes; false on a read failure.
bool Zip_CL::ReadEntryData(int64_t& position, uint32_t& remaining, unsigned char* buffer, size_t capacity,
                           size_t& got)
{
    got = std::min<size_t>(remaining, capacity);
    m_stream.Seek(position);
    if (!m_stream.ReadExact(buffer, got))
        return false;
    position += static_cast<int64_t>(got);
    remaining -= static_cast<uint32_t>(got);
    return true;
}

int Zip_CL::CopyStored(const ZipCentralHeader_ST& record, int64_t dataStart, OutputFile_CL& output)
{
    const size_t capacity = std::max<uint32_t>(1, std::min(record.compressedSize, ZIP_CHUNK_SIZE));
    unsigned char* buffer = Buffer(m_input, capacity);
    int64_t position = dataStart;
    uint32_t remaining = record.compressedSize;
    while (remaining != 0) {
        size_t got = 0;
        if (!ReadEntryData(position, remaining, buffer, capacity, got) || !output.Write(buffer, got))
            return ZIP_ERR_IO;
        if (remaining != 0) {
            ReportProgress(output.Written(), record.uncompressedSize);
            if (Cancelled())
                return ZIP_ERR_CANCELLED;
        }
    }
    return 0;
}

int Zip_CL::Inflate(const ZipCentralHeader_ST& record, int64_t dataStart, OutputFile_CL& output)
{
    // The output holds one byte more than declared (up to its chunk), so that a stream
    // that inflates to more than its declared size shows at once.
    const size_t inputCapacity = std::max<uint32_t>(1, std::min(record.compressedSize, ZIP_CHUNK_SIZE));
    const size_t outputCapacity =
        static_cast<size_t>(std::min<uint64_t>(uint64_t(record.uncompressedSize) + 1, ZIP_OUTPUT_CHUNK_SIZE));
    unsigned char* input = Buffer(m_input, inputCapacity);
    unsigned char* out = Buffer(m_output, outputCapacity);

    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return ZIP_ERR_INFLATE_INIT;
    z.next_out = out;
    z.avail_out = static_cast<uInt>(outputCapacity);
    int64_t position = dataStart;
    uint32_t remaining = record.compressedSize;
    int result = 0;
    for (;;) {
        // Once the entry's last byte is given, inflate is still asked for output: zlib
        // may hold some back (a chunk that filled mid-symbol with the stream's end
        // already in its bit buffer). Only when it can make no progress at all
        // (Z_BUF_ERROR) has the stream been cut short.
        if (z.avail_in == 0 && remaining != 0) {
            size_t got = 0;
            if (!ReadEntryData(position, remaining, input, inputCapacity, got)) {
                result = ZIP_ERR_IO;
                break;
            }
            z.next_in = input;
            z.avail_in = static_cast<uInt>(got);
        }
        const int answer = inflate(&z, Z_NO_FLUSH);
        const size_t filled = outputCapacity - z.avail_out;
        if (output.Written() + filled > record.uncompressedSize) {
            result = ZIP_ERR_BAD_ENTRY;
            break;
        }
        if (answer == Z_STREAM_END) {
            if (!output.Write(out, filled))
                result = ZIP_ERR_IO;
            break;
        }
        if (answer != Z_OK) {
            result = ZIP_ERR_INFLATE;
            break;
        }
        if (z.avail_out == 0) {
            if (!output.Write(out, filled)) {
                result = ZIP_ERR_IO;
                break;
            }
            z.next_out = out;
            z.avail_out = static_cast<uInt>(outputCapacity);
            ReportProgress(output.Written(), record.uncompressedSize);
            if (Cancelled()) {
                result = ZIP_ERR_CANCELLED;
                break;
            }
        }
    }
    if (inflateEnd(&z) == Z_STREAM_ERROR && result == 0)
        result = ZIP_ERR_INFLATE_END;
    return result;
}

// The buffers grow to what the largest entry so far needed, at most one chunk each, and
// serve every later entry: a theme's many small files cost no allocation each, and no
// entry, whatever its headers declare, makes them larger than a chunk.
unsigned char* Zip_CL::Buffer(std::vector<unsigned char>& buffer, size_t size)
{
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer.data();
}

void Zip_CL::ReportProgress(uint64_t written, uint32_t total)
{
    if (m_progress && total != 0)
        m_progress->SetBarPos(static_cast<int>(static_cast<float>(written) * 100 / static_cast<float>(total)));
}
