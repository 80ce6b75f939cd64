/*
 * Turns a dropped archive into a checked theme folder. The caller tests the extension, has a fresh
 * folder made and unpacks into it. That folder is the caller's to remove after every result, as a
 * failed unpacking does not clean it up.
 */
#include "installer/install/ThemeArchive.h"

#include <windows.h>

#include "installer/zip/Zip.h"
#include "library/log/LogFile.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"

namespace
{
const int UNPACK_FOLDER_TRIES = 1000;
}

bool HasZipExtension(const std::wstring& path)
{
    size_t dot = path.rfind(L'.');
    // "a.b.ZIP" is compared as ".ZIP" and matches; the npos test comes first because substr would
    // throw on it.
    return dot != std::wstring::npos && EqualsIgnoringCase(path.substr(dot), L".zip");
}

std::wstring MakeUnpackFolder()
{
    std::wstring folder = MakeUnusedTempFileName(L"Quillimond", L"", UNPACK_FOLDER_TRIES);
    if (folder.empty())
    {
        WriteLog(g_LogFile, L"展開用の一時フォルダ名が見つかりません");
        return std::wstring();
    }
    // Creation fails if the name has been taken meanwhile, so a returned folder is always a new
    // one.
    if (!CreateDirectoryW(folder.c_str(), nullptr))
    {
        WriteLog(g_LogFile, L"CreateDirectory失敗 err = %d \"%ls\"", static_cast<int>(GetLastError()), folder.c_str());
        return std::wstring();
    }
    return folder;
}

ThemeUnpack_EN UnpackThemeArchive(const std::wstring& archive, const std::wstring& folder)
{
    {
        Zip_CL zip(archive);
        HRESULT read = zip.ReadDirectory();
        if (read != S_OK)
        {
            WriteLog(g_LogFile, L"Zip_CL::ReadDirectory失敗 hr = 0x%08x \"%ls\"", static_cast<unsigned>(read),
                     archive.c_str());
            return THEME_DAMAGED;
        }
        zip.CreateFolders(folder);
        int extracted = zip.ExtractAll(folder);
        if (extracted != 0)
        {
            WriteLog(g_LogFile, L"Zip_CL::ExtractAll失敗 = %d \"%ls\"", extracted, archive.c_str());
            return THEME_DAMAGED;
        }
    }
    // An archive holding only x\theme.json and x\license.html unpacks without error but counts as
    // THEME_FILES_MISSING.
    return HasThemeFiles(folder) ? THEME_UNPACKED : THEME_FILES_MISSING;
}

bool HasThemeFiles(const std::wstring& folder)
{
    return IsRegularFile(folder + L"\\license.html") && IsRegularFile(folder + L"\\theme.json");
}
