#pragma once
// A fresh empty folder inside the Wine prefix's temporary folder for one test, removed
// with everything in it when the test ends, and raw file reads for checking bytes.
#include <string>

class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Absolute path without a trailing backslash.
    const std::wstring& Path() const { return m_path; }
    // Absolute path of name inside the folder.
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

// The file's bytes exactly as stored; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Creates or replaces the file with exactly these bytes; false on failure.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
