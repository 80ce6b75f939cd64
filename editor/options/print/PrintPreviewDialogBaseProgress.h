#pragma once
// The progress dialog of one print job: shown at once, with a cancel button; its worker
// runs the dialog's print job and then closes it.
#include "library/threads/EasyProgress.h"

class PrintPreviewDialogBase_CL;

class PrintPreviewDialogBaseProgress_CL : public EasyProgress_CL
{
public:
    explicit PrintPreviewDialogBaseProgress_CL(PrintPreviewDialogBase_CL* dialog);
    // Waits for the worker before the members go.
    ~PrintPreviewDialogBaseProgress_CL() override;
    void Run(UINT_PTR argument1, UINT_PTR argument2) override;
    void OnExit(int32_t cancelled) override;
    using EasyProgress_CL::Run;

private:
    PrintPreviewDialogBase_CL* m_dialog;
};
