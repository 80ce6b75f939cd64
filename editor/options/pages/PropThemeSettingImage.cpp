/*
 * Offers the theme's pictures, their position and their transparency, and tries edits out in the
 * dump view. OnInitPage fills the controls from the ini file. After that a handler passes the edit
 * to the theme first and calls RedrawView second, since the redraw can only show what the theme
 * already holds. OnApply writes the ini values and gives the theme the same settings. Both combo
 * boxes keep a special entry at 0, which shifts their numbers by one against the stored position
 * and the order of the theme's images.
 */
#include "editor/options/pages/PropThemeSettingImage.h"

#include <commctrl.h>

#include <string>

#include "editor/options/pages/PageControls.h"
#include "editor/options/theme/ThemeHelper.h"
#include "editor/options/theme/ThemeRules.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/controls/ComboBox.h"
#include "library/controls/GroupBox.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"

namespace
{
// The order is part of the stored format: entry n stands for the value n - 1, so the centre, entry
// 5, is stored as 4 and entry 0 as -1. Inserting or moving an entry would change what saved
// settings mean.
const wchar_t* const POSITIONS[] = {
    L"テーマで指定された位置に表示する", L"左/上に固定する", L"中/上に固定する", L"右/上に固定する",
    L"左/中に固定する",                   L"中心に固定する",   L"右/中に固定する", L"左/下に固定する",
    L"中/下に固定する",                   L"右/下に固定する",
};
constexpr int POSITION_ENTRIES = 10;
// From the first label to the track bar.
constexpr int STACKED_CONTROLS = 10;
constexpr DWORD TRACK_BAR_STYLE = 0x56010030;
const wchar_t* const SPACER = L"\x3000";

std::wstring PercentLabel(int percent)
{
    return L"透過度(" + std::to_wstring(percent) + L")";
}

}

PropThemeSettingImage_CL::PropThemeSettingImage_CL(ThemeHelper_CL* theme, HWND dumpView)
    : m_theme(theme), m_dumpView(dumpView)
{
}

void PropThemeSettingImage_CL::OnInitPage(HWND page)
{
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int w = layout.unitWidth;
    const int h = layout.unitHeight;

    const int first = m_factory.AddStatic(page, L"テーマ画像の表示位置", w / 2, 0);
    m_positionCombo = AddDropDownList(m_factory, page, 32, 20, w, 0);
    for (const wchar_t* position : POSITIONS)
        m_positionCombo->AddItem(position, 0);
    m_factory.AddStatic(page, SPACER, w / 2, 0);
    m_factory.AddStatic(page, L"表示するイメージ", w / 2, 0);
    m_imageCombo = AddDropDownList(m_factory, page, 32, 20, w, 0);
    m_imageCombo->AddItem(L"起動時にランダムに決定する", 0);
    m_factory.AddStatic(page, SPACER, w / 2, 0);
    m_transparencyCheck = m_factory.Control(m_factory.AddCheckBox(page, L"画像の透過度を指定する", w / 2, 0, false));
    m_factory.AddStatic(page, SPACER, w / 2, 0);
    m_transparencyLabel = m_factory.Control(m_factory.AddStatic(page, PercentLabel(100).c_str(), 8, 0));
    m_trackBar = m_factory.Control(m_factory.AddTrackBar(page, layout.width - w, h, TRACK_BAR_STYLE, 8, 96));
    SendMessageW(m_trackBar->Window(), TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendMessageW(m_trackBar->Window(), TBM_SETPAGESIZE, 0, 1);

    auto* group = static_cast<GroupBox_CL*>(
        m_factory.Control(m_factory.AddGroupBox(page, L"テーマ画像", layout.width, 3 * h, 0, 0, 0)));
    // The controls were added one after another, so their indexes run on from first, and -1 ends
    // the list. A control added among them must raise STACKED_CONTROLS, or the track bar drops out
    // of the stack.
    int stack[STACKED_CONTROLS + 1];
    for (int i = 0; i < STACKED_CONTROLS; ++i)
        stack[i] = first + i;
    stack[STACKED_CONTROLS] = -1;
    m_factory.StackVertically(stack, -1, h);
    group->IncludeChild(m_trackBar);
    group->Resize(layout.width, group->RequiredHeight() + h, TRUE);

    // Stored values that no entry stands for select the first entry; a transparency outside
    // the track bar's range is the default.
    const int position =
        g_Inifile.GetInt(THEME_SECTION, THEME_KEY_DISP_POSITION, ThemeHelper_CL::NO_ALIGNMENT_OVERRIDE) + 1;
    SelectEntry(m_positionCombo, position, POSITION_ENTRIES, 0);

    const std::wstring stored = g_Inifile.GetString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, L"");
    int image = 0;
    if (m_theme)
    {
        int entry = 0;
        // The box shows file names, but the setting holds the name under which the theme keeps the
        // image, so that name is compared with the stored text, ignoring case. Entries count from
        // 1 in the order of Images(), which GetSelectedImageName walks again.
        for (const auto& named : m_theme->Images())
        {
            ++entry;
            m_imageCombo->AddItem(GetFileNameOfPath(named.second->path).c_str(), 0);
            if (!stored.empty() && EqualsIgnoringCase(ThemeImageNameText(named.first), stored))
                image = entry;
        }
    }
    // image is 0 or the number of an entry just added, so image + 1 is a large enough entry count
    // for it.
    SelectEntry(m_imageCombo, image, image + 1, 0);

    int percent = g_Inifile.GetInt(THEME_SECTION, THEME_KEY_USER_TRANSPARENCY, THEME_DEFAULT_USER_TRANSPARENCY);
    if (percent < 0 || percent > 100)
        percent = THEME_DEFAULT_USER_TRANSPARENCY;
    SendMessageW(m_trackBar->Window(), TBM_SETPOS, TRUE, percent);
    m_transparencyLabel->SetText(PercentLabel(percent).c_str());
    const bool use = g_Inifile.GetInt(THEME_SECTION, THEME_KEY_USE_USER_TRANSPARENCY, 0) != 0;
    SetChecked(m_transparencyCheck, use);
}

