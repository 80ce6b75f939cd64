#pragma once
// The page "テーマ設定(音声)": voices on or off, the switch of each voice group, the volume,
// and a test play on the page's own sound player. Writes nothing while a theme change waits
// for the next start ([THEME] "change" = 1).
#include <windows.h>

#include <string>
#include <vector>

#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"
#include "library/sound/DShowAudio.h"

class ListView_CL;
class ThemeHelper_CL;

class PropThemeSetting2_CL : public PropPageBase_CL
{
public:
    // The engine is the main window's; null behaves as a theme without voices.
    explicit PropThemeSetting2_CL(ThemeHelper_CL* theme);
    // Closes the page's own player.
    ~PropThemeSetting2_CL() override;

    // The sound file the test button last played ("" before, or when the theme has none).
    const std::wstring& TestVoicePath() const { return m_testVoicePath; }
    const std::vector<int>& Switches() const { return m_switches; }

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A group's check box.
    void OnNotify(const NMHDR* header) override;
    // The volume track bar.
    void OnScroll(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;

private:
    void PlayTest();
    void StopTest();
    int Volume() const;
    bool VoicesOn() const;
    int RowChecked(int row) const;

    ControlFactory_CL m_factory;
    ControlBase_CL* m_voicesCheck = nullptr;
    ListView_CL* m_groupList = nullptr;
    ControlBase_CL* m_volumeLabel = nullptr;
    ControlBase_CL* m_trackBar = nullptr;
    ControlBase_CL* m_testButton = nullptr;
    ControlBase_CL* m_stopButton = nullptr;
    std::vector<int> m_switches;
    ThemeHelper_CL* m_theme;
    DShowAudio_CL m_player;
    std::wstring m_testVoicePath;
    int m_busy = 0;
};
