#pragma once
// Reader of the theme installer's .zip archives: scans the headers in file order,
// creates the folders the archive lists and unpacks its files below a base folder.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "installer/zip/ZipCentralHeader.h"
#include "installer/zip/ZipLocalHeader.h"
#include "installer/zip/ZipStream.h"

// Results of Zip_CL::ExtractEntry.
const int ZIP_ERR_INFLATE_INIT = -1;
const int ZIP_ERR_INFLATE = -2;
const int ZIP_ERR_IO = -3;
const int ZIP_ERR_INFLATE_END = -4;
const int ZIP_ERR_CANCELLED = -5;
// Compression other than stored or deflated, or an encrypted entry.
const int ZIP_ERR_METHOD = -6;
// The headers do not fit the archive: no local header at the listed offset, data past
// the end, or more or fewer bytes than the declared size.
const int ZIP_ERR_BAD_ENTRY = -7;
// The entry's name leads outside the base folder.
const int ZIP_ERR_UNSAFE_NAME = -8;
// The written bytes' CRC-32 differs from the one the directory lists.
const int ZIP_ERR_CRC = -9;
// ExtractAll only: every entry found was written, but ReadDirectory did not find the
// whole directory (ZIP_E_NO_DIRECTORY), or was not called or could not open the archive.
const int ZIP_ERR_NO_DIRECTORY = -10;
// Every result but ZIP_ERR_IO and ZIP_ERR_CANCELLED means that the archive is damaged or
// not one this reader unpacks; ZIP_ERR_IO may also come from a damaged archive's data.

// ReadDirectory: the file opened but is no whole archive: no end-of-central-directory
// record, a directory that does not list as many entries as that record counts, or
// local headers without a directory. The records read are kept.
const HRESULT ZIP_E_NO_DIRECTORY = HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);

// Input read per step, and the most output kept before it is written. Chunks of about
// a megabyte stay in the processor's caches; chunks of tens of megabytes made a large
// entry several times slower to unpack.
const uint32_t ZIP_CHUNK_SIZE = 0x100000;
const uint32_t ZIP_OUTPUT_CHUNK_SIZE = ZIP_CHUNK_SIZE + ZIP_CHUNK_SIZE / 10;

class Zip_CL
{
public:
    // Shown an entry's progress in percent; may ask to stop.
    class Progress_IF
    {
    public:
        virtual void SetBarPos(int percent) = 0;
        virtual bool IsCancelled() const = 0;

    protected:
        ~Progress_IF() = default;
    };

    explicit Zip_CL(const std::wstring& path);
    virtual ~Zip_CL();
    Zip_CL(const Zip_CL&) = delete;
    Zip_CL& operator=(const Zip_CL&) = delete;

    // Opens the archive and reads its headers; E_FAIL when it cannot be opened or read,
    // ZIP_E_NO_DIRECTORY when it holds no whole directory, else 0.
    HRESULT ReadDirectory();
    // Creates the folders of the directory entries below base.
    void CreateFolders(const std::wstring& base);
    // Writes every file entry below base; 0, the result of the first entry that failed,
    // or ZIP_ERR_NO_DIRECTORY when ReadDirectory did not return 0.
    int ExtractAll(const std::wstring& base);
    // Writes one entry to outputPath; 0 or a ZIP_ERR_ result. An entry is written only
    // with exactly its declared size and CRC-32; a failed entry leaves no file.
    int ExtractEntry(const ZipCentralHeader_ST& record, const std::wstring& outputPath);

    void SetProgress(Progress_IF* progress) { m_progress = progress; }
    const std::vector<std::unique_ptr<ZipCentralHeader_ST>>& CentralRecords() const { return m_centralRecords; }
    const std::vector<std::unique_ptr<ZipLocalHeader_ST>>& LocalRecords() const { return m_localRecords; }

private:
    class OutputFile_CL;

    void ReadLocalHeader(int64_t offset);
    void SkipPastDataDescriptor();
    bool ReadEntryData(int64_t& position, uint32_t& remaining, unsigned char* buffer, size_t capacity, size_t& got);
    int CopyStored(const ZipCentralHeader_ST& record, int64_t dataStart, OutputFile_CL& output);
    int Inflate(const ZipCentralHeader_ST& record, int64_t dataStart, OutputFile_CL& output);
    static unsigned char* Buffer(std::vector<unsigned char>& buffer, size_t size);
    bool Cancelled() const { return m_progress && m_progress->IsCancelled(); }
    void ReportProgress(uint64_t written, uint32_t total);

    std::wstring m_path;
    ZipStream_CL m_stream;
    Progress_IF* m_progress = nullptr;
    // Records in the order read; a local header is found by the offset of its signature.
    std::vector<std::unique_ptr<ZipLocalHeader_ST>> m_localRecords;
    std::vector<std::unique_ptr<ZipCentralHeader_ST>> m_centralRecords;
    std::unordered_map<uint32_t, const ZipLocalHeader_ST*> m_localByOffset;
    // ReadDirectory found the end record and as many central records as it counts.
    bool m_directoryWhole = false;
    std::vector<unsigned char> m_input;
    std::vector<unsigned char> m_output;
};
