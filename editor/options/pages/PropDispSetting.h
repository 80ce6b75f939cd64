#pragma once
// The page "表示設定": the dump's font (chosen in the system's font dialog), the drawing engine
// and how hexadecimal digits are drawn. The page works on its own copy of the font until the
// sheet applies; the main window then rebuilds the dump's fonts and, when the engine or the
// drawing method changed, its drawing back end.
#include <windows.h>

#include <string>

#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"

class ComboBox_CL;

class PropDispSetting_CL : public PropPageBase_CL
{
public:
    PropDispSetting_CL() = default;
    ~PropDispSetting_CL() override = default;

    // "\"family\", Point 11pt, Weight 400" and ", italic" for an italic font.
    static std::wstring FontDescription(const std::wstring& family, int size, int weight, int italic);

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    void UpdateFontText();
    void OnFontButton();

    ControlFactory_CL m_factory;
    ControlBase_CL* m_fontText = nullptr;
    ControlBase_CL* m_fontButton = nullptr;
    ComboBox_CL* m_engineCombo = nullptr;
    ControlBase_CL* m_textRadio = nullptr;
    ControlBase_CL* m_chipRadio = nullptr;
    std::wstring m_fontFamily;
    int m_fontSize = 0;
    int m_fontWeight = 0;
    int m_fontItalic = 0;
};
