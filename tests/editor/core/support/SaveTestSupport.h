#pragma once
// Helpers of the open, save and worker tests: documents opened the two ways the editor opens
// them, files listed by pattern, random contents and sparse files.
#include <windows.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/editor/core/support/ExecutorTestModel.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

// Names (not paths) of the files in folder that match the pattern, e.g. L"Cor*.tmp".
inline std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Equal byte strings; on a difference names the sizes and the first differing offset
// instead of printing megabytes.
inline testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at offset " << at;
}

inline bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A file of size bytes that holds no data blocks (reads as zeros).
inline bool MakeSparseFile(const std::wstring& path, int64_t size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = size;
    const bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok;
}

// Opens path in view's executor: through a work copy made here (normal mode), or directly.
inline HRESULT OpenDocument(ExecutorTestModel& view, const ScratchFolder& folder, const std::wstring& path,
                            bool direct)
{
    std::wstring workCopy;
    if (!direct)
    {
        workCopy = folder.File(L"work-copy.tmp");
        if (!CopyFileW(path.c_str(), workCopy.c_str(), FALSE))
            return HRESULT_FROM_WIN32(GetLastError());
    }
    return view.action->Open(path, workCopy, direct);
}

// A view with a window of its own (the owner of its messages and progress dialogs) over a
// scratch folder, for the tests that run the worker behind its dialog.
class ViewWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        view.window = parent.Window();
        view.m_DialogOwner = parent.Window();
    }

    TestParentWindow parent;
    ScratchFolder folder;
    ExecutorTestModel view;
};
