/*
 * Lays out three groups: the update notice switch, the version with the support buttons, and the
 * licence note. The controls are made first, in display order, because StackInGroup addresses them
 * by consecutive factory indexes; each group box is then added and sized around its run. The
 * notice switch is the one setting, read from the settings file when the page is built and written
 * by OnApply. The two buttons act at once and store nothing.
 */
#include "editor/options/pages/PropAppVersion.h"

#include <string>
#include <vector>

#include "editor/app/settings/SupportSite.h"
#include "editor/app/startup/SaveData.h"
#include "editor/options/pages/PageControls.h"
#include "editor/options/theme/ThemeHelper.h"
#include "editor/options/update/UpdateCheck.h"
#include "library/controls/GroupBox.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"

namespace
{
// A static with one full-width space, which keeps an empty row in the stack.
const wchar_t SPACER[] = L"\x3000";
const wchar_t LICENCE_NOTE[] =
    L"zipファイルの解凍には、zlibを利用しています。ライセンスはzlib/libpng Licenseに準じます。";
constexpr int ICON_BUTTON_SIZE = 36;
constexpr int ICON_SIZE = 32;
constexpr int ICON_BUTTON_SHIFT = 8;

// Stacks the controls first to last (indexes of the factory) from y inside the group, which
// then reaches the last one's bottom and h below it.
void StackInGroup(ControlFactory_CL& factory, GroupBox_CL* group, int first, int last, int y, int width, int h)
{
    std::vector<int> indexes;
    for (int i = first; i <= last; ++i)
        indexes.push_back(i);
    // For first 1 and last 5 the list is 1, 2, 3, 4, 5, -1.
    indexes.push_back(-1);
    factory.StackVertically(indexes.data(), -1, y);
    group->IncludeChild(factory.Control(last));
    group->Resize(width, group->RequiredHeight() + h, TRUE);
}
}

std::wstring VersionPageText()
{
    return L"Version : " + ReplaceAll(EDITOR_VERSION, L".", L"．");
}

void PropAppVersion_CL::OnInitPage(HWND page)
{
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int w = layout.unitWidth;
    const int h = layout.unitHeight;

    // The stored flag means "no notice", so it goes into the check box without being inverted.
    const bool noNotice = g_Inifile.GetInt(UPDATE_SECTION, UPDATE_KEY_NOTIFY, 0) != 0;
    // The next five controls must follow directly and in this order: the version group is stacked
    // as first + 1 to first + 5, from the icon button to the support button. A control added
    // between them would shift that range.
    const int first = m_factory.AddCheckBox(page, L"バージョンアップの通知をしない", w / 2, 0, noNotice);
    m_notifyCheck = m_factory.Control(first);
    m_iconButton = m_factory.Control(m_factory.AddButton(page, L"OK", 0, 0));
    m_factory.AddStatic(page, VersionPageText().c_str(), w / 2, 0);
    m_factory.AddStatic(page, SPACER, 0, 0);
    m_factory.AddStatic(page, L"サポートサイト", w / 2, 0);
    m_supportButton = m_factory.Control(m_factory.AddButton(page, L"\x3000\x3000サポートサイトへ\x3000\x3000", w, 0));
    const int licence = m_factory.AddStatic(page, LICENCE_NOTE, w / 2, 0);
    m_licenceText = m_factory.Control(licence);

    // The icon button shows the program's icon, flat, in place of its text.
    m_iconButton->Resize(ICON_BUTTON_SIZE, ICON_BUTTON_SIZE, TRUE);
    const HWND icon = m_iconButton->Window();
    SetWindowLongPtrW(icon, GWL_STYLE, GetWindowLongPtrW(icon, GWL_STYLE) | BS_ICON | BS_FLAT);
    // A shared icon belongs to the system and must not be destroyed here. If loading fails, no
    // image is set and the page is still built.
    if (HANDLE image = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_iconId), IMAGE_ICON, ICON_SIZE,
                                  ICON_SIZE, LR_SHARED))
        SendMessageW(icon, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(image));

    const HWND note = m_licenceText->Window();
    SetWindowLongPtrW(note, GWL_STYLE, GetWindowLongPtrW(note, GWL_STYLE) | WS_BORDER);
    m_licenceText->Resize(layout.width - 2 * w, 3 * h, TRUE);
    // Windows caches a window's frame, so the border added above takes effect only with
    // SWP_FRAMECHANGED. The other flags keep position, size and z-order.
    SetWindowPos(note, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);

    auto* noticeGroup = static_cast<GroupBox_CL*>(
        m_factory.Control(m_factory.AddGroupBox(page, L"バージョンアップの通知", layout.width, 3 * h, 0, 0, 0)));
    StackInGroup(m_factory, noticeGroup, first, first, h, layout.width, h);
    auto* versionGroup = static_cast<GroupBox_CL*>(
        m_factory.Control(m_factory.AddGroupBox(page, L"バージョン情報", layout.width, 3 * h, 0, 0, 3 * h)));
    // The group's top is at 3 * h and its first control one unit lower: with a unit of 20, at 60
    // and 80.
    StackInGroup(m_factory, versionGroup, first + 1, first + 5, h + 3 * h, layout.width, h);
    auto* licenceGroup = static_cast<GroupBox_CL*>(m_factory.Control(m_factory.AddGroupBox(
        page, L"このプログラムに含まれているライブラリのライセンスについて", layout.width, 3 * h, 0, 0, 12 * h)));
    StackInGroup(m_factory, licenceGroup, licence, licence, h + 12 * h, layout.width, h);

    // Measured after stacking, when the button has its final row. GetWindowRect gives screen
    // coordinates, so both corners are mapped to the page before the button is moved 8 pixels to
    // the right.
    RECT iconRect = {};
    GetWindowRect(icon, &iconRect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&iconRect), 2);
    m_iconButton->MoveToX(iconRect.left + ICON_BUTTON_SHIFT);
}

void PropAppVersion_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    if (m_notifyCheck && id == m_notifyCheck->Id())
    {
        MarkChanged();
        return;
    }
    // Only clicks pass from here on, so other notifications cannot open the support site.
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    if (m_iconButton && id == m_iconButton->Id())
    {
        OpenSupportSite();
    }
    else if (m_supportButton && id == m_supportButton->Id())
    {
        // The theme is optional; without one the site opens silently.
        if (g_SaveData.theme)
            g_SaveData.theme->PlayVoice(false, "support");
        OpenSupportSite();
    }
}

void PropAppVersion_CL::OnApply()
{
    g_Inifile.WriteInt(IsChecked(m_notifyCheck) ? 1 : 0, UPDATE_SECTION, UPDATE_KEY_NOTIFY);
}
