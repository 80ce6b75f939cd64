/*
 * Builds the voice page's controls, fills them from the ini file and the theme, and carries the
 * edits back when the sheet applies. Each list row stands for the voice group at the same index in
 * the theme, and m_switches mirrors the rows' check states so that only a real change marks the
 * page as changed. The handlers test their control pointers because these stay null until
 * OnInitPage has run. A volume change reaches the page's own player at once, while the theme and
 * the ini file wait for OnApply.
 */
#include "editor/options/pages/PropThemeSetting2.h"

#include <commctrl.h>

#include "editor/options/pages/PageControls.h"
#include "editor/options/theme/ThemeHelper.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/controls/GroupBox.h"
#include "library/controls/ListView.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
constexpr DWORD TRACK_BAR_STYLE = 0x56010030;
constexpr DWORD LIST_EXTRAS =
    LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
const wchar_t* const SPACER = L"\x3000";
// State images of a list with check boxes.
constexpr int STATE_UNCHECKED = 1;
constexpr int STATE_CHECKED = 2;

std::wstring VolumeLabel(int volume)
{
    return L"再生音量(" + std::to_wstring(volume) + L")";
}

// Windows keeps the index of the state image in bits 12 to 15 of an item's state, so mask and
// shift turn 0x2000 into 2, a ticked box. The result is 0 when the state carries no image.
int StateImage(UINT state)
{
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}
}

PropThemeSetting2_CL::PropThemeSetting2_CL(ThemeHelper_CL* theme) : m_theme(theme)
{
}

PropThemeSetting2_CL::~PropThemeSetting2_CL()
{
    m_player.Close();
}

void PropThemeSetting2_CL::OnInitPage(HWND page)
{
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int w = layout.unitWidth;
    const int h = layout.unitHeight;
    const bool voicesOn = g_Inifile.GetInt(THEME_SECTION, THEME_KEY_ENABLE_AUDIO, 1) != 0;
    int volume = g_Inifile.GetInt(THEME_SECTION, THEME_KEY_VOLUME, ThemeHelper_CL::DEFAULT_VOICE_VOLUME);
    // A stored volume outside the track bar's range falls back to the default; it is not clamped
    // to the nearer end.
    if (volume < 0 || volume > ThemeHelper_CL::VOICE_VOLUME_MAX)
        volume = ThemeHelper_CL::DEFAULT_VOICE_VOLUME;

    const int first = m_factory.AddCheckBox(page, L"テーマの音声を鳴らす", w / 2, 0, voicesOn);
    m_voicesCheck = m_factory.Control(first);
    m_factory.AddStatic(page, SPACER, w / 2, 0);
    m_factory.AddStatic(page, L"音声グループ", w / 2, 0);
    m_groupList = static_cast<ListView_CL*>(
        m_factory.Control(m_factory.AddListView(page, layout.width - 2 * w, 8 * h, WS_BORDER, w, 0)));
    m_groupList->AddExtendedStyle(LIST_EXTRAS);
    m_groupList->AddColumn(4 * w, LVCFMT_LEFT, L"再生する");
    m_groupList->AddColumn(32 * w, LVCFMT_LEFT, L"音声グループ");
    m_factory.AddStatic(page, SPACER, w / 2, 0);
    // This text lasts only until the end of the method, where the stored volume replaces it.
    m_volumeLabel = m_factory.Control(m_factory.AddStatic(page, VolumeLabel(88).c_str(), 8, 0));
    m_trackBar = m_factory.Control(m_factory.AddTrackBar(page, layout.width - w, h, TRACK_BAR_STYLE, 8, 96));
    SendMessageW(m_trackBar->Window(), TBM_SETRANGE, TRUE, MAKELPARAM(0, ThemeHelper_CL::VOICE_VOLUME_MAX));
    SendMessageW(m_trackBar->Window(), TBM_SETPAGESIZE, 0, 1);
    const int test = m_factory.AddButton(page, L" テスト再生 ", 8, 0);
    m_testButton = m_factory.Control(test);
    RECT testRect = {};
    GetWindowRect(m_testButton->Window(), &testRect);
    m_stopButton = m_factory.Control(m_factory.AddButton(page, L"\x3000\x3000停止\x3000\x3000", testRect.right - testRect.left + 20, 0));

    auto* group = static_cast<GroupBox_CL*>(
        m_factory.Control(m_factory.AddGroupBox(page, L"テーマ音声", layout.width, 3 * h, 0, 0, 0)));
    // Holds control indexes, ended by -1. The eight from the check box to the test button are
    // counted on from first, so a control added among them must change this count. The stop button
    // comes ninth and stays out, as it shares the test button's row.
    int stack[9];
    for (int i = 0; i < 8; ++i)
        stack[i] = first + i;
    stack[8] = -1;
    m_factory.StackVertically(stack, -1, h);
    // Stacking has moved the test button, so its rectangle is read again and turned from screen
    // into page coordinates before the stop button takes its top.
    GetWindowRect(m_testButton->Window(), &testRect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&testRect), 2);
    m_stopButton->MoveToY(testRect.top);
    group->IncludeChild(m_testButton);
    group->Resize(layout.width, group->RequiredHeight() + h, TRUE);

    // Adding rows and ticking boxes makes the list send LVN_ITEMCHANGED. OnNotify ignores it while
    // m_busy is above 0, so opening the page does not mark it as changed.
    ++m_busy;
    m_switches.clear();
    if (m_theme)
    {
        for (const VoiceGroup_ST& voiceGroup : m_theme->VoiceGroups())
        {
            const int row = static_cast<int>(m_switches.size());
            m_groupList->SetItem(L"", row, 0, 0, 0);
            m_groupList->SetSubItem(voiceGroup.text.c_str(), row, 1, 0, 0);
            const int on = voiceGroup.enable ? 1 : 0;
            ListView_SetCheckState(m_groupList->Window(), row, on);
            m_switches.push_back(on);
        }
    }
    m_groupList->FitColumn(0, 4 * w);
    m_groupList->FitColumn(1, 32 * w);
    --m_busy;

    // TBM_SETPOS sends no WM_HSCROLL, so OnScroll does not run and the label has to be set here.
    SendMessageW(m_trackBar->Window(), TBM_SETPOS, TRUE, volume);
    m_volumeLabel->SetText(VolumeLabel(volume).c_str());
}

