#include "editor/core/files/FileCopy.h"

#include <cwchar>
#include <memory>
#include <new>

#include "editor/core/engines/EngineJob.h"
#include "editor/core/document/FileHandle.h"
#include "library/text/PathHelpers.h"

namespace
{
const wchar_t TEMP_BESIDE_PREFIX[] = L"Corvelnaut-";
const int NAMED_TEMP_TRIES = 100;

LARGE_INTEGER Large(int64_t value)
{
    LARGE_INTEGER large;
    large.QuadPart = value;
    return large;
}
}

HRESULT CopyFileWithProgress(const std::wstring& source, const std::wstring& target, LPPROGRESS_ROUTINE routine,
                             void* data, uint32_t chunkBytes)
{
    // The system's own copy would do, but Wine's never calls the routine and ignores a
    // cancel, so progress and cancelling would only work on Windows.
    FileHandle_CL in(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in.IsValid())
        return FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(in.Get(), &size))
        return FileHandle_CL::LastErrorResult(ERROR_READ_FAULT);
    if (chunkBytes == 0)
        chunkBytes = FILE_COPY_CHUNK_BYTES;
    const int64_t total = size.QuadPart;
    const uint32_t bufferBytes =
        static_cast<uint32_t>(total < static_cast<int64_t>(chunkBytes) ? (total > 0 ? total : 1) : chunkBytes);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bufferBytes]);
    if (!buffer)
        return HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY);

    FileHandle_CL out(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!out.IsValid())
        return FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);

    HRESULT result = S_OK;
    bool keepTarget = false;
    bool quiet = routine == nullptr;
    auto report = [&](DWORD reason, int64_t copied) -> bool {
        if (quiet)
            return true;
        const DWORD answer = routine(Large(total), Large(copied), Large(total), Large(copied), 1, reason, in.Get(),
                                     out.Get(), data);
        if (answer == PROGRESS_QUIET)
            quiet = true;
        if (answer != PROGRESS_CANCEL && answer != PROGRESS_STOP)
            return true;
        keepTarget = answer == PROGRESS_STOP;
        result = HRESULT_FROM_WIN32(ERROR_REQUEST_ABORTED);
        return false;
    };

    int64_t copied = 0;
    if (report(CALLBACK_STREAM_SWITCH, 0))
    {
        while (copied < total)
        {
            const int64_t rest = total - copied;
            const DWORD want = static_cast<DWORD>(rest < bufferBytes ? rest : bufferBytes);
            DWORD got = 0;
            if (!ReadFile(in.Get(), buffer.get(), want, &got, nullptr))
            {
                result = FileHandle_CL::LastErrorResult(ERROR_READ_FAULT);
                break;
            }
            // A file that shrank while it was copied must not pass for a whole copy.
            if (got == 0)
            {
                result = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
                break;
            }
            DWORD written = 0;
            if (!WriteFile(out.Get(), buffer.get(), got, &written, nullptr) || written != got)
            {
                result = FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
                break;
            }
            copied += got;
            if (!report(CALLBACK_CHUNK_FINISHED, copied))
                break;
        }
    }
    if (!out.Close() && result == S_OK)
        result = FileHandle_CL::LastErrorResult(ERROR_WRITE_FAULT);
    if (result != S_OK && !keepTarget)
        DeleteFileW(target.c_str());
    return result;
}

std::wstring CreateUnusedFile(int tries, const std::function<std::wstring(int attempt)>& nameFor)
{
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        const std::wstring name = nameFor(attempt);
        if (name.empty())
            break;
        FileHandle_CL file(
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.IsValid())
            return name;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return std::wstring();
}

// Named after the target: when the editor dies while the target is being replaced, this
// file holds the previous contents (a save) or the new ones (a dump image), and the user has
// to be able to tell which file it belongs to. Created here, so the name is ours until we
// delete or move it. A name that cannot be made (too long for the folder) falls back to the
// system's.
std::wstring CreateTempFileBeside(const std::wstring& target, HRESULT* result)
{
    std::wstring folder = GetFolderOfPath(target);
    if (folder.empty())
        folder = L".";
    const std::wstring stem = folder + L"\\" + TEMP_BESIDE_PREFIX + GetFileNameOfPath(target) + L"-";
    const DWORD first = GetTickCount();
    const std::wstring named = CreateUnusedFile(NAMED_TEMP_TRIES, [&](int attempt) {
        wchar_t number[8];
        swprintf(number, 8, L"%04x", static_cast<unsigned>((first + static_cast<DWORD>(attempt)) & 0xFFFF));
        return stem + number + L".tmp";
    });
    if (!named.empty())
        return named;
    // Where the system cannot make one either, the first failure says best what is wrong
    // with the folder (the system's own says only that it is no folder it can use).
    const DWORD namedError = GetLastError();
    wchar_t name[MAX_PATH] = L"";
    if (GetTempFileNameW(folder.c_str(), TEMP_BESIDE_PREFIX, 0, name) == 0)
    {
        SetLastError(namedError);
        *result = FileHandle_CL::LastErrorResult(ERROR_CANNOT_MAKE);
        return std::wstring();
    }
    return name;
}

DWORD CALLBACK OpenCopyProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                       LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data)
{
    auto* job = static_cast<EngineJob_CL*>(data);
    job->AddTotal(totalFileSize.QuadPart - job->GetTotal());
    job->AddDone(totalBytesTransferred.QuadPart - job->GetDone());
    return job->IsCancelled() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

DWORD CALLBACK SaveCopyProgressRoutine(LARGE_INTEGER, LARGE_INTEGER totalBytesTransferred, LARGE_INTEGER,
                                       LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, LPVOID data)
{
    auto* job = static_cast<EngineJob_CL*>(data);
    job->AddDone(totalBytesTransferred.QuadPart - job->GetDone());
    return PROGRESS_CONTINUE;
}
