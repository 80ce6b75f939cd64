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

void MainWindow_CL::SetCompareMode(bool, int32_t)
{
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
