// The commands whose dialogs belong to other parts of the editor: each has one handler here,
// which its dialog fills.
#include "editor/app/mainwindow/MainWindow.h"

void MainWindow_CL::OnPrintCommand(int)
{
}

void MainWindow_CL::OnCompareCommand()
{
}