void PropThemeSetting2_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    if (m_voicesCheck && id == m_voicesCheck->Id())
        MarkChanged();
    else if (m_testButton && id == m_testButton->Id())
        PlayTest();
    else if (m_stopButton && id == m_stopButton->Id())
        StopTest();
}

void PropThemeSetting2_CL::OnNotify(const NMHDR* header)
{
    if (!m_groupList || header->hwndFrom != m_groupList->Window() || header->code != LVN_ITEMCHANGED)
        return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (m_busy || !(change->uChanged & LVIF_STATE) || change->iItem < 0 ||
        static_cast<size_t>(change->iItem) >= m_switches.size())
        return;
    // A change of selection or focus alone arrives here too, without a state image, and this test
    // drops it.
    const int image = StateImage(change->uNewState);
    if (image != STATE_UNCHECKED && image != STATE_CHECKED)
        return;
    const int on = image == STATE_CHECKED ? 1 : 0;
    if (m_switches[static_cast<size_t>(change->iItem)] == on)
        return;
    m_switches[static_cast<size_t>(change->iItem)] = on;
    MarkChanged();
}

void PropThemeSetting2_CL::OnScroll(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_HSCROLL || !m_trackBar || reinterpret_cast<HWND>(lParam) != m_trackBar->Window())
        return;
    // Reaches only the page's player, so a running test follows the track bar; the theme's own
    // volume is set in OnApply.
    m_player.SetVolume(Volume());
    m_volumeLabel->SetText(VolumeLabel(Volume()).c_str());
    MarkChanged();
}

void PropThemeSetting2_CL::PlayTest()
{
    StopTest();
    // The test plays whatever the switches say: the voice whose name sorts first.
    if (m_theme && !m_theme->Voices().empty())
    {
        m_testVoicePath = m_theme->Voices().begin()->second.path;
        m_player.Open(m_testVoicePath);
    }
    else
    {
        m_testVoicePath.clear();
        ShowMessageBox(m_dialog, L"このテーマには音声ファイルがありません。", L"お知らせ", MB_OK | MB_ICONINFORMATION);
    }
    m_player.SetVolume(Volume());
    m_player.Play();
}

void PropThemeSetting2_CL::StopTest()
{
    m_player.Close();
}

void PropThemeSetting2_CL::OnApply()
{
    // A theme change waits for the next start, which sets every switch anew.
    if (g_Inifile.GetInt(THEME_SECTION, THEME_KEY_CHANGE, 0) == 1)
        return;
    g_Inifile.WriteInt(VoicesOn() ? 1 : 0, THEME_SECTION, THEME_KEY_ENABLE_AUDIO);
    g_Inifile.WriteInt(Volume(), THEME_SECTION, THEME_KEY_VOLUME);
    if (!m_theme)
        return;
    std::vector<VoiceGroup_ST>& groups = m_theme->VoiceGroups();
    // The rows were counted when the page was built and the groups are the theme's present ones,
    // so both sizes limit the loop. The check state is read from the list itself, not from
    // m_switches.
    for (size_t row = 0; row < m_switches.size() && row < groups.size(); ++row)
    {
        const std::wstring name = AnsiToWide(groups[row].name);
        for (VoiceGroup_ST& group : groups)
        {
            if (EqualsIgnoringCase(AnsiToWide(group.name), name))
            {
                group.enable = RowChecked(static_cast<int>(row));
                break;
            }
        }
    }
    m_theme->SetVoiceEnabled(VoicesOn() ? 1 : 0);
    m_theme->SetVoiceVolume(Volume());
    // Comes last, when the groups already hold their new switches.
    m_theme->SaveVoiceGroupSwitches(g_Inifile);
}

int PropThemeSetting2_CL::Volume() const
{
    return m_trackBar ? static_cast<int>(SendMessageW(m_trackBar->Window(), TBM_GETPOS, 0, 0)) : 0;
}

bool PropThemeSetting2_CL::VoicesOn() const
{
    return IsChecked(m_voicesCheck);
}

int PropThemeSetting2_CL::RowChecked(int row) const
{
    const UINT state = static_cast<UINT>(
        SendMessageW(m_groupList->Window(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    return StateImage(state) == STATE_CHECKED ? 1 : 0;
}
