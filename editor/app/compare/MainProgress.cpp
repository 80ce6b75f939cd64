/*
 * Runs one difference search on the progress dialog's worker thread and asks the dialog to close
 * when the search is over.
 */
#include "editor/app/compare/MainProgress.h"

#include <new>

#include "editor/app/mainwindow/MainWindow.h"

MainProgress_CL::MainProgress_CL(MainWindow_CL* mainWindow, int partnerSlot)
    : EasyProgress_CL(L"タイトル", true), m_pMainWindow(mainWindow), m_partnerSlot(partnerSlot)
{
    SetShowDelay(PROGRESS_SHOW_DELAY);
}

MainProgress_CL::~MainProgress_CL()
{
    JoinWorker();
}

void MainProgress_CL::Run(UINT_PTR selector, UINT_PTR argument)
{
    // Nothing may unwind out of the thread.
    try
    {
        if (selector == SEARCH_PREV)
            m_pMainWindow->FindPrevDifference(this, m_partnerSlot);
        else
            m_pMainWindow->FindNextDifference(this, m_partnerSlot, argument != 0);
    }
    catch (const std::bad_alloc&)
    {
        // The reset leaves position and noDifference at 0 beside the error.
        m_Result = DifferenceSearch_CL::Result_ST();
        m_Result.result = E_OUTOFMEMORY;
    }
    // Also reached after a failed allocation, so the dialog does not stay open.
    PostClose();
}
