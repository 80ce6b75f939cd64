#pragma once
// The page "テーマ設定": chooses the theme the editor loads at its next start and shows the
// chosen theme's licence page (in the browser control, which runs no scripts). Applying another
// theme writes [THEME] with the new theme's defaults and "change" = 1; the running theme stays
// as it is.
#include <windows.h>

#include <string>
#include <vector>

#include "editor/options/sheet/PropPageBase.h"
#include "editor/options/theme/ThemeRecords.h"
#include "library/browser/BrowserControl.h"
#include "library/controls/ControlFactory.h"

class ComboBox_CL;
class ThemeHelper_CL;

class PropThemeSetting_CL : public PropPageBase_CL
{
public:
    // The engine is the main window's; null behaves as an engine without themes.
    explicit PropThemeSetting_CL(ThemeHelper_CL* theme);
    ~PropThemeSetting_CL() override = default;

    // The page the preview was last asked to show ("" before the first), and the control
    // that shows it.
    const std::wstring& PreviewPath() const { return m_previewPath; }
    const BrowserControl_CL& Browser() const { return m_browser; }

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    void ShowPreview(int index);

    BrowserControl_CL m_browser;
    ControlFactory_CL m_factory;
    ComboBox_CL* m_combo = nullptr;
    ThemeHelper_CL* m_theme;
    const std::vector<ThemeHeader_ST>* m_themes = nullptr;
    // The choice stored when the page was built, then the one its last apply stored.
    int m_initialSelection = 0;
    std::wstring m_previewPath;
};
