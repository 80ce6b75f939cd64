/*
 * Routes a settings page's dialog messages to virtual handlers and answers the sheet's apply
 * order, leaving a flag that PropSheet_CL::Run reads after the sheet closes.
 */
#include "editor/options/sheet/PropPageBase.h"

#include <prsht.h>

#include "editor/options/sheet/PropSheet.h"

INT_PTR PropPageBase_CL::DialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitPage(page);
        ShowWindow(page, SW_SHOW);
        return TRUE;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        OnScroll(message, wParam, lParam);
        return 0;
    case WM_NOTIFY:
        // Tested before the general case, so PSN_APPLY goes to OnApply and not to OnNotify;
        // OnApply returns nothing, so the answer is acceptance regardless.
        if (IsApplyNotification(message, lParam))
        {
            OnApply();
            return AcceptApply(page);
        }
        if (lParam)
            OnNotify(reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_CLOSE:
        EndDialog(page, 0);
        return 0;
    }
    return 0;
}

bool PropPageBase_CL::IsApplyNotification(UINT message, LPARAM lParam)
{
    return message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY;
}

void PropPageBase_CL::MarkChanged() const
{
    MarkPageChanged(m_dialog);
}

INT_PTR PropPageBase_CL::AcceptApply(HWND page)
{
    m_applied = 1;
    // The sheet takes its answer from DWLP_MSGRESULT, which counts only because the dialog
    // procedure then returns TRUE.
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}
