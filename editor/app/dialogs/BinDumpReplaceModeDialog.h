#pragma once
// The replace-mode bar that follows a replace dialog whose search found a hit: replaces the
// current hit and moves on, skips it, replaces all remaining hits, or stops.
#include <windows.h>

#include "editor/app/dialogs/BinDumpDialogBase.h"

class BinDumpReplaceModeDialog_CL : public BinDumpDialogBase_CL
{
public:
    explicit BinDumpReplaceModeDialog_CL(BinDumpModel_CL& view);

    ControlBase_CL* ReplaceButton() const { return m_replaceButton; }
    ControlBase_CL* SkipButton() const { return m_skipButton; }
    ControlBase_CL* ReplaceAllButton() const { return m_replaceAllButton; }

private:
    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    void ReplaceAndFindNext();
    void Skip();
    void ReplaceAll();

    ControlBase_CL* m_replaceButton;
    ControlBase_CL* m_skipButton;
    ControlBase_CL* m_replaceAllButton;
};
