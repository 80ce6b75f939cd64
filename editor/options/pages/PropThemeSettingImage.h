#pragma once
// The page "テーマ設定(画像)": where the theme picture is drawn, which picture, and its
// transparency. Every change is tried at once on the running engine and the dump view is
// redrawn; the stored values come back after the sheet (ApplyThemeImageSettings) unless the
// page wrote them.
#include <windows.h>

#include <string>

#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"

class ComboBox_CL;
class ThemeHelper_CL;

class PropThemeSettingImage_CL : public PropPageBase_CL
{
public:
    // The engine is the main window's (null: no theme); dumpView is the window redrawn
    // after each preview (it gets WM_SIZE with its own size, as after a resize).
    PropThemeSettingImage_CL(ThemeHelper_CL* theme, HWND dumpView);
    ~PropThemeSettingImage_CL() override = default;

    // "" for the first entry (the picture chosen at start), else the chosen image's name.
    std::wstring GetSelectedImageName() const;

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The transparency track bar.
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    void PreviewTransparency();
    void RedrawView() const;
    int Position() const;
    int Percent() const;
    bool UseTransparency() const;

    ControlFactory_CL m_factory;
    ComboBox_CL* m_positionCombo = nullptr;
    ComboBox_CL* m_imageCombo = nullptr;
    ControlBase_CL* m_transparencyCheck = nullptr;
    ControlBase_CL* m_transparencyLabel = nullptr;
    ControlBase_CL* m_trackBar = nullptr;
    ThemeHelper_CL* m_theme;
    HWND m_dumpView;
};
