#pragma once
// The save job: the document streamed into the target through one buffer; when the target
// is the document's own file, its previous contents are first copied aside and then become
// the newest of a rotating set of backups ("name.bak", "name.bak2", ...).
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class EngineJob_CL;
class MemoryEditor_CL;

// Bytes written per chunk: the size of the one write buffer. Small enough to stay in the
// processor's cache between filling and writing it, which streams several times faster than
// a buffer of many megabytes; tests may choose up to MAX_SAVE_CHUNK_BYTES.
constexpr int64_t SAVE_CHUNK_BYTES = 0x10000;
constexpr int64_t MAX_SAVE_CHUNK_BYTES = 0x6400000;
constexpr int32_t MAX_BACKUP_GENERATIONS = 5;

// The write loop's buffer and writes; tests replace them to make one fail.
struct SaveIo_ST
{
    int64_t chunkBytes = SAVE_CHUNK_BYTES;
    // Null for "no memory". Default: new (nothrow).
    std::function<std::unique_ptr<uint8_t[]>(size_t bytes)> allocate;
    // As WriteFile without overlapped. Default: WriteFile.
    std::function<BOOL(HANDLE file, const void* bytes, DWORD count, DWORD* written)> writeFile;
};

// What a save needs from the editor around it.
struct SaveSite_ST
{
    MemoryEditor_CL* document = nullptr;
    // The executor's file name: decides whether the target is the open file, and becomes
    // the target after a successful save.
    std::wstring* fileName = nullptr;
    // Owner of the failure message.
    HWND window = nullptr;
    // Plays the "data_save" voice; may be empty.
    std::function<void()> playSaveVoice;
};

// Runs on the editing worker; the save cannot be cancelled. Counts the copy of the old
// contents and the write into the job's progress, shows "ファイルの保存に失敗しました。" on
// failure and returns 0 or the failing call's HRESULT. A failure never loses the file's
// previous contents: they stay in the target, or in the kept temporary copy named in the
// message and the log. The document keeps its edits unless the direct mode lost its file.
HRESULT SaveToFile(EngineJob_CL& job, const SaveSite_ST& site, const std::wstring& target, int32_t generations,
                   const SaveIo_ST& io = SaveIo_ST());

// "name.bak" for generation 1, "name.bak<n>" for n >= 2.
std::wstring BackupFileName(const std::wstring& fileName, int32_t generation);
// Number of consecutive existing backups from generation 1, at most generations.
int32_t CountBackupFiles(const std::wstring& fileName, int32_t generations);
// Renames generations count down to 1 one generation older, replacing what is there;
// failures are logged and the rotation goes on.
void RotateBackupFiles(int32_t count, const std::wstring& fileName);
