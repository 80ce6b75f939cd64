// The document through the dump view: its state for the menus and the status bar, opening
// and saving, and what other programs' messages do to it.
#include "editor/app/mainwindow/MainWindow.h"

#include "editor/app/startup/SaveData.h"

const wchar_t* MainWindow_CL::InputModeText() const
{
    return g_SaveData.inputModeOverwrite ? L"上書き" : L"挿入";
}

bool MainWindow_CL::IsDocumentModified()
{
    return false;
}

void MainWindow_CL::CloseDocument()
{
    g_SaveData.currentPath.clear();
}

DocumentSnapshot_ST MainWindow_CL::ReadSnapshot()
{
    return DocumentSnapshot_ST();
}

HRESULT MainWindow_CL::OpenFile(const std::wstring&)
{
    return E_NOTIMPL;
}

HRESULT MainWindow_CL::Save()
{
    return 0;
}

bool MainWindow_CL::IsWorkerRunning()
{
    return false;
}

void MainWindow_CL::ServeExchangeBlock(int32_t, int64_t, int64_t)
{
}

void MainWindow_CL::SetCompareMode(bool on, int32_t slot)
{
    {
        Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
        if (on)
        {
            g_SaveData.partnerRecord = &g_SaveData.registry->records[slot];
            g_SaveData.compareOn = 1;
            g_SaveData.activeSide = 0;
            if (g_SaveData.ownRecord)
                g_SaveData.ownRecord->flags |= INSTANCE_FLAG_COMPARING;
        }
        else
        {
            if (g_SaveData.activeSide && g_SaveData.compareBar)
            {
                ShowWindow(g_SaveData.compareBar, SW_HIDE);
                m_compareBarShown = 0;
            }
            g_SaveData.compareOn = 0;
            g_SaveData.activeSide = 0;
            if (g_SaveData.ownRecord)
                g_SaveData.ownRecord->flags &= ~INSTANCE_FLAG_COMPARING;
            g_SaveData.partnerRecord = nullptr;
        }
        // The passive side follows its partner and takes no input of its own.
        EnableWindow(m_window, on ? FALSE : TRUE);
    }
}

void MainWindow_CL::SyncScroll(int64_t, int64_t)
{
}

void MainWindow_CL::ServeCompareMapping(int64_t, int64_t)
{
}

void MainWindow_CL::SelectRange(int64_t, int64_t)
{
}

void MainWindow_CL::JumpTo(int64_t)
{
}
