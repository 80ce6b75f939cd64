#pragma once
// Another program writing into the editor's file, and the editor's questions about it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

const wchar_t OUTSIDE_CHANGE_CAPTION[] = L"ユーザー確認";
const wchar_t REOPEN_QUESTION_TEXT[] =
    L"ファイルが他のアプリケーションによって更新されました。編集内容を破棄してオープンしなおしますか？";
const wchar_t OVERWRITE_QUESTION_TEXT[] =
    L"ファイルは他のアプリケーションによって更新されています。他のアプリケーションによる変更を上書きして保存しますか？";

// Another program appends to the file; its write time moves on a second as well, however
// coarse the file system's clock.
inline void AppendAsAnotherProgram(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    FILETIME lastWrite = {};
    GetFileTime(file, nullptr, nullptr, &lastWrite);
    ULARGE_INTEGER time = {{lastWrite.dwLowDateTime, lastWrite.dwHighDateTime}};
    time.QuadPart += 10000000;
    lastWrite = {time.LowPart, time.HighPart};
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &lastWrite));
    CloseHandle(file);
}
