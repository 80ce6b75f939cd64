#include "editor/core/dumpimage/WriteDumpImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "editor/core/document/FileHandle.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/files/FileCopy.h"
#include "library/log/LogFile.h"
#include "library/windows/UserMessage.h"

// The document is taken a chunk of rows at a time: one decode of the chunk gives the text
// column of all its rows, and the chunk's lines are converted together. Every encoder
// converts character by character, and each line ends with CR LF, where even the JIS encoder
// is back in single-byte mode, so the bytes are those of converting line by line. Chunks are
// small because the code page conversions slow down on long texts; the converted bytes are
// gathered and written a megabyte at a time. Memory use does not depend on the range.

namespace
{
const wchar_t HEADER[] = L" ADDRESS   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF ";
const wchar_t HEADER_WIDE[] =
    L"     ADDRESS       00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF ";
const wchar_t FAILED_TEXT[] = L"ダンプイメージファイルの書き込みに失敗しました。";
const wchar_t FAILED_CAPTION[] = L"エラー";
const wchar_t UNCHANGED_TEXT[] = L"出力先の既存のファイルは変更されていません。";
const wchar_t NOT_MADE_TEXT[] = L"出力先のファイルは作成されていません。";
const wchar_t DIGITS[] = L"0123456789ABCDEF";
constexpr int64_t ROW_BYTES = 16;
constexpr int64_t CHUNK_BYTES = 64 * ROW_BYTES;
constexpr size_t WRITE_BYTES = 1 << 20;
const int64_t WIDE_ADDRESSES_FROM = int64_t(1) << 32;

// The document as the row formatting and the text decoders read it: a large stretch at a
// time through ReadRange, since each read of the document costs a system call, and the
// decoders ask for a few kilobytes per chunk of rows (and a little before it).
class DocumentSource : public HexToString_CL::DataRead_IF
{
public:
    explicit DocumentSource(BinDumpAction_IF& document)
        : m_Document(document), m_Size(document.GetSize()), m_Buffer(new uint8_t[BUFFER_BYTES])
    {
    }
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
        count = static_cast<uint32_t>(std::min<int64_t>(count, m_Size - offset));
        if (offset < m_Start || offset + count > m_Start + m_Length)
        {
            if (count > BUFFER_BYTES - LOOK_BACK_BYTES)
                return Direct(offset, bytes, count);
            m_Start = std::max<int64_t>(0, offset - LOOK_BACK_BYTES);
            const int64_t wanted = std::min<int64_t>(BUFFER_BYTES, m_Size - m_Start);
            m_Length = std::max(0, m_Document.ReadRange(m_Buffer.get(), m_Start, static_cast<int32_t>(wanted)));
        }
        // Bytes the document did not deliver end the data here.
        const int64_t held = std::max<int64_t>(0, std::min<int64_t>(count, m_Start + m_Length - offset));
        std::memcpy(bytes, m_Buffer.get() + (offset - m_Start), static_cast<size_t>(held));
        return static_cast<uint32_t>(held);
    }

private:
    static constexpr int64_t BUFFER_BYTES = 1 << 20;
    static constexpr int64_t LOOK_BACK_BYTES = 4096;

    uint32_t Direct(int64_t offset, uint8_t* bytes, uint32_t count)
    {
        const int32_t delivered = m_Document.ReadRange(bytes, offset, static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX)));
        return delivered > 0 ? static_cast<uint32_t>(delivered) : 0;
    }

    BinDumpAction_IF& m_Document;
    int64_t m_Size;
    std::unique_ptr<uint8_t[]> m_Buffer;
    int64_t m_Start = 0;
    int32_t m_Length = 0;
};

// The most characters of a line before its text column (address, cells, gaps), and of a text
// column: sixteen cell texts with the spaces after them.
constexpr size_t MAX_PREFIX = 18 + 3 * ROW_BYTES + 3 + ROW_BYTES;
constexpr size_t MAX_TEXT_COLUMN = ROW_BYTES * (11 + 4);
constexpr size_t MAX_LINE = MAX_PREFIX + MAX_TEXT_COLUMN + 2;
constexpr int64_t CHUNK_ROWS = CHUNK_BYTES / ROW_BYTES + 1;

// One row of the dump: where it lies and its bytes and cells.
struct Row_ST
{
    int64_t address;  // of the row's first cell
    int blank;        // cells before the range's first byte
    int count;        // bytes of the range in the row
    const uint8_t* bytes;
    const DisplayCell_ST* cells;
};

