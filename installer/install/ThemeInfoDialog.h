#pragma once
// The dialog that shows a theme's licence page with one button: install the unpacked theme,
// or uninstall an installed one. Both first make sure that no editor and no grep tool runs,
// offering to close them.
#include <windows.h>

#include <string>
#include <vector>

#include "editor/options/theme/ThemeHelper.h"
#include "library/browser/BrowserControl.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

enum ThemeDialogMode_EN
{
    THEME_DIALOG_INSTALL = 0,
    THEME_DIALOG_UNINSTALL = 1,
};

class ThemeInfoDialog_CL : public SubClassDialogBase_CL
{
public:
    // How long closed programs are given to end before they are looked for again.
    static constexpr DWORD CLOSE_WAIT_MS = 5000;

    // themeFolder: the unpacked folder when installing, the installed theme's folder when
    // uninstalling. The ATL libraries are the system's unless a test gives others.
    ThemeInfoDialog_CL(const std::wstring& themeFolder, int mode,
                       const std::vector<AtlLibrary_ST>& atlLibraries = ATL_LIBRARIES);
    ~ThemeInfoDialog_CL() override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnInitDialog();
    virtual void Layout();
    // Shows the log after a failed install, so that the user sees why (the shell's default
    // program for it).
    virtual void OpenLog(const std::wstring& path);

    // The install procedure with its messages; true when the theme was installed.
    bool InstallTheme();
    // The uninstall procedure with its messages; true when the theme's folder was deleted.
    bool UninstallTheme();
    // Looks for running editors and grep tools and, while there are any, asks to close them
    // (OK posts them WM_CLOSE and waits). False when the user cancelled: cancelledText has
    // been shown.
    bool CloseRunningPrograms(const wchar_t* cancelledText);
    // EnumWindows callback: counts the suite's programs' windows (posting WM_CLOSE to them
    // in close mode). lParam: the dialog.
    static BOOL CALLBACK EnumRunningProc(HWND window, LPARAM lParam);

    // For the dialog and tests.
    ControlBase_CL* ActionButton() const { return m_actionButton; }
    ControlBase_CL* InfoGroup() const { return m_groupBox; }
    // Shown in the browser's place when the browser control cannot be created.
    ControlBase_CL* LicenceNote() const { return m_licenceNote; }
    const BrowserControl_CL& Browser() const { return m_browser; }
    const ThemeHelper_CL& InstalledThemes() const { return m_installedThemes; }
    const std::wstring& ThemeFolder() const { return m_themeFolder; }
    int Mode() const { return m_mode; }

private:
    int CountRunningPrograms(bool close);
    std::wstring ThemesFolder() const;

    ControlFactory_CL m_factory;
    ControlBase_CL* m_actionButton;
    ControlBase_CL* m_groupBox;
    ThemeHelper_CL m_installedThemes;
    BrowserControl_CL m_browser;
    int m_mode;
    std::wstring m_themeFolder;
    int m_closeMode;
    int m_runningCount;
    ControlBase_CL* m_licenceNote;
};
