/*
 * Builds the prompt for a newer version in code and turns the button pressed into the modal
 * result. The constructor only stores its strings; WM_INITDIALOG then sizes the window, adds the
 * controls and shows it. After that DialogProc ends the dialog with one answer per button.
 */
#include "editor/options/update/UpdateDialog.h"

#include "library/system/HighDpiHelper.h"
#include "library/windows/DialogPlacement.h"

// The new version comes first in the sentence but second in the parameters; swapped arguments
// would still compile.
std::wstring UpdatePromptText(const std::wstring& installedVersion, const std::wstring& newVersion)
{
    return L"最新のバージョン" + newVersion + L"が公開されています。\r\n" + L"サイトへ移動しますか？\r\n\r\n" +
           L"　（現在インストールされているバージョンは" + installedVersion + L"です。）\r\n";
}

// A null string becomes empty here, since building a std::wstring from null is undefined.
UpdateDialog_CL::UpdateDialog_CL(const wchar_t* caption, const wchar_t* installedVersion, const wchar_t* newVersion)
    : m_caption(caption ? caption : L""),
      m_installedVersion(installedVersion ? installedVersion : L""),
      m_newVersion(newVersion ? newVersion : L"")
{
}

INT_PTR UpdateDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PAIR_OK)
        {
            EndDialog(dialog, UPDATE_ANSWER_OPEN_PAGE);
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_PAIR_CANCEL)
        {
            EndDialog(dialog, UPDATE_ANSWER_REMIND_LATER);
            return TRUE;
        }
        return FALSE;
    }
    // WM_CLOSE ends the dialog with 0 (UPDATE_ANSWER_CLOSED).
    return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

void UpdateDialog_CL::OnInitDialog(HWND dialog)
{
    SetTitle(m_caption.c_str());
    HighDpiHelper_CL dpi;
    dpi.Init();
    RECT now;
    GetWindowRect(dialog, &now);
    // Only the size matters here: the corner stays put until the centring below, which has to
    // follow the final size.
    dpi.MoveWindowScaled(dialog, now.left, now.top, UPDATE_DIALOG_WIDTH, UPDATE_DIALOG_HEIGHT, TRUE);
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // Windows caches the frame, so the changed style bits take effect only with SWP_FRAMECHANGED.
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);

    m_factory.AddButtonPair(dialog, L"　サイトへ移動する　", L"後日通知する　");
    m_factory.AddStatic(dialog, UpdatePromptText(m_installedVersion, m_newVersion).c_str(), 8, 8);
    CenterWindowOnOwner(Owner(), dialog);
    ShowWindow(dialog, SW_SHOW);
}
