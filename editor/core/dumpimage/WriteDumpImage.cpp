#include "editor/core/dumpimage/WriteDumpImage.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <vector>

#include "editor/core/document/FileHandle.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/executor/BinDumpActionIF.h"
#include "library/log/LogFile.h"
#include "library/windows/UserMessage.h"

// The document is taken a chunk of rows at a time: one decode of the chunk gives the text
// column of all its rows, and the chunk's lines are converted and written together. Every
// encoder converts character by character, and each line ends with CR LF, where even the JIS
// encoder is back in single-byte mode, so the bytes are those of converting line by line.
// Memory use does not depend on the length of the range.

namespace
{
const wchar_t HEADER[] = L" ADDRESS   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF ";
const wchar_t HEADER_WIDE[] =
    L"     ADDRESS       00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF ";
const wchar_t FAILED_TEXT[] = L"ダンプイメージファイルの書き込みに失敗しました。";
const wchar_t FAILED_CAPTION[] = L"エラー";
const wchar_t DIGITS[] = L"0123456789ABCDEF";
constexpr int64_t ROW_BYTES = 16;
constexpr int64_t CHUNK_BYTES = 1024 * ROW_BYTES;
const int64_t WIDE_ADDRESSES_FROM = int64_t(1) << 32;

// The document as the text decoders read it: a chunk at a time through ReadRange.
class DocumentSource : public HexToString_CL::DataRead_IF
{
public:
    explicit DocumentSource(BinDumpAction_IF& document) : m_Document(document), m_Size(document.GetSize()) {}
    virtual ~DocumentSource() = default;

    int ReadByte(int64_t offset) override
    {
        uint8_t byte = 0;
        return ReadBytes(offset, &byte, 1) == 1 ? byte : -1;
    }
    uint32_t ReadBytes(int64_t offset, uint8_t* bytes, uint32_t count) override
    {
        if (offset < 0 || offset >= m_Size)
            return 0;
        const int64_t wanted = std::min<int64_t>(std::min<int64_t>(count, m_Size - offset), INT32_MAX);
        const int32_t delivered = m_Document.ReadRange(bytes, offset, static_cast<int32_t>(wanted));
        return delivered > 0 ? static_cast<uint32_t>(delivered) : 0;
    }

private:
    BinDumpAction_IF& m_Document;
    int64_t m_Size;
};

void AppendHex(std::wstring& text, uint64_t value, int digits)
{
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += DIGITS[(value >> shift) & 15];
}

// One line: the row's address, its bytes (blank cells before the range's first byte and
// after its last), and the text column from the row's display cells.
void AppendRow(std::wstring& text, int64_t address, bool wide, int blank, const uint8_t* bytes, int count,
               const DisplayCell_ST* cells)
{
    text += L' ';
    AppendHex(text, static_cast<uint64_t>(address), wide ? 16 : 8);
    text += L' ';
    text.append(static_cast<size_t>(3 * blank), L' ');
    for (int i = 0; i < count; ++i)
    {
        text += L' ';
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 15];
    }
    text.append(static_cast<size_t>(3 * (ROW_BYTES - count - blank)), L' ');
    text.append(3, L' ');
    text.append(static_cast<size_t>(blank), L' ');
    for (int i = 0; i < count;)
    {
        const DisplayCell_ST& cell = cells[i];
        text.append(cell.text, wcsnlen(cell.text, sizeof(cell.text) / sizeof(cell.text[0]) - 1));
        if (cell.byteCount > 0)
        {
            // A character of n bytes stands in for its n cells; from three bytes on, spaces
            // keep the text of the next character near its own byte.
            if (cell.byteCount >= 3)
                text.append(static_cast<size_t>(cell.byteCount - 2), L' ');
            i += cell.byteCount;
        }
        else
        {
            ++i;
        }
    }
    text += L"\r\n";
}

class DumpImageWriter
{
public:
    DumpImageWriter(const DumpImageRequest_ST& request, HANDLE file) : m_Request(request), m_File(file) {}

    // Converts the text into the file's encoding and writes it.
    HRESULT Write(HexToString_CL::MakeHexString_IF& encoder, const std::wstring& text)
    {
        const std::string bytes = encoder.EncodeText(text);
        if (bytes.empty())
            return S_OK;
        DWORD written = 0;
        SetLastError(0);
        const DWORD count = static_cast<DWORD>(bytes.size());
        const BOOL ok = m_Request.writeFile ? m_Request.writeFile(m_File, bytes.data(), count, &written)
                                            : WriteFile(m_File, bytes.data(), count, &written, nullptr);
        if (!ok || written != count)
            return FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
        return S_OK;
    }

