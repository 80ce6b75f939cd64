#include "installer/install/ThemeInstall.h"

#include "editor/options/theme/ThemeHelper.h"
#include "editor/options/theme/ThemeRules.h"
#include "installer/install/FolderTree.h"
#include "installer/install/ThemeTarget.h"
#include "library/log/LogFile.h"
#include "library/system/FindHandle.h"
#include "library/text/PathHelpers.h"

namespace
{
// Names tried for the installed theme while it stands aside.
constexpr int ASIDE_NAME_TRIES = 1000;

// Deletes a folder a replaced theme was left aside in; false, after logging, when it could
// not be deleted whole (a file of it is still held open).
bool DeleteAsideFolder(const std::wstring& aside)
{
    const HRESULT deleted = DeleteFolderTree(aside);
    if (deleted == S_OK)
        return true;
    WriteLog(g_LogFile, L"DeleteFolderTree失敗 hr = 0x%08x \"%ls\"", static_cast<unsigned>(deleted), aside.c_str());
    return false;
}

// The installed theme of the same name stays whole until the new one is in place: it is
// renamed aside inside the themes folder (the same volume, so the rename cannot half
// happen), the new one goes in, and only then is the old one deleted. Any failure before
// that puts the old one back; one that could not be deleted whole is not touched at all.
HRESULT ReplaceThemeFolder(const std::wstring& unpackedFolder, const std::wstring& themesFolder,
                           const std::wstring& target)
{
    const HRESULT deletable = CanDeleteFolderTree(target);
    if (deletable != S_OK)
    {
        WriteLog(g_LogFile, L"インストール済みのテーマを削除できません hr = 0x%08x \"%ls\"", static_cast<unsigned>(deletable),
                 target.c_str());
        return deletable;
    }
    const std::wstring aside = MakeUnusedTempFileName(THEME_ASIDE_PREFIX, themesFolder, ASIDE_NAME_TRIES);
    if (aside.empty() || !MoveFileW(target.c_str(), aside.c_str()))
    {
        const DWORD error = aside.empty() ? ERROR_FILE_EXISTS : GetLastError();
        WriteLog(g_LogFile, L"MoveFile失敗 err = %d \"%ls\"", static_cast<int>(error), target.c_str());
        return HRESULT_FROM_WIN32(error);
    }
    const HRESULT placed = MoveOrCopyFolder(unpackedFolder, target);
    if (placed != S_OK)
    {
        if (!MoveFileW(aside.c_str(), target.c_str()))
            WriteLog(g_LogFile, L"元のテーマを戻せません err = %d \"%ls\"", static_cast<int>(GetLastError()), aside.c_str());
        return placed;
    }
    // The new theme is in: an old one that still will not go (a file another program holds)
    // is reported, not undone, and stays aside until a later sweep can remove it.
    return DeleteAsideFolder(aside) ? S_OK : S_FALSE;
}
}

void RemoveAsideThemeFolders(const std::wstring& themesFolder)
{
    WIN32_FIND_DATAW found;
    FindHandle_CL find(FindFirstFileW((themesFolder + L"\\*.*").c_str(), &found));
    if (find.Get() == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsThemeAsideFolderName(found.cFileName))
            continue;
        // One still held stays for a later sweep.
        DeleteAsideFolder(themesFolder + L"\\" + found.cFileName);
    } while (FindNextFileW(find.Get(), &found));
}

HRESULT InstallThemeFolder(const std::wstring& unpackedFolder, const std::wstring& themesFolder)
{
    std::wstring themeName;
    {
        ThemeHelper_CL reader;
        reader.SetTrace(1);
        if (reader.ReadThemeHeader(unpackedFolder, THEME_APPLICATION_NAME) != S_OK ||
            reader.LoadTheme(unpackedFolder + L"\\theme.json") != S_OK || reader.ThemeList().size() != 1)
        {
            WriteLog(g_LogFile, L"テーマの確認に失敗しました \"%ls\"", unpackedFolder.c_str());
            return E_FAIL;
        }
        themeName = reader.ThemeList()[0].themeName;
    }
    const std::wstring target = ThemeInstallTarget(themesFolder, themeName);
    if (target.empty())
    {
        WriteLog(g_LogFile, L"themeNameがフォルダ名として使えません \"%ls\"", themeName.c_str());
        return E_INVALIDARG;
    }
    // The editor makes the themes folder at its first start; the installer may come first.
    if (!CreateDirectoryW(themesFolder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    {
        DWORD error = GetLastError();
        WriteLog(g_LogFile, L"CreateDirectory失敗 err = %d \"%ls\"", static_cast<int>(error), themesFolder.c_str());
        return HRESULT_FROM_WIN32(error);
    }
    // What earlier replaces had to leave aside goes now, where it can.
    RemoveAsideThemeFolders(themesFolder);
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return ReplaceThemeFolder(unpackedFolder, themesFolder, target);
    return MoveOrCopyFolder(unpackedFolder, target);
}
