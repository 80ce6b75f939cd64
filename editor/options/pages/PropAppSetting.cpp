/*
 * Builds a page of three groups from g_SaveData and, on apply, stores the choices in g_SaveData
 * and in the settings file. Combo entries are added in value order, so an entry's index is the
 * stored number itself. Until OnApply runs, a user's change only marks the page as changed.
 */
#include "editor/options/pages/PropAppSetting.h"

#include <string>

#include "editor/app/settings/EditorSettings.h"
#include "editor/app/startup/SaveData.h"
#include "editor/options/pages/PageControls.h"
#include "library/settings/Inifile.h"

namespace
{
const wchar_t* const COLOR_STYLES[] = {L"ライトグレー", L"ホワイト", L"ブルー"};
// Must equal the number of names in COLOR_STYLES, since SelectEntry checks the stored style
// against it.
constexpr int COLOR_STYLE_COUNT = 3;
// One more than the highest generation, because entry 0 means that no backup is made.
constexpr int BACKUP_ENTRIES = BACKUP_GENERATION_MAX + 1;

// "第1世代(bak)まで作成する" ... "第5世代(bak5)まで作成する", as the backup files are named.
std::wstring BackupEntry(int generation)
{
    // The first generation carries no digit: 1 gives "bak", 3 gives "bak3".
    const std::wstring suffix = generation >= 2 ? std::to_wstring(generation) : std::wstring();
    return L"第" + std::to_wstring(generation) + L"世代(bak" + suffix + L")まで作成する";
}
}

void PropAppSetting_CL::OnInitPage(HWND page)
{
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int h = layout.unitHeight;
    // The distance from one group's top to the next. With a unit of 20 the groups are 60 high and
    // start at 0, 70 and 140.
    const int g = 3 * h + h / 2;

    m_colorCombo = AddDropDownList(m_factory, page, 20, 20, 8, h);
    for (const wchar_t* style : COLOR_STYLES)
        m_colorCombo->AddItem(style, 0);
    m_backupCombo = AddDropDownList(m_factory, page, 20, 10, 8, g + h);
    m_backupCombo->AddItem(L"バックアップファイルを作成しない", 0);
    for (int generation = 1; generation <= BACKUP_GENERATION_MAX; ++generation)
        m_backupCombo->AddItem(BackupEntry(generation).c_str(), 0);
    m_overwriteCheck = m_factory.Control(m_factory.AddCheckBox(page, L"起動時の入力モードを上書きモードにする", 8,
                                                               h + 2 * g, g_SaveData.inputModeOverwrite != 0));
    m_factory.AddGroupBox(page, L"カラースタイル", layout.width, 3 * h, 0, 0, 0);
    m_factory.AddGroupBox(page, L"バックアップファイルの世代数", layout.width, 3 * h, 0, 0, g);
    m_factory.AddGroupBox(page, L"編集", layout.width, 3 * h, 0, 0, 2 * g);

    // A value no entry stands for (a damaged file) shows the default.
    SelectEntry(m_colorCombo, g_SaveData.colorStyle, COLOR_STYLE_COUNT, DEFAULT_COLOR_STYLE);
    SelectEntry(m_backupCombo, g_SaveData.backupGenerations, BACKUP_ENTRIES, DEFAULT_BACKUP_GENERATION);
}

void PropAppSetting_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Combo boxes also report focus changes and opening, which alter nothing. Selecting an entry
    // by CB_SETCURSEL sends no CBN_SELCHANGE, so filling the combo boxes in OnInitPage does not
    // mark the page as changed.
    const bool comboChanged = code == CBN_SELCHANGE && ((m_colorCombo && id == m_colorCombo->Id()) ||
                                                        (m_backupCombo && id == m_backupCombo->Id()));
    if (comboChanged || (m_overwriteCheck && id == m_overwriteCheck->Id()))
        MarkChanged();
}

void PropAppSetting_CL::OnApply()
{
    // g_SaveData is set first because the file is then written from it.
    g_SaveData.colorStyle = SelectedEntry(m_colorCombo, DEFAULT_COLOR_STYLE);
    g_SaveData.backupGenerations = SelectedEntry(m_backupCombo, DEFAULT_BACKUP_GENERATION);
    g_SaveData.inputModeOverwrite = IsChecked(m_overwriteCheck) ? 1 : 0;
    g_Inifile.WriteInt(g_SaveData.colorStyle, SECTION_DISP_INFO, KEY_COLOR_STYLE);
    g_Inifile.WriteInt(g_SaveData.backupGenerations, SECTION_DISP_INFO, KEY_BACKUP_GENERATION);
    g_Inifile.WriteInt(g_SaveData.inputModeOverwrite, SECTION_EDIT, KEY_INPUT_MODE_OVERWRITE);
}
