#pragma once
// Throwaway folders and files for the grep tool's tests, and the plain reference search
// that scan results are compared with.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace greptest
{
// A fresh folder below the temporary folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        for (unsigned n = GetTickCount() ^ GetCurrentProcessId();; ++n)
        {
            std::wstring path = std::wstring(base) + L"greptest" + std::to_wstring(n);
            if (CreateDirectoryW(path.c_str(), nullptr))
            {
                m_path = path;
                break;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    ~TempFolder()
    {
        if (!m_path.empty())
            RemoveTree(m_path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    std::wstring operator/(const std::wstring& relative) const { return m_path + L"\\" + relative; }

    static void RemoveTree(const std::wstring& folder)
    {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
            {
                std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                std::wstring path = folder + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                {
                    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

private:
    std::wstring m_path;
};

inline bool WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

inline bool MakeFolder(const std::wstring& path)
{
    return CreateDirectoryW(path.c_str(), nullptr) != 0;
}

// Every start position of pattern in data, overlapping ones included, tested one by one.
inline std::vector<int64_t> ReferenceHits(const std::vector<uint8_t>& data, const std::vector<uint8_t>& pattern)
{
    std::vector<int64_t> hits;
    if (pattern.empty() || data.size() < pattern.size())
        return hits;
    for (size_t i = 0; i + pattern.size() <= data.size(); ++i)
    {
        size_t k = 0;
        while (k < pattern.size() && data[i + k] == pattern[k])
            ++k;
        if (k == pattern.size())
            hits.push_back(static_cast<int64_t>(i));
    }
    return hits;
}

// Bytes drawn from a small alphabet, so that patterns match often and overlap.
inline std::vector<uint8_t> SmallAlphabetBytes(size_t size, unsigned seed, uint8_t letters = 3)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (auto& b : bytes)
    {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(0x41 + (state >> 24) % letters);
    }
    return bytes;
}
}