// The line up to its text column: the row's address, its bytes (blank cells before the
// range's first byte and after its last) and the gaps; the same characters as wide text or
// as bytes.
template <typename Char>
Char* PutPrefix(Char* out, const Row_ST& row, bool wide)
{
    *out++ = ' ';
    for (int shift = (wide ? 15 : 7) * 4; shift >= 0; shift -= 4)
        *out++ = static_cast<Char>(DIGITS[(static_cast<uint64_t>(row.address) >> shift) & 15]);
    *out++ = ' ';
    out = std::fill_n(out, 3 * row.blank, static_cast<Char>(' '));
    for (int i = 0; i < row.count; ++i)
    {
        *out++ = ' ';
        *out++ = static_cast<Char>(DIGITS[row.bytes[i] >> 4]);
        *out++ = static_cast<Char>(DIGITS[row.bytes[i] & 15]);
    }
    return std::fill_n(out, static_cast<int>(3 * (ROW_BYTES - row.count - row.blank)) + 3 + row.blank,
                       static_cast<Char>(' '));
}

// The text column from the row's display cells. It never holds a NUL: cell texts end there.
wchar_t* PutTextColumn(wchar_t* out, const Row_ST& row)
{
    for (int i = 0; i < row.count;)
    {
        const DisplayCell_ST& cell = row.cells[i];
        for (int k = 0; k < 11 && cell.text[k]; ++k)
            *out++ = cell.text[k];
        if (cell.byteCount > 0)
        {
            // A character of n bytes stands in for its n cells; from three bytes on, spaces
            // keep the text of the next character near its own byte.
            if (cell.byteCount >= 3)
                out = std::fill_n(out, cell.byteCount - 2, L' ');
            i += cell.byteCount;
        }
        else
        {
            ++i;
        }
    }
    return out;
}

// File encodings that write ASCII characters as those same bytes and never write a zero byte
// for any other character: their lines are put together as bytes, and only the text columns
// go through the encoder, all columns of a chunk in one call, each ended by a NUL.
bool KeepsAscii(int32_t encoding)
{
    return encoding == TEXT_ENCODING_SJIS || encoding == TEXT_ENCODING_EUC || encoding == TEXT_ENCODING_JIS ||
           encoding == TEXT_ENCODING_UTF7 || encoding == TEXT_ENCODING_UTF8;
}

class DumpImageWriter
{
public:
    DumpImageWriter(const DumpImageRequest_ST& request, HANDLE file) : m_Request(request), m_File(file) {}

    // *whole: every row was formatted and written (a cancel did not stop the run first).
    HRESULT Run(EngineJob_CL& job, int64_t start, int64_t end, bool* whole)
    {
        *whole = false;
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
        m_Pending = encoder->EncodeText(text);
        job.AddTotal(end - start);

        std::vector<uint8_t> bytes(static_cast<size_t>(std::min(CHUNK_BYTES, end - start)));
        m_Text.resize(static_cast<size_t>(CHUNK_ROWS) * MAX_LINE);
        m_Rows.resize(static_cast<size_t>(CHUNK_ROWS));
        // The encoder's line end (JIS writes CR LF as LF).
        m_LineEnd = encoder->EncodeText(L"\r\n");
        const bool keepsAscii = KeepsAscii(m_Request.fileEncoding);
        HRESULT result = S_OK;
        int64_t pos = start;
        while (result == S_OK && pos < end && !job.IsCancelled())
        {
            // Chunks end on row boundaries, so only the range's first row has blank cells.
            const int64_t chunkEnd = std::min(end, (pos / ROW_BYTES) * ROW_BYTES + CHUNK_BYTES);
            const uint32_t length = static_cast<uint32_t>(chunkEnd - pos);
            // Bytes the document cannot deliver are not written as if they were data.
            if (source.ReadBytes(pos, bytes.data(), length) != length)
                return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            decoder.Decode(pos, length);
            size_t rows = 0;
            for (int64_t row = pos; row < chunkEnd; ++rows)
            {
                const int blank = static_cast<int>(row % ROW_BYTES);
                const int count = static_cast<int>(std::min(chunkEnd - row, ROW_BYTES - blank));
                const size_t at = static_cast<size_t>(row - pos);
                m_Rows[rows] = {row - blank, blank, count, bytes.data() + at, decoder.Cells() + at};
                row += count;
            }
            if (keepsAscii)
                PutLinesAsBytes(*encoder, rows, wide);
            else
                PutLinesAsText(*encoder, rows, wide);
            if (m_Pending.size() >= WRITE_BYTES)
                result = Flush();
            job.AddDone(chunkEnd - pos);
            pos = chunkEnd;
        }
        if (result == S_OK)
            result = Flush();
        *whole = result == S_OK && pos >= end;
        return result;
    }

private:
    // Whole lines as text, converted together.
    void PutLinesAsText(HexToString_CL::MakeHexString_IF& encoder, size_t rows, bool wide)
    {
        wchar_t* out = m_Text.data();
        for (size_t i = 0; i < rows; ++i)
        {
            out = PutTextColumn(PutPrefix(out, m_Rows[i], wide), m_Rows[i]);
            *out++ = L'\r';
            *out++ = L'\n';
        }
        m_Pending += encoder.EncodeText(std::wstring(m_Text.data(), out));
    }

