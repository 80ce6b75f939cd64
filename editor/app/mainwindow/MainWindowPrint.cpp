// The print commands: each connects the printer first, restoring the saved one, and gives
// its handles back when it is done.
#include "editor/app/mainwindow/MainWindow.h"

#include "editor/app/mainwindow/PrinterConnectGuard.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/options/print/PrintPreviewDialog.h"
#include "library/settings/Inifile.h"
#include "library/windows/UserMessage.h"

// Setup, print and preview share one connection check; setup then ends after its page dialog,
// while the other two use one preview object, which prints directly or is shown. A print called
// off in its dialog skips the final view refresh.
void MainWindow_CL::OnPrintCommand(int command)
{
    // Declared before the preview dialog, so destroyed after it: the dialog holds a pointer to
    // m_printer.
    PrinterConnectGuard_CL guard(m_printer, m_window, m_printerRestoreTimeoutMs, m_printerRestore);
    if (!guard.Connected())
    {
        ShowMessageBox(m_window, guard.FailureText().c_str(), EDITOR_NAME, MB_OK | MB_ICONWARNING);
        return;
    }
    if (command == CMD_FILE_PRINT_SETUP)
    {
        m_printer.ShowPageSetupDialog(m_window);
        return;
    }
    PrintPreviewDialog_CL dialog(&m_printer, m_window, m_dumpView.get(), &g_Inifile);
    dialog.SetToolbarImages(m_toolbar ? m_toolbar->GetImageList() : nullptr);
    if (command == CMD_FILE_PRINT)
    {
        // The preview is not shown on this path, so the pages are measured explicitly.
        dialog.MeasurePages();
        if (dialog.ShowPrintDialog(m_window) != PD_RESULT_PRINT)
            return;
        dialog.Print(m_window);
    }
    else
    {
        dialog.DoModal(0, 0, m_window);
    }
    m_dumpView->RefreshAfterEdit(m_dumpView->m_Caret, false);
}
