#include "DocumentTestFiles.h"

#include <gtest/gtest.h>

#include "editor/core/MemoryEditor.h"

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TempFolder::TempFolder()
{
    static int counter = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    m_folder = std::wstring(temp) + L"doctest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++counter);
    if (!CreateDirectoryW(m_folder.c_str(), nullptr))
        ADD_FAILURE() << "cannot create the test folder, error " << GetLastError();
}

TempFolder::~TempFolder()
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((m_folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW(Path(found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(m_folder.c_str());
}

std::wstring TempFolder::Path(const std::wstring& name) const
{
    return m_folder + L"\\" + name;
}

void WriteFileBytes(const std::wstring& path, const Bytes& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(ok);
}

Bytes ReadFileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Bytes();
    Bytes bytes(GetFileSize(file, nullptr));
    DWORD got = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Bytes ReadDocument(MemoryEditor_CL& doc)
{
    Bytes bytes(static_cast<size_t>(doc.GetSize()));
    const int64_t got = doc.Read(bytes.data(), 0, doc.GetSize());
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
    value.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
    time.dwLowDateTime = value.LowPart;
    time.dwHighDateTime = value.HighPart;
    const BOOL ok = SetFileTime(file, creation ? &time : nullptr, nullptr, creation ? nullptr : &time);
    CloseHandle(file);
    ASSERT_TRUE(ok) << "error " << GetLastError();
}

HRESULT OpenOverFile(MemoryEditor_CL& doc, const TempFolder& folder, const Bytes& bytes, bool direct)
{
    WriteFileBytes(folder.Path(L"main.bin"), bytes);
    if (direct)
        return doc.Open(folder.Path(L"main.bin"), std::wstring(), true);
    WriteFileBytes(folder.Path(L"work.tmp"), bytes);
    return doc.Open(folder.Path(L"main.bin"), folder.Path(L"work.tmp"), false);
}
