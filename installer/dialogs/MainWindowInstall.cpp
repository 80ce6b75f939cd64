// The road of a dropped theme archive.
#include "installer/dialogs/MainWindow.h"

#include "installer/install/FolderTree.h"
#include "installer/install/ThemeArchive.h"
#include "installer/install/ThemeInfoDialog.h"
#include "library/log/LogFile.h"
#include "library/windows/UserMessage.h"

namespace installer
{
void MainWindow_CL::InstallFromZip(const std::wstring& path)
{
    // A path without the .zip ending is dropped without a message, before any temporary folder is
    // made.
    if (!HasZipExtension(path))
        return;
    const std::wstring folder = MakeUnpackFolder();
    if (folder.empty())
        return;
    switch (UnpackThemeArchive(path, folder))
    {
    case THEME_UNPACKED:
    {
        // The dialog reads the licence and the theme from this folder, so it must exist until
        // DoModal returns.
        ThemeInfoDialog_CL install(folder, THEME_DIALOG_INSTALL);
        install.DoModal(0, 0, m_dialog);
        break;
    }
    case THEME_FILES_MISSING:
        ShowMessageBox(m_dialog, L"不正なテーマファイルです。", L"お知らせ", MB_ICONHAND);
        break;
    case THEME_DAMAGED:
        ShowMessageBox(m_dialog, L"テーマファイルが壊れています。", L"お知らせ", MB_ICONHAND);
        break;
    }
    // Moved into the themes folder by an install, or still here to be removed.
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        // A cancelled or failed install, an archive that was turned down and a theme placed by
        // copying all leave the folder here.
        HRESULT removed = DeleteFolderTree(folder);
        if (removed != S_OK)
            WriteLog(g_LogFile, L"DeleteFolderTree失敗 hr = 0x%08x \"%ls\"", static_cast<unsigned>(removed),
                     folder.c_str());
    }
    // DoModal's result is not looked at, so the list is rebuilt after every outcome.
    RefreshThemeList();
}
}
