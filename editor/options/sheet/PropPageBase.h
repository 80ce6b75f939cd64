#pragma once
// Base of the settings sheet's pages: the page protocol every page follows. The page builds
// its controls when it is created, tells the sheet about every change (MarkChanged), and
// writes its settings when the sheet applies, which also sets the applied flag.
#include <windows.h>

#include "library/windows/SubClassDialogBase.h"

class PropPageBase_CL : public SubClassDialogBase_CL
{
public:
    // WM_INITDIALOG builds and shows the page; WM_COMMAND, the scroll messages and WM_NOTIFY
    // go to the handlers below, PSN_APPLY to OnApply; WM_CLOSE ends the page with 0.
    INT_PTR DialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;

    // 1 once the page has written its settings in the sheet's last run.
    int Applied() const { return m_applied; }
    void ClearApplied() { m_applied = 0; }

    // Whether a WM_NOTIFY is the sheet's order to write the settings.
    static bool IsApplyNotification(UINT message, LPARAM lParam);

protected:
    virtual void OnInitPage(HWND page) {}
    virtual void OnCommand(WPARAM wParam, LPARAM lParam) {}
    // WM_HSCROLL (track bars) and WM_VSCROLL (up-down controls).
    virtual void OnScroll(UINT message, WPARAM wParam, LPARAM lParam) {}
    virtual void OnNotify(const NMHDR* header) {}
    virtual void OnApply() {}

    // PSM_CHANGED for this page: the sheet enables its apply button.
    void MarkChanged() const;
    // Answers PSN_APPLY after the page wrote its settings: accepted, flag set.
    INT_PTR AcceptApply(HWND page);

    int m_applied = 0;
};