    HRESULT Run(EngineJob_CL& job, int64_t start, int64_t end)
    {
        DocumentSource source(*m_Request.document);
        HexToString_CL decoder(&source);
        decoder.SelectEncoding(m_Request.displayEncoding);
        HexToString_CL::MakeHexString_IF* encoder = decoder.Encoder(m_Request.fileEncoding);
        if (!encoder)
            return E_INVALIDARG;

        const bool wide = end >= WIDE_ADDRESSES_FROM;
        std::wstring text = wide ? HEADER_WIDE : HEADER;
        text += L"\r\n";
        text.append(wide ? 86 : 78, L'-');
        text += L"\r\n";
        HRESULT result = Write(*encoder, text);
        job.AddTotal(end - start);

        std::vector<uint8_t> bytes(static_cast<size_t>(std::min(CHUNK_BYTES, end - start)));
        for (int64_t pos = start; result == S_OK && pos < end && !job.IsCancelled();)
        {
            // Chunks end on row boundaries, so only the range's first row has blank cells.
            const int64_t chunkEnd = std::min(end, (pos / ROW_BYTES) * ROW_BYTES + CHUNK_BYTES);
            const uint32_t length = static_cast<uint32_t>(chunkEnd - pos);
            // Bytes the document cannot deliver are not written as if they were data.
            if (source.ReadBytes(pos, bytes.data(), length) != length)
                return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            decoder.Decode(pos, length);
            const DisplayCell_ST* cells = decoder.Cells();
            text.clear();
            for (int64_t row = pos; row < chunkEnd;)
            {
                const int blank = static_cast<int>(row % ROW_BYTES);
                const int count = static_cast<int>(std::min(chunkEnd - row, ROW_BYTES - blank));
                const size_t at = static_cast<size_t>(row - pos);
                AppendRow(text, row - blank, wide, blank, bytes.data() + at, count, cells + at);
                row += count;
            }
            result = Write(*encoder, text);
            job.AddDone(chunkEnd - pos);
            pos = chunkEnd;
        }
        return result;
    }

private:
    const DumpImageRequest_ST& m_Request;
    HANDLE m_File;
};
}

HRESULT WriteDumpImage(EngineJob_CL& job, const DumpImageRequest_ST& request)
{
    HRESULT result = E_INVALIDARG;
    if (request.document)
    {
        const int64_t size = request.document->GetSize();
        const int64_t end = std::max<int64_t>(0, std::min(request.end, size));
        const int64_t start = std::max<int64_t>(0, std::min(request.start, end));
        FileHandle_CL file(CreateFileW(request.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
        {
            result = FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
        }
        else
        {
            try
            {
                result = DumpImageWriter(request, file.Get()).Run(job, start, end);
            }
            catch (const std::bad_alloc&)
            {
                result = E_OUTOFMEMORY;
            }
            if (!file.Close() && result == S_OK)
                result = FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
            // A file cut off by a failure would look like a whole dump of a shorter range.
            if (result != S_OK && !DeleteFileW(request.path.c_str()))
                WriteLog(g_LogFile, L"DeleteFile失敗 err = %d", static_cast<int>(GetLastError()));
        }
    }
    if (result != S_OK)
    {
        WriteLog(g_LogFile, L"ダンプイメージ書き込み失敗 0x%08x", static_cast<unsigned>(result));
        ShowMessageBox(request.window, FAILED_TEXT, FAILED_CAPTION, MB_OK | MB_ICONERROR);
    }
    return result;
}

bool DumpImageRange(int64_t first, int64_t last, int64_t size, int64_t* start, int64_t* end)
{
    *start = std::max<int64_t>(0, first);
    // last + 1 only where it cannot overflow: below the document's last byte.
    *end = last < size - 1 ? std::max<int64_t>(0, last + 1) : size;
    return *end > *start;
}

std::wstring DefaultDumpImagePath(const std::wstring& documentPath)
{
    const size_t nameStart = documentPath.find_last_of(L"\\/:");
    const size_t dot = documentPath.rfind(L'.');
    std::wstring path = documentPath;
    if (dot != std::wstring::npos && (nameStart == std::wstring::npos || dot > nameStart))
        path.resize(dot);
    path += L".dmp";
    if (CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), documentPath.c_str(),
                             static_cast<int>(documentPath.size()), TRUE) == CSTR_EQUAL)
        path += L".dmp";
    return path;
}
