#pragma once
// The fill dialog: takes a byte pattern through the pattern input and fills the selected
// range with it, repeated, on the editing worker.
#include <windows.h>

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "editor/app/patterninput/SearchDataInput.h"

class BinDumpFillAreaDialog_CL : public BinDumpDialogBase_CL
{
public:
    explicit BinDumpFillAreaDialog_CL(BinDumpModel_CL& view);
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    SearchDataInput_CL& Input() { return m_input; }
    ControlBase_CL* FillButton() const { return m_fillButton; }

private:
    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    void OnNotify(const NMHDR* header) override;
    void Fill();

    SearchDataInput_CL m_input;
    ControlBase_CL* m_fillButton;
};
