#pragma once
// The page "バージョン情報": the editor's version and icon, the switch that turns the update
// notice off ([VERSION] "notify"), the way to the support site and the licence note of the
// libraries the program contains. The version command shows it alone.
#include <windows.h>

#include <string>

#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"

// The version as the page shows it: "Version : " and the version with full-width points.
std::wstring VersionPageText();

class PropAppVersion_CL : public PropPageBase_CL
{
public:
    PropAppVersion_CL() = default;
    ~PropAppVersion_CL() override = default;

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    ControlFactory_CL m_factory;
    ControlBase_CL* m_notifyCheck = nullptr;
    ControlBase_CL* m_iconButton = nullptr;
    ControlBase_CL* m_supportButton = nullptr;
    ControlBase_CL* m_licenceText = nullptr;
    int m_iconId = 101;
};
