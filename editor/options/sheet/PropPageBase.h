#pragma once
// Base of the settings sheet's pages: the dialog base plus the page protocol's shared parts,
// telling the sheet about a change and remembering that the page wrote its settings.
#include <windows.h>

#include "library/windows/SubClassDialogBase.h"

class PropPageBase_CL : public SubClassDialogBase_CL
{
public:
    // 1 once the page has written its settings in the sheet's last run.
    int Applied() const { return m_applied; }
    void ClearApplied() { m_applied = 0; }

    // Whether a WM_NOTIFY is the sheet's order to write the settings.
    static bool IsApplyNotification(UINT message, LPARAM lParam);

protected:
    // PSM_CHANGED for this page: the sheet enables its apply button.
    void MarkChanged() const;
    // Answers PSN_APPLY after the page wrote its settings: accepted, flag set.
    INT_PTR AcceptApply(HWND page);

    int m_applied = 0;
};
