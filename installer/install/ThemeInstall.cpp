#include "installer/install/ThemeInstall.h"

#include "editor/options/theme/ThemeHelper.h"
#include "installer/install/FolderTree.h"
#include "installer/install/ThemeTarget.h"
#include "library/log/LogFile.h"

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
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        HRESULT deleted = DeleteFolderTree(target);
        if (deleted != S_OK)
        {
            WriteLog(g_LogFile, L"DeleteFolderTree失敗 hr = 0x%08x \"%ls\"", static_cast<unsigned>(deleted),
                     target.c_str());
            return deleted;
        }
    }
    return MoveOrCopyFolder(unpackedFolder, target);
}
