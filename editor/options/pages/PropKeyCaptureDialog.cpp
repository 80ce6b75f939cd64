/*
 * Captures one key, or a sequence of two, in a small dialog. A read-only edit is subclassed so
 * that EditProc passes key presses to OnKeyDown, which filters them, stores the stroke and either
 * ends the dialog with 1 or goes on to the second stroke. m_mode says which stroke is awaited, and
 * ShowState derives the prompt and the key names from it. Esc and the cancel button end the dialog
 * with 0.
 */
#include "editor/options/pages/PropKeyCaptureDialog.h"

#include <string>

#include "library/windows/DialogPlacement.h"

namespace
{
constexpr DWORD EDIT_READ_ONLY_STYLE = ES_READONLY | ES_AUTOHSCROLL;

bool IsDown(int vk)
{
    // The high bit tells that the key is held; the low bit is only the toggle state, as of Caps
    // Lock.
    return (GetKeyState(vk) & 0x8000) != 0;
}
}

// Every mode other than one-stroke becomes "first of two", so a dialog cannot start by waiting for
// a second key that has no first.
PropKeyCaptureDialog_CL::PropKeyCaptureDialog_CL(int mode)
    : m_startMode(mode == KEY_CAPTURE_ONE_STROKE ? KEY_CAPTURE_ONE_STROKE : KEY_CAPTURE_FIRST_OF_TWO),
      m_mode(m_startMode)
{
    SetStyle(DIALOG_STYLE_NO_BOXES);
}

bool PropKeyCaptureDialog_CL::IsCapturableKey(int vk)
{
    if (vk >= VK_F1 && vk <= VK_F12)
        return true;
    // Letters and digits can be compared as characters because their virtual-key codes equal the
    // ASCII codes. Digits of the number pad have other codes and are not accepted.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return true;
    switch (vk)
    {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_INSERT:
    case VK_DELETE:
    case 188:
    case 190:
    case 192:
    case 219:
    case 220:
    case 221:
    case 222:
    case 226:
        return true;
    default:
        return false;
    }
}

