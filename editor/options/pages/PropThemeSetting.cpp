/*
 * Lists the themes in a combo box, previews the chosen one and stores the choice when the sheet
 * applies. Entry 0 stands for no theme, so entry i belongs to m_themes[i - 1]; the preview and
 * OnApply both rely on this shift. OnInitPage marks the stored theme and remembers its entry in
 * m_initialSelection, against which OnApply decides whether there is anything to write.
 */
#include "editor/options/pages/PropThemeSetting.h"

#include <algorithm>

#include "editor/options/pages/PageControls.h"
#include "editor/options/theme/ThemeHelper.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/controls/ComboBox.h"
#include "library/controls/GroupBox.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t* const NO_THEME = L"テーマ無し";
constexpr int LICENCE_GROUP_TOP = 52;
}

// Only a pointer to the engine's list is kept, so the engine must outlive the page. Without an
// engine m_themes stays null and the combo box offers just the entry without a theme.
PropThemeSetting_CL::PropThemeSetting_CL(ThemeHelper_CL* theme) : m_theme(theme)
{
    if (m_theme)
        m_themes = &m_theme->ThemeList();
}

void PropThemeSetting_CL::OnCommand(WPARAM wParam, LPARAM)
{
    if (m_combo && LOWORD(wParam) == m_combo->Id() && HIWORD(wParam) == CBN_SELCHANGE)
    {
        // With nothing selected this passes -1, which ShowPreview ignores.
        ShowPreview(SelectedEntry(m_combo, -1));
        MarkChanged();
    }
}

void PropThemeSetting_CL::OnInitPage(HWND page)
{
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int h = layout.unitHeight;
    const std::wstring current = g_Inifile.GetString(THEME_SECTION, THEME_KEY_NAME, L"");

    m_combo = AddDropDownList(m_factory, page, 32, 20, 8, 0);
    m_combo->AddItem(NO_THEME, 0);
    // Zero also means "not found yet" in the loop: a stored name that matches no theme leaves the
    // entry without a theme selected.
    int selection = 0;
    if (m_themes)
    {
        for (size_t i = 0; i < m_themes->size(); ++i)
        {
            const ThemeHeader_ST& header = (*m_themes)[i];
            // The dots of the version become full-width ones, so "1.2" is shown as "1．2".
            const std::wstring item = header.themeName + L" - ver " + ReplaceAll(header.version, L".", L"．");
            m_combo->AddItem(item.c_str(), 0);
            // Of several names that differ only in case the engine loads the first: that one
            // is marked.
            if (selection == 0 && EqualsIgnoringCase(header.themeName, current))
                selection = static_cast<int>(i + 1);
        }
    }
    SelectEntry(m_combo, selection, m_themes ? static_cast<int>(m_themes->size()) + 1 : 1, 0);
    m_initialSelection = selection;

    // Without a browser control (no ATL, no web-browser control) the page works on without
    // its preview.
    // The page starts below the licence group's caption, which it would hide.
    const int browserY = std::max<int>(4 * h, LICENCE_GROUP_TOP + MeasureScreenText(L"ライセンス情報", Font()).cy);
    if (HWND browser = m_browser.Create(page))
        MoveWindow(browser, 8, browserY, layout.width - 16, layout.height - h - browserY, TRUE);

    m_combo->MoveTo(8, h);
    auto* themeGroup =
        static_cast<GroupBox_CL*>(m_factory.Control(m_factory.AddGroupBox(page, L"テーマ", layout.width, 3 * h, 0, 0, 0)));
    themeGroup->IncludeChild(m_combo);
    themeGroup->Resize(layout.width, themeGroup->RequiredHeight() + 8, TRUE);
    m_factory.AddGroupBox(page, L"ライセンス情報", layout.width, layout.height - LICENCE_GROUP_TOP, 0, 0,
                          LICENCE_GROUP_TOP);
    ShowPreview(selection);
}

void PropThemeSetting_CL::ShowPreview(int index)
{
    // An index that fits no entry leaves both the path and the page shown as they were.
    if (index < 0)
        return;
    if (index == 0)
        m_previewPath = GetModuleFolder() + L"\\theme_blank.html";
    else if (m_themes && static_cast<size_t>(index) <= m_themes->size())
        m_previewPath = (*m_themes)[static_cast<size_t>(index - 1)].folder + L"\\license.html";
    else
        return;
    m_browser.Navigate(m_previewPath);
}

void PropThemeSetting_CL::OnApply()
{
    const int index = SelectedEntry(m_combo, -1);
    // Leaving here for an unchanged choice matters, because the writes below would reset the
    // theme's volume, transparency and position settings to defaults.
    if (index < 0 || index == m_initialSelection)
        return;
    std::wstring name;
    // These values stand when no theme is chosen: an empty name and the default volume.
    int volume = ThemeHelper_CL::DEFAULT_VOICE_VOLUME;
    if (index > 0 && m_themes && static_cast<size_t>(index) <= m_themes->size())
    {
        name = (*m_themes)[static_cast<size_t>(index - 1)].themeName;
        volume = (*m_themes)[static_cast<size_t>(index - 1)].voiceVolume;
    }
    // What is stored now is what a later apply of this sheet compares with: choosing the
    // first theme again must be written, the same choice again must not.
    m_initialSelection = index;
    // The settings are replaced as a set; one left out would carry the former theme's value over
    // to the new one.
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, name.c_str());
    g_Inifile.WriteInt(1, THEME_SECTION, THEME_KEY_CHANGE);
    g_Inifile.WriteInt(volume, THEME_SECTION, THEME_KEY_VOLUME);
    g_Inifile.WriteInt(1, THEME_SECTION, THEME_KEY_ENABLE_AUDIO);
    g_Inifile.WriteInt(ThemeHelper_CL::NO_ALIGNMENT_OVERRIDE, THEME_SECTION, THEME_KEY_DISP_POSITION);
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, L"");
    g_Inifile.WriteInt(0, THEME_SECTION, THEME_KEY_USE_USER_TRANSPARENCY);
    g_Inifile.WriteInt(THEME_DEFAULT_USER_TRANSPARENCY, THEME_SECTION, THEME_KEY_USER_TRANSPARENCY);
    g_Inifile.DeleteKey(THEME_GROUP_VOICE_SECTION, nullptr);
    if (m_theme)
    {
        for (VoiceGroup_ST& group : m_theme->VoiceGroups())
            group.enable = 1;
    }
    // Shown last, once everything is stored, and only when the choice really changed.
    ShowMessageBox(m_dialog, L"変更したテーマは、次回起動時に適用されます。", L"お知らせ", MB_OK | MB_ICONINFORMATION);
}
