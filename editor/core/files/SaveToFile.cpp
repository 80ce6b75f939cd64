#include "editor/core/files/SaveToFile.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/core/engines/EngineJob.h"
#include "editor/core/files/FileCopy.h"
#include "editor/core/document/FileHandle.h"
#include "editor/core/document/MemoryEditor.h"
#include "library/log/LogFile.h"
#include "library/text/PathHelpers.h"
#include "library/windows/UserMessage.h"

// How the previous contents survive every failure:
// - the write buffer is allocated before the target is opened for writing, so running out of
//   memory leaves the target as it was;
// - when the target is the open file, its contents are copied to the save temporary file
//   first; once the target is being overwritten, a failed write keeps that copy and names it
//   in the message and the log;
// - bytes the document cannot deliver fail the save instead of being written as stale bytes.
// The document reads through its work copy (normal mode) or, in the direct mode, through the
// temporary copy while its own file is rewritten, so it keeps its edits.

namespace
{
const wchar_t SAVE_FAILED_TEXT[] = L"ファイルの保存に失敗しました。";
const wchar_t KEPT_COPY_TEXT[] = L"\r\n\r\n保存前のファイルの内容は次のファイルに残してあります。\r\n";
const wchar_t ERROR_CAPTION[] = L"エラー";
const DWORD MOVE_FLAGS = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// A failed copy has already removed what it wrote.
void DeleteTempFile(const std::wstring& temp)
{
    if (!DeleteFileW(temp.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        WriteLog(g_LogFile, L"DeleteFile失敗 err = %d", static_cast<int>(GetLastError()));
}

std::unique_ptr<uint8_t[]> AllocateBuffer(const SaveIo_ST& io, size_t bytes)
{
    if (io.allocate)
        return io.allocate(bytes);
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

BOOL WriteChunk(const SaveIo_ST& io, HANDLE file, const void* bytes, DWORD count, DWORD* written)
{
    if (io.writeFile)
        return io.writeFile(file, bytes, count, written);
    return WriteFile(file, bytes, count, written, nullptr);
}

// Writes the whole document into target through one buffer, walking the pieces in order
// (memory pieces are copied, file ranges read from the source). touched is set once the
// target is open for writing, from which point its previous contents may exist only in the
// temporary copy.
HRESULT WriteDocument(MemoryEditor_CL& document, const std::wstring& target, const SaveIo_ST& io, EngineJob_CL& job,
                      bool* touched)
{
    const int64_t size = document.GetSize();
    const int64_t chunk = io.chunkBytes > 0 ? std::min(io.chunkBytes, MAX_SAVE_CHUNK_BYTES) : SAVE_CHUNK_BYTES;
    const int64_t bufferBytes = std::max<int64_t>(1, std::min(size, chunk));
    std::unique_ptr<uint8_t[]> buffer = AllocateBuffer(io, static_cast<size_t>(bufferBytes));
    if (!buffer)
        return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);

    // Overwritten in place and cut to size at the end: truncating a large file first makes the
    // file system free all its blocks and allocate them again, which costs more than the write.
    FileHandle_CL out(
        CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.IsValid())
        return FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
    *touched = true;

    int64_t filled = 0;
    int64_t written = 0;
    auto flush = [&]() -> HRESULT {
        DWORD count = 0;
        SetLastError(0);
        if (!WriteChunk(io, out.Get(), buffer.get(), static_cast<DWORD>(filled), &count) || count != filled)
            return FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
        job.AddDone(filled);
        written += filled;
        filled = 0;
        return S_OK;
    };
    FileRead_CL& source = document.GetSource();
    for (MemoryEditor_CL::Block_CL* piece = size > 0 ? document.FindBlock(0) : nullptr; piece; piece = piece->next)
    {
        for (int64_t local = 0; local < piece->length;)
        {
            const int64_t n = std::min(bufferBytes - filled, piece->length - local);
            if (piece->kind == MemoryEditor_CL::BLOCK_MEMORY)
            {
                std::memcpy(buffer.get() + filled, piece->data.get() + local, static_cast<size_t>(n));
            }
            else
            {
                // Bytes the source cannot deliver must not be replaced by stale buffer bytes.
                uint32_t got = 0;
                if (source.Read(buffer.get() + filled, piece->fileOffset + local, static_cast<uint32_t>(n), &got) !=
                        S_OK ||
                    got != n)
                    return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
            }
            filled += n;
            local += n;
            if (filled == bufferBytes)
            {
                const HRESULT result = flush();
                if (result != S_OK)
                    return result;
            }
        }
    }
    if (filled > 0)
    {
        const HRESULT result = flush();
        if (result != S_OK)
            return result;
    }
    if (written != size)
        return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    if (!SetEndOfFile(out.Get()))
        return FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
    // A failing close can still lose written data (a full network drive).
    if (!out.Close())
        return FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
    return S_OK;
}

// Makes the temporary copy the newest backup after rotating the older ones.
HRESULT StoreBackup(const std::wstring& temp, const std::wstring& fileName, int32_t generations)
{
    int32_t existing = CountBackupFiles(fileName, generations);
    if (existing == generations)
        existing = generations - 1;  // the oldest is overwritten
    RotateBackupFiles(existing, fileName);
    if (!MoveFileExW(temp.c_str(), BackupFileName(fileName, 1).c_str(), MOVE_FLAGS))
        return FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
    return S_OK;
}
}

std::wstring BackupFileName(const std::wstring& fileName, int32_t generation)
{
    std::wstring name = fileName + L".bak";
    if (generation >= 2)
        name += std::to_wstring(generation);
    return name;
}

int32_t CountBackupFiles(const std::wstring& fileName, int32_t generations)
{
    int32_t count = 0;
    while (count < generations && PathFileExistsW(BackupFileName(fileName, count + 1).c_str()))
        ++count;
    return count;
}

void RotateBackupFiles(int32_t count, const std::wstring& fileName)
{
    for (int32_t generation = count; generation >= 1; --generation)
    {
        const std::wstring from = BackupFileName(fileName, generation);
        const std::wstring to = BackupFileName(fileName, generation + 1);
        if (!MoveFileExW(from.c_str(), to.c_str(), MOVE_FLAGS))
            WriteLog(g_LogFile, L"MoveFileEx失敗 err = %d", static_cast<int>(GetLastError()));
    }
}

HRESULT SaveToFile(EngineJob_CL& job, const SaveSite_ST& site, const std::wstring& target, int32_t generations,
                   const SaveIo_ST& io)
{
    MemoryEditor_CL& document = *site.document;
    std::wstring& fileName = *site.fileName;
    FileRead_CL& source = document.GetSource();
    if (site.playSaveVoice)
        site.playSaveVoice();

    // An untitled document has no source to lose; only a save that loses one is a failure.
    const bool hadSource = source.IsOpen();
    const int64_t size = document.GetSize();
    // Any spelling of the document's own file is a save over it, with its copy and backups.
    const bool same = !fileName.empty() && IsSameFile(target, fileName);
    HRESULT result = S_OK;
    const std::wstring temp = CreateTempFileBeside(target, &result);
    bool reattached = false;
    bool touched = false;
    bool tempGone = temp.empty();
    if (result == S_OK)
    {
        job.AddTotal(size);
        if (same)
        {
            job.AddTotal(size);
            // After an earlier failed save the source points at the copy that save kept, and
            // the file on disk is incomplete: the contents to keep are in that copy.
            const std::wstring from = source.GetMainPath().empty() ? target : source.GetMainPath();
            result = CopyFileWithProgress(from, temp, SaveCopyProgressRoutine, &job);
            const DWORD attributes = GetFileAttributesW(temp.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
                !SetFileAttributesW(temp.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
                WriteLog(g_LogFile, L"SetFileAttributes失敗 err = %d", static_cast<int>(GetLastError()));
            if (result == S_OK)
            {
                reattached = true;
                result = document.ReattachAfterSave(temp, false);
            }
        }
        if (result == S_OK)
            result = WriteDocument(document, target, io, job, &touched);
        if (result == S_OK)
        {
            // Lets go of the file (direct mode) so that the temporary copy can be moved.
            source.CloseMain();
            if (same && generations >= 1)
            {
                result = StoreBackup(temp, fileName, generations);
                tempGone = result == S_OK;
            }
        }
    }

    // Once the target is being overwritten the temporary copy holds the only previous contents: it
    // stays, and the source keeps pointing at it (in the direct mode the document reads it).
    const bool keepTemp = result != S_OK && touched && same;
    if (result != S_OK && reattached && !keepTemp)
    {
        // The file is untouched: point the document back at it, which in the direct mode
        // also lets go of the temporary copy.
        document.ReattachAfterSave(fileName, false);
    }
    if (!tempGone && !keepTemp)
        DeleteTempFile(temp);

    if (result == S_OK)
    {
        fileName = target;
        document.ClearModified();
        document.ReattachAfterSave(fileName, true);
    }
    else if (hadSource && !source.IsOpen() && !fileName.empty())
    {
        document.ClearModified();
        document.ReattachAfterSave(fileName, true);
    }
    if (hadSource && !source.IsOpen())
    {
        fileName.clear();
        result = FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
    }

    if (result != S_OK)
    {
        std::wstring text = SAVE_FAILED_TEXT;
        if (keepTemp)
        {
            text += KEPT_COPY_TEXT + temp;
            WriteLog(g_LogFile, L"保存に失敗しました。保存前の内容: %ls", temp.c_str());
        }
        ShowMessageBox(site.window, text.c_str(), ERROR_CAPTION, MB_OK | MB_ICONERROR);
    }
    return result;
}
