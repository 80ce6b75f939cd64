#pragma once
// The dump image: a range of the document written as a text file the way the dump view
// shows it (address, sixteen bytes in hexadecimal, the decoded text), converted into the
// text encoding chosen for the file. Runs on the editing worker.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "editor/core/encoders/HexToString.h"

class BinDumpAction_IF;
class EngineJob_CL;

// What one dump image needs from the editor around it.
struct DumpImageRequest_ST
{
    BinDumpAction_IF* document = nullptr;  // read with GetSize and ReadRange
    std::wstring path;
    int64_t start = 0;
    int64_t end = 0;  // exclusive
    int32_t fileEncoding = TEXT_ENCODING_UTF16LE;  // the encoder of the file's text
    int32_t displayEncoding = TEXT_ENCODING_SJIS;  // the decoder of the text column
    HWND window = nullptr;                         // owner of the failure message
    // As WriteFile without overlapped; tests replace it to make a write fail. Default: WriteFile.
    std::function<BOOL(HANDLE file, const void* bytes, DWORD count, DWORD* written)> writeFile;
};

// Writes [start, end) of the document (kept inside it) to a temporary file beside the target,
// counting the bytes done into the job, and moves it over the target once every row is in
// it. A cancel before the last row, or a failure, removes the temporary file and leaves the
// target as it was. A failure shows "ダンプイメージファイルの書き込みに失敗しました。" with
// DumpImageUntouchedNote and returns the failing call's HRESULT; a cancel returns
// HRESULT_FROM_WIN32(ERROR_CANCELLED) without a message (the executor tells it); 0 otherwise.
HRESULT WriteDumpImage(EngineJob_CL& job, const DumpImageRequest_ST& request);

// The line that tells, after a cancel or a failure, what became of the target: the file that
// was there is unchanged, or no file was made.
std::wstring DumpImageUntouchedNote(const std::wstring& path);

// The range from the first to the last address (both included) kept inside a document of
// size bytes: a negative first address becomes 0, a last address at or beyond the end
// becomes the last byte. False when nothing of the document is left in it.
bool DumpImageRange(int64_t first, int64_t last, int64_t size, int64_t* start, int64_t* end);

// The file a document's dump image goes to by default: its path with the extension of the
// file name (never a dot in a folder name) replaced by ".dmp"; ".dmp" once more when that is
// the document itself.
std::wstring DefaultDumpImagePath(const std::wstring& documentPath);