INT_PTR PropKeyCaptureDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        // IDCANCEL also arrives when the dialog manager turns Esc into a command, not only from a
        // button.
        if (LOWORD(wParam) == IDCANCEL || (m_cancel && LOWORD(wParam) == m_cancel->Id()))
        {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

void PropKeyCaptureDialog_CL::OnInitDialog(HWND dialog)
{
    // A dialog object may run again: every run starts waiting for its first key.
    m_mode = m_startMode;
    m_first = KeyStroke_ST();
    m_second = KeyStroke_ST();
    m_result = 0;

    // The width of one full-width letter is the unit for the whole layout, so the dialog grows
    // with its font.
    m_unit = MeasureScreenText(L"\xFF57", Font()).cx;
    const int u = m_unit;
    // This is the client area, 448 by 144 with a unit of 16. AdjustWindowRectEx adds the frame and
    // can make left and top negative, so the outer size is taken as differences.
    RECT frame = {0, 0, 28 * u, 9 * u};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    SetTitle(m_mode == KEY_CAPTURE_ONE_STROKE ? L"1ストロークの追加" : L"2ストロークの追加");

    m_prompt = m_factory.Control(m_factory.AddStatic(dialog, L"", 8, 8));
    m_prompt->Resize(28 * u - 16, 2 * u, TRUE);
    m_edit = m_factory.Control(m_factory.AddEdit(dialog, 1, 1, EDIT_READ_ONLY_STYLE, 8, 2 * u + 8));
    m_edit->Resize(28 * u - 16, 3 * u, TRUE);
    // The object is handed over as the edit's context, from which the static EditProc gets back to
    // it.
    m_edit->Subclass(&PropKeyCaptureDialog_CL::EditProc, this);
    m_cancel = m_factory.Control(m_factory.AddButton(dialog, L"キャンセル", 28 * u - 8 * u - 8, 9 * u - u - 14));

    ShowState();
    CenterWindowOnOwner(Owner(), dialog);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(m_edit->Window());
}

void PropKeyCaptureDialog_CL::ShowState()
{
    std::wstring prompt;
    switch (m_mode)
    {
    case KEY_CAPTURE_ONE_STROKE:
        prompt = L"キーを押してください";
        break;
    case KEY_CAPTURE_FIRST_OF_TWO:
        prompt = L"1打目を押してください  (1 / 2)";
        break;
    default:
        prompt = L"2打目を押してください  (2 / 2)\r\n1打目: " + KeyStrokeName(m_first);
        break;
    }
    m_prompt->SetText(prompt.c_str());
    std::wstring keys;
    // A key code of 0 means not pressed yet, so while the second key is awaited the first is shown
    // alone.
    if (m_mode == KEY_CAPTURE_SECOND_OF_TWO && m_second.vk != 0)
        keys = KeyChordName(m_first, m_second);
    else if (m_first.vk != 0)
        keys = KeyStrokeName(m_first);
    m_edit->SetText(keys.c_str());
}

void PropKeyCaptureDialog_CL::OnKeyDown(int vk)
{
    if (vk == VK_ESCAPE)
    {
        EndDialog(m_dialog, 0);
        return;
    }
    // Keys with Alt, modifiers pressed alone and keys outside the list are ignored, and the dialog
    // goes on waiting.
    if (IsDown(VK_MENU) || IsModifierKey(vk) || !IsCapturableKey(vk))
        return;
    if (m_mode == KEY_CAPTURE_SECOND_OF_TWO)
    {
        // The second key of a sequence is always plain, whatever is held with it.
        m_second = KeyStroke_ST{0, static_cast<uint8_t>(vk)};
        ShowState();
        m_result = 1;
        EndDialog(m_dialog, 1);
        return;
    }
    // Ctrl and Shift are read as held at this moment; with both down, both bits are set.
    uint8_t modifiers = (IsDown(VK_CONTROL) ? KEYMOD_CTRL : 0) | (IsDown(VK_SHIFT) ? KEYMOD_SHIFT : 0);
    KeyStroke_ST stroke{modifiers, static_cast<uint8_t>(vk)};
    // A key that can be captured may still be unfit with these modifiers; nothing is stored then
    // and the user can try another.
    if (!IsAssignableKeyStroke(stroke))
        return;
    m_first = stroke;
    ShowState();
    if (m_mode == KEY_CAPTURE_ONE_STROKE)
    {
        m_result = 1;
        EndDialog(m_dialog, 1);
        return;
    }
    // m_result stays 0 until the second key, so a cancel from here leaves m_first filled but no
    // result.
    m_mode = KEY_CAPTURE_SECOND_OF_TWO;
    m_second = KeyStroke_ST();
    ShowState();
    SetFocus(m_edit->Window());
}

LRESULT CALLBACK PropKeyCaptureDialog_CL::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlBase_CL* edit = ControlBase_CL::FromWindow(window);
    auto* self = edit ? static_cast<PropKeyCaptureDialog_CL*>(edit->Context()) : nullptr;
    if (!self)
        return 0;
    switch (message)
    {
    case WM_GETDLGCODE:
        // Every key, Tab, Enter and Esc too, comes here rather than to the dialog manager.
        edit->SetHandled();
        return CallWindowProcW(edit->PreviousProc(), window, message, wParam, lParam) | DLGC_WANTALLKEYS;
    // Tab, Enter and Esc (0x1B) also arrive as characters after the key press. OnKeyDown has
    // already dealt with the press, so the character is marked as handled too.
    case WM_CHAR:
        if (wParam == L'\t' || wParam == L'\r' || wParam == 0x1B)
            edit->SetHandled();
        return 0;
    case WM_KEYDOWN:
        edit->SetHandled();
        self->OnKeyDown(static_cast<int>(wParam));
        return 0;
    }
    return 0;
}
