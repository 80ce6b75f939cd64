#include "editor/options/sheet/PropPageBase.h"

#include <prsht.h>

#include "editor/options/sheet/PropSheet.h"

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
    SetWindowLongPtrW(page, DWLP_MSGRESULT, PSNRET_NOERROR);
    return TRUE;
}
