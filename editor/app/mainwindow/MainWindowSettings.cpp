// The settings sheet with its nine pages and the version sheet with the version page alone.
// What the settings sheet changed is brought into effect by ApplySettingsSheet.
#include "editor/app/mainwindow/MainWindow.h"

#include "editor/app/startup/SaveData.h"
#include "editor/options/pages/PropAppSetting.h"
#include "editor/options/pages/PropAppVersion.h"
#include "editor/options/pages/PropDispSetting.h"
#include "editor/options/pages/PropKeySetting.h"
#include "editor/options/pages/PropPrintSetting.h"
#include "editor/options/pages/PropThemeSetting.h"
#include "editor/options/pages/PropThemeSetting2.h"
#include "editor/options/pages/PropThemeSettingImage.h"
#include "editor/options/pages/PropToolbarSetting.h"
#include "editor/options/sheet/PropSheet.h"

INT_PTR MainWindow_CL::RunSettingsSheet(bool* keysApplied, bool* toolbarApplied)
{
    PropAppSetting_CL appPage;
    PropDispSetting_CL displayPage;
    PropPrintSetting_CL printPage;
    PropToolbarSetting_CL toolbarPage(&m_keyModel, &g_SaveData.toolbarCommands,
                                      m_toolbar ? m_toolbar->GetImageList() : nullptr);
    PropKeySetting_CL keyPage(&m_keyModel);
    PropThemeSetting_CL themePage(&m_theme);
    PropThemeSettingImage_CL imagePage(&m_theme, m_dumpView ? m_dumpView->Window() : nullptr);
    PropThemeSetting2_CL voicePage(&m_theme);
    PropAppVersion_CL versionPage;

    HWND owner = m_window;
    PropSheet_CL sheet(&owner);
    sheet.AddPage(&appPage, L"アプリ設定");
    sheet.AddPage(&displayPage, L"表示設定");
    sheet.AddPage(&printPage, L"印刷設定");
    sheet.AddPage(&toolbarPage, L"ツールバー設定");
    sheet.AddPage(&keyPage, L"キー設定");
    sheet.AddPage(&themePage, L"テーマ設定");
    sheet.AddPage(&imagePage, L"テーマ設定(画像)");
    sheet.AddPage(&voicePage, L"テーマ設定(音声)");
    sheet.AddPage(&versionPage, L"バージョン情報");
    const int result = sheet.Run(m_window, L"アプリ設定");
    *keysApplied = keyPage.Applied() != 0;
    *toolbarApplied = toolbarPage.Applied() != 0;
    return result;
}

void MainWindow_CL::OnVersionCommand()
{
    PropAppVersion_CL versionPage;
    HWND owner = m_window;
    PropSheet_CL sheet(&owner);
    sheet.AddPage(&versionPage, L"バージョン情報");
    // Whatever the page wrote is read where it is used: the result changes nothing here.
    sheet.Run(m_window, L"バージョン情報");
    FocusView();
}
