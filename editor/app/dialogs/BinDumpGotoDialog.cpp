#include "editor/app/dialogs/BinDumpGotoDialog.h"

#include <cwchar>
#include <string>

#include "editor/app/dialogs/GotoTarget.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/windows/UserMessage.h"

namespace
{
const int BUTTON_WIDTH = 96;
const int BUTTON_HEIGHT = 20;
const DWORD ADDRESS_EDIT_STYLE = 0x11084;
}

BinDumpGotoDialog_CL::BinDumpGotoDialog_CL(BinDumpModel_CL& view) : BinDumpGotoDialog_CL(view, false, &view.m_GoToHex)
{
}

BinDumpGotoDialog_CL::BinDumpGotoDialog_CL(BinDumpModel_CL& view, bool relative, int32_t* radixFlag)
    : BinDumpDialogBase_CL(view),
      m_relative(relative),
      m_radixFlag(radixFlag),
      m_addressEdit(nullptr),
      m_moveButton(nullptr),
      m_hexRadio(nullptr),
      m_decimalRadio(nullptr),
      m_editHook(this)
{
}

void BinDumpGotoDialog_CL::OnCommand(UINT id, WPARAM, LPARAM)
{
    if (id == m_moveButton->Id())
        Move();
}

bool BinDumpGotoDialog_CL::OnInitDialog()
{
    if (!m_relative)
    {
        const ClientLayout_ST layout = FrameInUnits(L"指定したアドレスへ移動", 20, 7);
        AddControls(layout, 8, 56, 38);
    }
    else
    {
        const ClientLayout_ST layout = FrameInUnits(L"相対アドレスへ移動", 20, 8);
        const int H = layout.unitHeight;
        wchar_t caretLine[64];
        swprintf(caretLine, 64, L"現在のカーソル位置: 0x%016llx", static_cast<unsigned long long>(m_view.m_Caret));
        m_factory.AddStatic(m_dialog, caretLine, 8, H / 2);
        AddControls(layout, H + 2 * (H / 2), 3 * (H / 2) + 3 * H, 3 * (H / 2) + 2 * H);
    }

    const std::wstring prefill = SelectionHexText();
    if (!prefill.empty())
        m_addressEdit->SetText(prefill.c_str());
    const bool hex = *m_radixFlag != 0;
    SendMessageW(m_hexRadio->Window(), BM_SETCHECK, hex ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(m_decimalRadio->Window(), BM_SETCHECK, hex ? BST_UNCHECKED : BST_CHECKED, 0);
    m_editHook.Install(m_addressEdit->Window(), nullptr);
    return true;
}

void BinDumpGotoDialog_CL::AddControls(const ClientLayout_ST& layout, int rowY, int radioY, int groupY)
{
    HWND dialog = m_dialog;
    // The label sits 2 pixels below the edit; in the go-to dialog "移動" sits 1 pixel above it.
    const int labelY = rowY + 2;
    const int buttonY = m_relative ? rowY : rowY - 1;
    m_factory.AddStatic(dialog, L"アドレス:", 8, labelY);
    m_addressEdit = m_factory.Control(m_factory.AddEdit(dialog, 16, 1, ADDRESS_EDIT_STYLE, 60, rowY));
    m_addressEdit->SetScaledFont(1.0);
    m_moveButton = AddSizedButton(L"移動", layout.width - 104, buttonY, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_hexRadio = m_factory.Control(m_factory.AddRadioButton(dialog, L"16進数", 24, radioY, true));
    m_decimalRadio = m_factory.Control(m_factory.AddRadioButton(dialog, L"10進数", 120, radioY, false));
    m_factory.AddGroupBox(dialog, L"アドレス種別", 206, 48, 0, 4, groupY);
    m_cancelButton = AddSizedButton(L"キャンセル", layout.width - 104, layout.height - 28, BUTTON_WIDTH, BUTTON_HEIGHT);
}

void BinDumpGotoDialog_CL::Move()
{
    const std::wstring text = m_addressEdit->GetText();
    const bool hex = SendMessageW(m_hexRadio->Window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    *m_radixFlag = hex ? 1 : 0;
    if (text.empty())
        return;
    const int64_t size = m_view.GetAction() ? m_view.GetAction()->GetSize() : 0;
    const GotoTarget_ST target = ComputeGotoTarget(ParseGotoAddress(text, hex), m_view.m_Caret, size, m_relative);
    m_view.GoToOffset(target.offset);
    if (const wchar_t* notice = GotoNoticeText(target.notice))
        ShowMessageBox(m_dialog, notice, L"お知らせ", MB_OK | MB_ICONWARNING);
    Close(1);
}

LRESULT BinDumpGotoDialog_CL::EditHook_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_owner->OnEditMessage(window, message, wParam, lParam);
}

LRESULT BinDumpGotoDialog_CL::OnEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        return m_editHook.WantAllKeys(edit, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            m_editHook.SetHandled();
            Move();
        }
        else if (wParam == VK_ESCAPE)
        {
            m_editHook.SetHandled();
            PostMessageW(m_dialog, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_CHAR:
        if (wParam == L'\r' || wParam == 0x1B)
            m_editHook.SetHandled();
        return 0;
    default:
        return 0;
    }
}
