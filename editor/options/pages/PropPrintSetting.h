#pragma once
// The page "印刷設定": the most pages one print command may print ([PRINT] "max_print_count").
#include <windows.h>

#include "editor/options/print/PrintPageLimit.h"
#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"
#include "library/controls/Spin.h"

constexpr int PRINT_SPIN_LOW = 10;
constexpr int PRINT_SPIN_HIGH = 100;

class PropPrintSetting_CL : public PropPageBase_CL
{
public:
    PropPrintSetting_CL() = default;
    ~PropPrintSetting_CL() override = default;

    // The number the edit holds: its digits, or the up-down's position when it holds none.
    int TypedCount() const;

protected:
    void OnInitPage(HWND page) override;
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:

    ControlFactory_CL m_factory;
    Spin_CL m_spin;
    ControlBase_CL* m_edit = nullptr;
};
