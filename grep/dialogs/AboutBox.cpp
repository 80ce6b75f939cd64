#include "grep/dialogs/AboutBox.h"

#include "grep/resources/GrepResource.h"
#include "library/text/StringHelpers.h"

namespace
{
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetDlgItemTextW(dialog, IDC_ABOUT_VERSION, AboutVersionLine().c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
}

std::wstring AboutVersionLine()
{
    return L"Siltmorran, Version " + ReplaceAll(GREP_VERSION, L".", L"．");
}

INT_PTR ShowAboutBox(HWND owner)
{
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GREP_ABOUT), owner, AboutProc, 0);
}
