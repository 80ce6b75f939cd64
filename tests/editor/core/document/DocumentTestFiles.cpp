/*
 * Puts known bytes on disk, opens a document over them and reads the result back, so a test can
 * compare whole documents as text. OpenOverFile goes through the vector overload of
 * WriteFileBytes. A failed ASSERT in the void helpers marks the test as failed but returns only
 * from the helper, so the caller runs on.
 */
#include "DocumentTestFiles.h"

#include <gtest/gtest.h>

#include "editor/core/document/MemoryEditor.h"

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

void WriteFileBytes(const std::wstring& path, const Bytes& bytes)
{
    // The std::string argument selects the shared overload; passing bytes would call this function
    // again.
    ASSERT_TRUE(WriteFileBytes(path, std::string(bytes.begin(), bytes.end()))) << "error " << GetLastError();
}

Bytes ReadFileAsBytes(const std::wstring& path)
{
    const std::string bytes = ReadFileBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Bytes ReadDocument(MemoryEditor_CL& doc)
{
    Bytes bytes(static_cast<size_t>(doc.GetSize()));
    const int64_t got = doc.Read(bytes.data(), 0, doc.GetSize());
    // A short read shows as a shorter document, not as trailing zeros.
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

void ShiftFileTime(const std::wstring& path, bool creation, int seconds)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    FILETIME times[2];
    GetFileTime(file, &times[0], nullptr, &times[1]);
    FILETIME& time = times[creation ? 0 : 1];
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // FILETIME counts 100 ns units, 10000000 to the second. Negative seconds work through unsigned
    // wraparound: -120 moves the time two minutes back.
    value.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    // A null pointer leaves that time as it is.
    const BOOL ok = SetFileTime(file, creation ? &time : nullptr, nullptr, creation ? nullptr : &time);
    // Closed before the check, since a failed ASSERT returns at once.
    CloseHandle(file);
    ASSERT_TRUE(ok) << "error " << GetLastError();
}

HRESULT OpenOverFile(MemoryEditor_CL& doc, const ScratchFolder& folder, const Bytes& bytes, bool direct)
{
    WriteFileBytes(folder.File(L"main.bin"), bytes);
    if (direct)
        return doc.Open(folder.File(L"main.bin"), std::wstring(), true);
    WriteFileBytes(folder.File(L"work.tmp"), bytes);
    return doc.Open(folder.File(L"main.bin"), folder.File(L"work.tmp"), false);
}
