#pragma once
// Throwaway files for the document tests: small helpers to write and read bytes in a
// ScratchFolder.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

class MemoryEditor_CL;

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);
std::string ToText(const Bytes& bytes);

// The shared file helpers with the document's byte type; writing fails the test when it fails.
void WriteFileBytes(const std::wstring& path, const Bytes& bytes);
Bytes ReadFileAsBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// The whole document as one Read sees it.
Bytes ReadDocument(MemoryEditor_CL& doc);
// Adds seconds to the file's creation or last-write time, so that a change is seen whatever
// the file system's time resolution.
void ShiftFileTime(const std::wstring& path, bool creation, int seconds);
// Writes bytes as "main.bin" and, unless direct, a copy as "work.tmp", and opens the document
// over them.
HRESULT OpenOverFile(MemoryEditor_CL& doc, const ScratchFolder& folder, const Bytes& bytes, bool direct = false);
