#pragma once
// The compare bar: a small modeless dialog over the active side of a comparison that
// searches the previous or next difference, arranges the two editors side by side and
// ends the comparison. It is made hidden with the main window and lives as long as it, on
// both sides; it also keeps the timer that notices a partner that went away.
#include <windows.h>

#include <cstdint>

#include "editor/app/compare/DifferenceSearch.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

class BinDump_CL;
class MainWindow_CL;

class DialogCompare_CL : public SubClassDialogBase_CL
{
public:
    static constexpr UINT_PTR TIMER_PARTNER_CHECK = 0x11221240;
    static constexpr UINT PARTNER_CHECK_MS = 1000;

    explicit DialogCompare_CL(MainWindow_CL* mainWindow);
    // Destroys the bar's window when it still exists.
    ~DialogCompare_CL() override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Makes the bar, hidden, owned by the main window.
    HWND Create();
    // The view the searches move; set before each comparison.
    void SetDumpView(BinDump_CL* view) { m_pView = view; }
    // The searches with their result handling: the caret moves to the difference, or a
    // message says that nothing differs, that the search was cancelled or failed.
    void FindNext(int fromCaret);
    void FindPrev();
    // While on, a partner that has ended (or whose window has gone) ends the comparison.
    void WatchPartner(bool on);
    // A partner that went away ends the comparison on this side; the timer's work.
    void CheckPartner();

    HWND PrevButton() const { return ButtonWindow(m_prevIndex); }
    HWND NextButton() const { return ButtonWindow(m_nextIndex); }
    HWND CancelButton() const { return ButtonWindow(m_cancelIndex); }
    HWND ArrangeButton() const { return ButtonWindow(m_arrangeIndex); }

private:
    void OnInitDialog();
    void OnCommand(UINT id);
    // Runs one search over the bar with the view's worker flag set; false when no
    // comparison runs.
    bool RunSearch(UINT_PTR selector, int fromCaret, const wchar_t* title, DifferenceSearch_CL::Result_ST* result);
    void ShowResult(const DifferenceSearch_CL::Result_ST& result);
    void ArrangeWindows();
    HWND ButtonWindow(int index) const;

    MainWindow_CL* m_pMainWindow;
    BinDump_CL* m_pView = nullptr;
    ControlFactory_CL m_factory;
    int m_prevIndex = -1;
    int m_nextIndex = -1;
    int m_cancelIndex = -1;
    int m_arrangeIndex = -1;
    // The partner's process when the comparison started.
    DWORD m_partnerProcess = 0;
};
