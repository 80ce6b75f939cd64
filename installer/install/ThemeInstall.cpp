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
const wchar_t PLACE_FAILED_TEXT[] = L"テーマをテーマフォルダへ移動できません。";

// Writes why the install is refused to the log and keeps that same line for the message.
HRESULT Refuse(HRESULT result, const std::wstring& why, std::wstring* reason)
{
    WriteLog(g_LogFile, L"%ls", why.c_str());
    if (reason)
        *reason = why;
    return result;
}

// A refusal for a failing system call: what could not be done, the system's text of the
// failure with its code, and the path it concerns.
HRESULT RefuseFor(HRESULT result, const wchar_t* what, const std::wstring& path, std::wstring* reason)
{
    return Refuse(result, std::wstring(what) + L" " + GetSystemErrorTextWithCode(static_cast<DWORD>(result)) + L" \"" +
                              path + L"\"",
                  reason);
}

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
                           const std::wstring& target, std::wstring* reason)
{
    const HRESULT deletable = CanDeleteFolderTree(target);
    if (deletable != S_OK)
        return RefuseFor(deletable, L"インストール済みのテーマを削除できません。", target, reason);
    const std::wstring aside = MakeUnusedTempFileName(THEME_ASIDE_PREFIX, themesFolder, ASIDE_NAME_TRIES);
    if (aside.empty() || !MoveFileW(target.c_str(), aside.c_str()))
    {
        const DWORD error = aside.empty() ? ERROR_FILE_EXISTS : GetLastError();
        return RefuseFor(HRESULT_FROM_WIN32(error), L"インストール済みのテーマを移動できません。", target, reason);
    }
    const HRESULT placed = MoveOrCopyFolder(unpackedFolder, target);
    if (placed != S_OK)
    {
        RefuseFor(placed, PLACE_FAILED_TEXT, target, reason);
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

HRESULT InstallThemeFolder(const std::wstring& unpackedFolder, const std::wstring& themesFolder, std::wstring* reason)
{
    std::wstring themeName;
    {
        ThemeHelper_CL reader;
        reader.SetTrace(1);
        if (reader.ReadThemeHeader(unpackedFolder, THEME_APPLICATION_NAME) != S_OK ||
            reader.LoadTheme(unpackedFolder + L"\\theme.json") != S_OK || reader.ThemeList().size() != 1)
            return Refuse(E_FAIL, L"テーマの確認に失敗しました。" + reader.Refusal(), reason);
        themeName = reader.ThemeList()[0].themeName;
    }
    const std::wstring target = ThemeInstallTarget(themesFolder, themeName);
    if (target.empty())
        return Refuse(E_INVALIDARG, L"themeNameがフォルダ名として使えません \"" + themeName + L"\"", reason);
    // The editor makes the themes folder at its first start; the installer may come first.
    if (!CreateDirectoryW(themesFolder.c_str(), nullptr))
    {
        const DWORD error = GetLastError();
        // A file of that name is no themes folder either.
        if (!IsExistingFolder(themesFolder))
            return RefuseFor(HRESULT_FROM_WIN32(error), L"テーマフォルダを作成できません。", themesFolder, reason);
    }
    // What earlier replaces had to leave aside goes now, where it can.
    RemoveAsideThemeFolders(themesFolder);
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return ReplaceThemeFolder(unpackedFolder, themesFolder, target, reason);
    const HRESULT placed = MoveOrCopyFolder(unpackedFolder, target);
    if (placed != S_OK)
        return RefuseFor(placed, PLACE_FAILED_TEXT, target, reason);
    return S_OK;
}
