/*
 * Asks for an address and moves the view there, either absolutely or relative to the caret;
 * m_relative selects the form. The controls are laid out from measured sizes, each one from the
 * one before it, and the window is then framed around them. Move does the work for both the button
 * and the Enter key, which the edit's hook catches: it reads the text in the chosen radix, lets
 * ComputeGotoTarget work out the offset and closes the dialog.
 */
#include "editor/app/dialogs/BinDumpGotoDialog.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "editor/app/dialogs/GotoTarget.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/windows/UserMessage.h"

namespace
{
const DWORD ADDRESS_EDIT_STYLE = 0x11084;
// The client's margin around the controls, and the radio buttons' indent in their group.
const int MARGIN = 8;
const int GROUP_LEFT = 4;
const int RADIO_LEFT = 24;
}

BinDumpGotoDialog_CL::BinDumpGotoDialog_CL(BinDumpModel_CL& view) : BinDumpGotoDialog_CL(view, false, &view.m_GoToHex)
{
}

// The radix flag is read when the dialog opens and written by Move, so what radixFlag points to
// must outlive the dialog.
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
        AddControls(L"指定したアドレスへ移動", Units(20, 7), MARGIN);
    }
    else
    {
        const int H = Unit().cy;
        wchar_t caretLine[64];
        swprintf(caretLine, 64, L"現在のカーソル位置: 0x%016llx", static_cast<unsigned long long>(m_view.m_Caret));
        ControlBase_CL* caret = m_factory.Control(m_factory.AddStatic(m_dialog, caretLine, MARGIN, H / 2));
        AddControls(L"相対アドレスへ移動", Units(20, 8), H / 2 + caret->GetWindowHeight() + H / 2);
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

void BinDumpGotoDialog_CL::AddControls(const wchar_t* title, SIZE minimum, int rowY)
{
    HWND dialog = m_dialog;
    const SIZE unit = Unit();
    const SIZE button = ButtonSizeFor({L"移動", L"キャンセル"}, BUTTON_MINIMUM);
    // Each control starts where the one before it ends, so that no text is covered whatever
    // the font; the label sits 2 pixels below the edit's top.
    ControlBase_CL* label = m_factory.Control(m_factory.AddStatic(dialog, L"アドレス:", MARGIN, rowY + 2));
    const int editX = MARGIN + label->GetTextWidth(L"アドレス:") + unit.cx / 2;
    m_addressEdit = m_factory.Control(m_factory.AddEdit(dialog, 16, 1, ADDRESS_EDIT_STYLE, editX, rowY));
    m_addressEdit->SetScaledFont(1.0);
    RECT edit = {0, 0, 0, 0};
    // The width is read back from the window because the edit's final size is not known here
    // beforehand.
    GetWindowRect(m_addressEdit->Window(), &edit);
    const int editRight = editX + (edit.right - edit.left);
    const int rowBottom = rowY + std::max<int>(edit.bottom - edit.top, button.cy);
    m_moveButton = AddSizedButton(L"移動", 0, 0, button.cx, button.cy);

    // The radio buttons below the group's caption.
    const int groupY = rowBottom + unit.cy / 2;
    const int radioY = groupY + label->GetTextHeight(L"アドレス種別") + unit.cy / 4;
    m_hexRadio = m_factory.Control(m_factory.AddRadioButton(dialog, L"16進数", RADIO_LEFT, radioY, true));
    RECT hex = {0, 0, 0, 0};
    GetWindowRect(m_hexRadio->Window(), &hex);
    const int decimalX = RADIO_LEFT + (hex.right - hex.left) + unit.cx;
    m_decimalRadio = m_factory.Control(m_factory.AddRadioButton(dialog, L"10進数", decimalX, radioY, false));
    RECT decimal = {0, 0, 0, 0};
    GetWindowRect(m_decimalRadio->Window(), &decimal);
    const int groupRight = decimalX + (decimal.right - decimal.left) + unit.cx;
    const int groupBottom = radioY + (decimal.bottom - decimal.top) + unit.cy / 2;
    // Made after the radio buttons because its size comes from theirs. The width leaves out the
    // left indent: with groupRight 250 it is 246, and the box, starting at x = 4, ends at 250.
    m_factory.AddGroupBox(dialog, L"アドレス種別", groupRight - GROUP_LEFT, groupBottom - groupY, 0, GROUP_LEFT, groupY);
    m_cancelButton = AddSizedButton(L"キャンセル", 0, 0, button.cx, button.cy);

    // Both buttons stand at the right edge; "キャンセル" in the bottom corner beside the group.
    const int width = std::max<int>(editRight + unit.cx / 2 + button.cx + MARGIN, groupRight + unit.cx / 2 + button.cx + MARGIN);
    // The height must hold the group, and also the two buttons one above the other, as they share
    // the right edge. With rowBottom 52, a unit height of 16 and a button height of 20 the second
    // needs 52 + 8 + 20 + 8 = 88.
    const int height = std::max<int>(groupBottom + GROUP_LEFT, rowBottom + unit.cy / 2 + button.cy + MARGIN);
    // The minimum can make the client area larger than asked for, so both buttons are placed from
    // the returned layout.
    const ClientLayout_ST layout = FrameToHold(title, minimum, width, height);
    // In the go-to dialog "移動" sits 1 pixel above the edit.
    m_moveButton->MoveTo(layout.width - MARGIN - button.cx, m_relative ? rowY : rowY - 1);
    m_cancelButton->MoveTo(layout.width - MARGIN - button.cx, layout.height - MARGIN - button.cy);
}

void BinDumpGotoDialog_CL::Move()
{
    const std::wstring text = m_addressEdit->GetText();
    // The radix choice is stored before the text is looked at, so it is kept even when an empty or
    // refused address stops the move.
    const bool hex = SendMessageW(m_hexRadio->Window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    *m_radixFlag = hex ? 1 : 0;
    if (text.empty())
        return;
    int64_t value = 0;
    const NumberReading reading = ParseGotoAddress(text, hex, &value);
    if (reading != NUMBER_READ)
    {
        // Nothing moves: the dialog stays open for the address to be mended.
        ShowMessageBox(m_dialog, GotoRefusalText(reading, hex).c_str(), L"お知らせ", MB_OK | MB_ICONWARNING);
        SetFocus(m_addressEdit->Window());
        return;
    }
    // Without an executor the document counts as empty.
    const int64_t size = m_view.GetAction() ? m_view.GetAction()->GetSize() : 0;
    const GotoTarget_ST target = ComputeGotoTarget(value, m_view.m_Caret, size, m_relative);
    // The view moves before any notice is shown, so the user reads the message with the new
    // position already set.
    m_view.GoToOffset(target.offset);
    if (const wchar_t* notice = GotoNoticeText(target.notice))
        ShowMessageBox(m_dialog, notice, L"お知らせ", MB_OK | MB_ICONWARNING);
    // 1 reports that a move was made; the cancel button and Escape end the dialog with 0.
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
        // Without this answer the dialog manager would take Enter and Escape for itself, and the
        // WM_KEYDOWN case below would not see them.
        return m_editHook.WantAllKeys(edit, wParam, lParam);
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            // Marked before Move, which can show a message box or end the dialog.
            m_editHook.SetHandled();
            Move();
        }
        else if (wParam == VK_ESCAPE)
        {
            m_editHook.SetHandled();
            // Posted, not sent, so the edit finishes this key message before the dialog starts to
            // close.
            PostMessageW(m_dialog, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_CHAR:
        // The same two keys arrive again as characters, and a single-line edit would beep at them.
        if (wParam == L'\r' || wParam == 0x1B)
            m_editHook.SetHandled();
        return 0;
    default:
        return 0;
    }
}
