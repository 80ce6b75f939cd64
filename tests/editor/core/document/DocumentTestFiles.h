#pragma once
// Throwaway files for the document tests: a fresh folder in the system's temporary folder
// that is emptied and removed again, and small helpers to write and read bytes.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class MemoryEditor_CL;

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);
std::string ToText(const Bytes& bytes);

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::wstring Path(const std::wstring& name) const;

private:
    std::wstring m_folder;
};

void WriteFileBytes(const std::wstring& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// The whole document as one Read sees it.
Bytes ReadDocument(MemoryEditor_CL& doc);
// Adds seconds to the file's creation or last-write time, so that a change is seen whatever
// the file system's time resolution.
void ShiftFileTime(const std::wstring& path, bool creation, int seconds);
// Writes bytes as "main.bin" and, unless direct, a copy as "work.tmp", and opens the document
// over them.
HRESULT OpenOverFile(MemoryEditor_CL& doc, const TempFolder& folder, const Bytes& bytes, bool direct = false);