void PropThemeSettingImage_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (m_transparencyCheck && id == m_transparencyCheck->Id())
    {
        PreviewTransparency();
        MarkChanged();
    }
    else if (m_positionCombo && id == m_positionCombo->Id() && code == CBN_SELCHANGE)
    {
        if (m_theme)
            m_theme->SetAlignmentOverride(Position());
        RedrawView();
        MarkChanged();
    }
    else if (m_imageCombo && id == m_imageCombo->Id() && code == CBN_SELCHANGE)
    {
        // The start-up entry changes nothing until the page is applied.
        const std::wstring name = GetSelectedImageName();
        if (m_theme && !name.empty())
            m_theme->SetOverrideImageName(name);
        RedrawView();
        MarkChanged();
    }
}

void PropThemeSettingImage_CL::OnScroll(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_HSCROLL || !m_trackBar || reinterpret_cast<HWND>(lParam) != m_trackBar->Window())
        return;
    m_transparencyLabel->SetText(PercentLabel(Percent()).c_str());
    PreviewTransparency();
    MarkChanged();
}

// Passes the percentage as a fraction, 40 as 0.4, together with a flag that tells whether it
// applies. Both the check box and the track bar come here, as each changes one half of that pair.
void PropThemeSettingImage_CL::PreviewTransparency()
{
    if (m_theme)
        m_theme->SetAlphaOverride(Percent() / 100.0f, UseTransparency() ? 1 : 0);
    RedrawView();
}

// Sends the view its present client size, so that it does its resize work although its size is the
// same. A client rectangle starts at 0, 0, which makes right and bottom the width and height. The
// page does not own the window, so the handle is tested before each use.
void PropThemeSettingImage_CL::RedrawView() const
{
    if (!m_dumpView || !IsWindow(m_dumpView))
        return;
    RECT client = {};
    GetClientRect(m_dumpView, &client);
    SendMessageW(m_dumpView, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void PropThemeSettingImage_CL::OnApply()
{
    // The start-up entry gives an empty name. It is stored and passed to the theme here, whereas
    // the preview in OnCommand skips it.
    const std::wstring name = GetSelectedImageName();
    g_Inifile.WriteInt(Position(), THEME_SECTION, THEME_KEY_DISP_POSITION);
    g_Inifile.WriteString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, name.c_str());
    g_Inifile.WriteInt(UseTransparency() ? 1 : 0, THEME_SECTION, THEME_KEY_USE_USER_TRANSPARENCY);
    g_Inifile.WriteInt(Percent(), THEME_SECTION, THEME_KEY_USER_TRANSPARENCY);
    if (!m_theme)
        return;
    m_theme->SetAlignmentOverride(Position());
    m_theme->SetOverrideImageName(name);
    m_theme->SetAlphaOverride(Percent() / 100.0f, UseTransparency() ? 1 : 0);
}

// Counts through Images() up to the selected entry, so entry 2 gives the second image. This holds
// only while the theme keeps the images and the order the box was filled from. No selection, entry
// 0 and a null theme all give an empty string.
std::wstring PropThemeSettingImage_CL::GetSelectedImageName() const
{
    const int selection = SelectedEntry(m_imageCombo, -1);
    if (selection < 1 || !m_theme)
        return std::wstring();
    int entry = 0;
    for (const auto& named : m_theme->Images())
    {
        if (++entry == selection)
            return ThemeImageNameText(named.first);
    }
    return std::wstring();
}

// Takes back the shift made in OnInitPage; a box without a selection counts as no override.
int PropThemeSettingImage_CL::Position() const
{
    const int selection = SelectedEntry(m_positionCombo, -1);
    return selection < 0 ? ThemeHelper_CL::NO_ALIGNMENT_OVERRIDE : selection - 1;
}

int PropThemeSettingImage_CL::Percent() const
{
    return m_trackBar ? static_cast<int>(SendMessageW(m_trackBar->Window(), TBM_GETPOS, 0, 0)) : 0;
}

bool PropThemeSettingImage_CL::UseTransparency() const
{
    return IsChecked(m_transparencyCheck);
}
