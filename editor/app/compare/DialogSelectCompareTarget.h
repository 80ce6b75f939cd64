#pragma once
// The dialog in which the user picks the running editor to compare with. Starting the
// comparison makes this editor the active side and the chosen one the passive side.
#include <windows.h>

#include <vector>

#include "editor/app/registry/InstanceRegistry.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

class MainWindow_CL;
class ListView_CL;

class DialogSelectCompareTarget_CL : public SubClassDialogBase_CL
{
public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 320;
    // Client rows under the list kept for the two buttons.
    static constexpr int BUTTON_BAND = 32;

    explicit DialogSelectCompareTarget_CL(MainWindow_CL* mainWindow);
    // Ends with 1 when a comparison was started, else 0.
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<InstanceRecord_ST*>& Candidates() const { return m_candidates; }
    ListView_CL* List() const { return m_list; }

private:
    void OnInitDialog();
    // Why no comparison can start now; null when one can.
    const wchar_t* Refusal() const;
    void FillList();
    // Widens the dialog so that both columns show their longest texts, within the work area.
    void WidenToColumns();
    void Layout();
    void StartCompare();
    void Close();

    MainWindow_CL* m_pMainWindow;
    ControlFactory_CL m_factory;
    ListView_CL* m_list = nullptr;
    ControlBase_CL* m_cancelButton = nullptr;
    std::vector<InstanceRecord_ST*> m_candidates;
    INT_PTR m_result = 0;
    // Whether this dialog set the registry's selection flag: only then does it clear it.
    bool m_selecting = false;
};
