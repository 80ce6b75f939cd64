// The commands whose dialogs belong to other parts of the editor: each has one handler here,
// which its dialog fills.
#include "editor/app/mainwindow/MainWindow.h"

void MainWindow_CL::OnDumpImageCommand()
{
}

void MainWindow_CL::OnFillCommand()
{
}

void MainWindow_CL::OnTextInputCommand()
{
}

void MainWindow_CL::OnSearchCommand(int)
{
}

void MainWindow_CL::OnCompareCommand()
{
}

