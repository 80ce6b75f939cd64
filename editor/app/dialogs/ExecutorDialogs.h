#pragma once
// The dialogs that the command executor itself opens: the replace pair for CMD_REPLACE and
// the go-to dialogs for CMD_MOVE_GOTO_ADDRESS and CMD_MOVE_GOTO_RELATIVE. The editing core
// cannot reach the application's dialogs, so the application hands them to the executor.
class BinDumpModel_CL;

// Installs the dialogs in the view's executor; each runs modally over the view's window.
void InstallExecutorDialogs(BinDumpModel_CL& view);

// Runs the dialog of one of those commands over the view's window; other commands open nothing.
void RunExecutorDialog(BinDumpModel_CL& view, int commandId);
