#pragma once
// The page "アプリ設定": the dump's colour style, how many backup generations a save keeps and
// whether the editor starts in overwrite mode. The main window brings them into effect after
// the sheet.
#include <windows.h>

#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"

class ComboBox_CL;

class PropAppSetting_CL : public PropPageBase_CL
{
public:
    PropAppSetting_CL() = default;
    ~PropAppSetting_CL() override = default;

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    ControlFactory_CL m_factory;
    ComboBox_CL* m_colorCombo = nullptr;
    ComboBox_CL* m_backupCombo = nullptr;
    ControlBase_CL* m_overwriteCheck = nullptr;
};
