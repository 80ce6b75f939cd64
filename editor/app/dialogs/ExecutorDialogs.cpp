/*
 * Lets the executor open application dialogs through a callback: the install function stores it,
 * and the run function picks the modal dialog by command id.
 */
#include "editor/app/dialogs/ExecutorDialogs.h"

#include "editor/app/dialogs/BinDumpGotoDialog.h"
#include "editor/app/dialogs/BinDumpGotoRelativeDialog.h"
#include "editor/app/dialogs/BinDumpReplaceDialog.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"

void InstallExecutorDialogs(BinDumpModel_CL& view)
{
    // The callback captures the view by reference and must not be called after the view is gone.
    // If the cast gives null, nothing is installed.
    if (auto* action = dynamic_cast<BinDumpAction_CL*>(view.GetAction()))
        action->SetDialogRunner([&view](int commandId) { RunExecutorDialog(view, commandId); });
}

void RunExecutorDialog(BinDumpModel_CL& view, int commandId)
{
    switch (commandId)
    {
    case CMD_REPLACE:
        BinDumpReplaceDialog_CL::RunReplaceDialogs(view);
        break;
    case CMD_MOVE_GOTO_ADDRESS:
    {
        // The dialog lives in its own scope and is destroyed when the case ends.
        BinDumpGotoDialog_CL dialog(view);
        dialog.DoModal(0, 0, view.GetViewWindow());
        break;
    }
    case CMD_MOVE_GOTO_RELATIVE:
    {
        BinDumpGotoRelativeDialog_CL dialog(view);
        dialog.DoModal(0, 0, view.GetViewWindow());
        break;
    }
    default:
        break;
    }
}
