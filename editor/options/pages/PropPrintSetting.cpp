#include "editor/options/pages/PropPrintSetting.h"

#include <commctrl.h>

#include <string>

#include "library/controls/GroupBox.h"
#include "library/settings/Inifile.h"

namespace
{
// WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_ALIGNRIGHT
constexpr DWORD SPIN_STYLE = 0x50800004;
// Beside the factory's numbers, which start at 0x1100.
constexpr UINT IDC_PRINT_SPIN = 0x1080;
// Nine digits always fit an int.
constexpr size_t MAX_DIGITS = 9;
}

void PropPrintSetting_CL::OnScroll(UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_VSCROLL || !m_edit || reinterpret_cast<HWND>(lParam) != m_spin.Window())
        return;
    int position = static_cast<int>(SendMessageW(m_spin.Window(), UDM_GETPOS32, 0, 0));
    m_edit->SetText(std::to_wstring(position).c_str());
    MarkChanged();
}

void PropPrintSetting_CL::OnApply()
{
    g_Inifile.WriteInt(TypedCount(), PRINT_SECTION, PRINT_KEY_MAX_COUNT);
}

void PropPrintSetting_CL::OnInitPage(HWND page)
{
    SetTitle(L"バージョン表示");
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int h = layout.unitHeight;
    const int count = ReadPrintPageLimit(&g_Inifile);

    ControlBase_CL* label = m_factory.Control(m_factory.AddStatic(page, L"１度に印刷できる最大枚数：", 8, 2 * h));
    RECT labelRect = {};
    GetWindowRect(label->Window(), &labelRect);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&labelRect), 2);
    m_edit = m_factory.Control(m_factory.AddEdit(page, 5, 1, ES_NUMBER, labelRect.right + 16, 0));
    const int editHeight = m_edit->GetWindowHeight();
    m_edit->MoveToY(labelRect.top + ((labelRect.bottom - labelRect.top) - editHeight) / 2);
    m_edit->SetText(std::to_wstring(count).c_str());

    m_spin.SetId(IDC_PRINT_SPIN);
    m_spin.CreateControlWindow(page, 0, UPDOWN_CLASSW, L"", SPIN_STYLE, 0, 0, 0, 0);
    m_spin.SetBuddy(m_edit->Window());
    SendMessageW(m_spin.Window(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edit->Window()), 0);
    SendMessageW(m_spin.Window(), UDM_SETRANGE32, PRINT_SPIN_LOW, PRINT_SPIN_HIGH);
    SendMessageW(m_spin.Window(), UDM_SETPOS32, 0, count);
    // The up-down keeps to its range; the edit shows the stored number as it is.
    m_edit->SetText(std::to_wstring(count).c_str());

    auto* group = static_cast<GroupBox_CL*>(
        m_factory.Control(m_factory.AddGroupBox(page, L"印刷枚数", layout.width, 3 * h, 0, 0, h / 2)));
    group->IncludeChild(m_edit);
    group->IncludeChild(&m_spin);
    group->Resize(layout.width, group->RequiredHeight() + h, TRUE);
}

int PropPrintSetting_CL::TypedCount() const
{
    const std::wstring text = m_edit ? m_edit->GetText() : std::wstring();
    // Whatever number the user typed is kept, also one beyond the up-down's range; a text
    // that is no number (it can be pasted past the digits-only edit) keeps the up-down's.
    bool digits = !text.empty() && text.size() <= MAX_DIGITS;
    for (wchar_t c : text)
        digits = digits && c >= L'0' && c <= L'9';
    if (digits)
        return std::stoi(text);
    return static_cast<int>(SendMessageW(m_spin.Window(), UDM_GETPOS32, 0, 0));
}
