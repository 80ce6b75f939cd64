// Comparing with another running editor: choosing the partner and the difference searches
// the compare bar runs on its worker.
#include "editor/app/mainwindow/MainWindow.h"

#include "editor/app/compare/CompareSides.h"
#include "editor/app/compare/DialogCompare.h"
#include "editor/app/compare/DialogSelectCompareTarget.h"
#include "editor/app/compare/MainProgress.h"
#include "editor/app/startup/SaveData.h"

// Choosing a partner shows the compare bar and starts a first search at once; the two searches
// return nothing and leave their outcome in the progress object they are given.
void MainWindow_CL::OnCompareCommand()
{
    DialogSelectCompareTarget_CL dialog(this);
    // A zero from the dialog, or a missing bar, ends the command before any search starts.
    if (dialog.DoModal(0, 0, m_window) == 0 || !m_compareBar)
        return;
    m_compareBar->SetDumpView(m_dumpView.get());
    ShowWindow(m_compareBar->Window(), SW_SHOW);
    m_compareBar->FindNext(0);
    m_compareBarShown = 1;
}

void MainWindow_CL::FindPrevDifference(MainProgress_CL* progress, int slot)
{
    CompareSides_CL sides(*m_dumpView, g_SaveData.registryManager, slot, m_window, *progress);
    progress->m_Result = DifferenceSearch_CL(sides).FindPrev();
}

// Both searches dereference m_dumpView, so the view must exist before either runs.
void MainWindow_CL::FindNextDifference(MainProgress_CL* progress, int slot, bool fromCaret)
{
    CompareSides_CL sides(*m_dumpView, g_SaveData.registryManager, slot, m_window, *progress);
    progress->m_Result = DifferenceSearch_CL(sides).FindNext(fromCaret);
}
