/*
 * Lends a worker to the preview dialog's print job: Run passes this object to RunPrintJob, logs an
 * exception that escapes it, and then posts the close.
 */
#include "editor/options/print/PrintPreviewDialogBaseProgress.h"

#include "editor/options/print/PrintPreviewDialogBase.h"
#include "library/log/LogFile.h"

namespace
{
const wchar_t TITLE[] = L"印刷中";
}

PrintPreviewDialogBaseProgress_CL::PrintPreviewDialogBaseProgress_CL(PrintPreviewDialogBase_CL* dialog)
    : EasyProgress_CL(TITLE, true), m_dialog(dialog)
{
    SetShowDelay(0);
}

PrintPreviewDialogBaseProgress_CL::~PrintPreviewDialogBaseProgress_CL()
{
    // Joining in the base destructor would be too late, with this class's part already gone.
    JoinWorker();
}

void PrintPreviewDialogBaseProgress_CL::Run(UINT_PTR, UINT_PTR)
{
    // The dialog must close however the job ends, or the user-interface thread waits forever.
    try
    {
        m_dialog->RunPrintJob(this);
    }
    catch (...)
    {
        WriteLog(g_LogFile, L"印刷中に例外が発生しました。");
    }
    PostClose();
}

void PrintPreviewDialogBaseProgress_CL::OnExit(int32_t)
{
}