    // The text columns converted together, each ended by a NUL; the rest of each line is
    // ASCII, written as it is. The NUL also ends a JIS double-byte run, as the line's CR would.
    void PutLinesAsBytes(HexToString_CL::MakeHexString_IF& encoder, size_t rows, bool wide)
    {
        wchar_t* out = m_Text.data();
        for (size_t i = 0; i < rows; ++i)
        {
            out = PutTextColumn(out, m_Rows[i]);
            *out++ = L'\0';
        }
        const std::string columns = encoder.EncodeText(std::wstring(m_Text.data(), out));
        size_t used = m_Pending.size();
        m_Pending.resize(used + rows * (MAX_PREFIX + m_LineEnd.size()) + columns.size());
        const char* column = columns.data();
        const char* const columnsEnd = column + columns.size();
        for (size_t i = 0; i < rows; ++i)
        {
            char* const prefix = &m_Pending[used];
            used += static_cast<size_t>(PutPrefix(prefix, m_Rows[i], wide) - prefix);
            const char* const nul = std::find(column, columnsEnd, '\0');
            std::memcpy(&m_Pending[used], column, static_cast<size_t>(nul - column));
            used += static_cast<size_t>(nul - column);
            std::memcpy(&m_Pending[used], m_LineEnd.data(), m_LineEnd.size());
            used += m_LineEnd.size();
            column = nul < columnsEnd ? nul + 1 : nul;
        }
        m_Pending.resize(used);
    }

    HRESULT Flush()
    {
        if (m_Pending.empty())
            return S_OK;
        DWORD written = 0;
        SetLastError(0);
        const DWORD count = static_cast<DWORD>(m_Pending.size());
        const BOOL ok = m_Request.writeFile ? m_Request.writeFile(m_File, m_Pending.data(), count, &written)
                                            : WriteFile(m_File, m_Pending.data(), count, &written, nullptr);
        if (!ok || written != count)
            return FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
        m_Pending.clear();
        return S_OK;
    }

    const DumpImageRequest_ST& m_Request;
    HANDLE m_File;
    std::vector<Row_ST> m_Rows;    // the rows of the chunk
    std::vector<wchar_t> m_Text;   // their lines, or their text columns
    std::string m_LineEnd;
    std::string m_Pending;  // converted lines not yet written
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
        // The image is written beside the target and takes its place only once it is whole:
        // a cancel or a failure leaves the file that was there, or none, as it was.
        result = S_OK;
        const std::wstring temp = CreateTempFileBeside(request.path, &result);
        if (!temp.empty())
        {
            bool whole = false;
            {
                FileHandle_CL file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
                if (!file.IsValid())
                {
                    result = FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
                }
                else
                {
                    try
                    {
                        result = DumpImageWriter(request, file.Get()).Run(job, start, end, &whole);
                    }
                    catch (const std::bad_alloc&)
                    {
                        result = E_OUTOFMEMORY;
                    }
                    if (!file.Close() && result == S_OK)
                        result = FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
                }
            }
            if (result == S_OK && whole &&
                !MoveFileExW(temp.c_str(), request.path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                result = FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
            if (result == S_OK && !whole)
                result = HRESULT_FROM_WIN32(ERROR_CANCELLED);
            job.completed = result == S_OK ? 1 : 0;
            if (result != S_OK && !DeleteFileW(temp.c_str()))
                WriteLog(g_LogFile, L"DeleteFile失敗 err = %d", static_cast<int>(GetLastError()));
        }
    }
    if (result != S_OK && result != HRESULT_FROM_WIN32(ERROR_CANCELLED))
    {
        WriteLog(g_LogFile, L"ダンプイメージ書き込み失敗 0x%08x", static_cast<unsigned>(result));
        const std::wstring text = std::wstring(FAILED_TEXT) + L"\r\n" + DumpImageUntouchedNote(request.path);
        ShowMessageBox(request.window, text.c_str(), FAILED_CAPTION, MB_OK | MB_ICONERROR);
    }
    return result;
}

std::wstring DumpImageUntouchedNote(const std::wstring& path)
{
    // Nothing replaced the target, so what lies there now is what lay there before.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES ? UNCHANGED_TEXT : NOT_MADE_TEXT;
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
