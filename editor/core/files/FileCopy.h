#pragma once
// Copying a whole file in chunks with a copy-progress routine, as the open copy and the
// save's copy of the previous contents need it; the two routines they use; and the files
// made beside a target while it is being replaced.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

class EngineJob_CL;

// Bytes moved per read and write: small enough to stay in the processor's cache between the
// read and the write. Measured under Wine with the page cache already holding much unwritten
// data (the save's copy right after an open): 64 KiB copies as fast as the system's own copy,
// 128 KiB takes twice as long and 1 MiB three times.
constexpr uint32_t FILE_COPY_CHUNK_BYTES = 0x10000;

// Copies source to target (created or replaced, normal attributes) chunk by chunk. The
// routine (may be null) is called as CopyFileExW calls it: once with CALLBACK_STREAM_SWITCH
// before the first byte and with CALLBACK_CHUNK_FINISHED after every chunk. PROGRESS_CANCEL
// stops and deletes the target, PROGRESS_STOP stops and keeps it (both give
// HRESULT_FROM_WIN32(ERROR_REQUEST_ABORTED)), PROGRESS_QUIET stops the calls. Any failure
// deletes the partial target. Returns 0 or HRESULT_FROM_WIN32 of the failing call's error.
HRESULT CopyFileWithProgress(const std::wstring& source, const std::wstring& target,
                             LPPROGRESS_ROUTINE routine, void* data,
                             uint32_t chunkBytes = FILE_COPY_CHUNK_BYTES);

// Creates the first of nameFor(0), nameFor(1), ... (at most tries names) that does not exist
// yet, as an empty file, so that nobody else can take the name. Empty when every name was
// taken, a name came back empty, or a file could not be created for another reason.
std::wstring CreateUnusedFile(int tries, const std::function<std::wstring(int attempt)>& nameFor);

// Creates an empty file in the target's folder, named after the target
// ("Corvelnaut-data.bin-1a2b.tmp"), or by the system where such a name cannot be made. Empty,
// with *result set to the failure, when no file could be created there.
std::wstring CreateTempFileBeside(const std::wstring& target, HRESULT* result);

// Routine of the open copy (data: the EngineJob_CL): total = the file's size, done = bytes
// copied so far; cancels when the job is cancelled.
DWORD CALLBACK OpenCopyProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                       LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred,
                                       DWORD streamNumber, DWORD callbackReason, HANDLE sourceFile,
                                       HANDLE targetFile, LPVOID data);

// Routine of the save's copy of the previous contents (data: the EngineJob_CL): done = bytes
// copied so far; it always continues, for a save cannot be cancelled.
DWORD CALLBACK SaveCopyProgressRoutine(LARGE_INTEGER totalFileSize, LARGE_INTEGER totalBytesTransferred,
                                       LARGE_INTEGER streamSize, LARGE_INTEGER streamBytesTransferred,
                                       DWORD streamNumber, DWORD callbackReason, HANDLE sourceFile,
                                       HANDLE targetFile, LPVOID data);
