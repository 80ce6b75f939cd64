/*
 * Shows a dialog resource modally and puts a ready-made version line into one of its controls. The
 * text travels as a pointer in the dialog's creation parameter and is read once, at WM_INITDIALOG.
 */
#include "library/windows/AboutBox.h"

#include "library/text/StringHelpers.h"

namespace
{
struct AboutText
{
    int versionId;
    const std::wstring* versionLine;
};

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        const auto* text = reinterpret_cast<const AboutText*>(lParam);
        if (text)
            SetDlgItemTextW(dialog, text->versionId, text->versionLine->c_str());
        return TRUE;
    }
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

std::wstring VersionLineOf(const wchar_t* program, const wchar_t* version)
{
    return std::wstring(program) + L", Version " + ReplaceAll(version, L".", L"．");
}

INT_PTR ShowResourceAboutBox(HWND owner, int dialogId, int versionId, const std::wstring& versionLine)
{
    // DialogBoxParamW returns only after the dialog has ended, so this local record and the
    // caller's string it points to outlive every use in AboutProc.
    AboutText text = {versionId, &versionLine};
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogId), owner, AboutProc,
                           reinterpret_cast<LPARAM>(&text));
}
