/*
 * Opens the editing dialogs as local objects that live for one modal run. Searching, filling, text
 * input and the dump image go through RunOverView, which handles the focus. The replace and go-to
 * dialogs take another path: the executor calls the stored runner, which leads to
 * RunExecutorDialog.
 */
#include "editor/app/dialogs/EditDialogs.h"

#include "editor/app/dialogs/BinDumpFillAreaDialog.h"
#include "editor/app/dialogs/BinDumpGotoDialog.h"
#include "editor/app/dialogs/BinDumpGotoRelativeDialog.h"
#include "editor/app/dialogs/BinDumpInputTextDialog.h"
#include "editor/app/dialogs/BinDumpMisMatchSearchDialog.h"
#include "editor/app/dialogs/BinDumpReplaceDialog.h"
#include "editor/app/dialogs/BinDumpSaveDumpImageDialog.h"
#include "editor/app/dialogs/BinDumpSearchDialog.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/view/BinDump.h"

namespace
{
// Works with a null view window too: the dialog then runs without an owner and the focus is left
// alone.
void RunOverView(SubClassDialogBase_CL& dialog, BinDumpModel_CL& view)
{
    HWND window = view.GetViewWindow();
    dialog.DoModal(0, 0, window);
    if (window)
        SetFocus(window);
}
}

void RunSearchDialog(BinDump_CL& view, bool mismatch, const VoicePlayer& playVoice)
{
    BinDumpSearchDialog_CL search(view);
    BinDumpMisMatchSearchDialog_CL mismatchSearch(view);
    // Both dialogs are constructed, but only the chosen one is set up and run. One reference
    // serves for either because the mismatch dialog derives from the search dialog.
    BinDumpSearchDialog_CL& dialog = mismatch ? mismatchSearch : search;
    // The player and the key table must be set before the modal run, during which the dialog reads
    // them. An empty player makes the searches silent.
    dialog.SetVoicePlayer(playVoice);
    // The keys assigned to searching again work in the dialog with the editor's own key map.
    dialog.SetKeyTable(&view.GetKeyConverter().Table());
    RunOverView(dialog, view);
}

void RunFillDialog(BinDump_CL& view)
{
    BinDumpFillAreaDialog_CL dialog(view);
    RunOverView(dialog, view);
}

void RunTextInputDialog(BinDump_CL& view)
{
    BinDumpInputTextDialog_CL dialog(view);
    RunOverView(dialog, view);
}

void RunDumpImageDialog(BinDump_CL& view, int untitledNumber)
{
    BinDumpSaveDumpImageDialog_CL dialog(view, untitledNumber);
    RunOverView(dialog, view);
}

void InstallExecutorDialogs(BinDumpModel_CL& view)
{
    // The runner holds the view by reference, so the view must outlive any call of it. An action
    // of another type, or none, gets no runner.
    if (auto* action = dynamic_cast<BinDumpAction_CL*>(view.GetAction()))
        action->SetDialogRunner([&view](int commandId) { RunExecutorDialog(view, commandId); });
}

void RunExecutorDialog(BinDumpModel_CL& view, int commandId)
{
    // The executor gives the view the focus afterwards.
    HWND window = view.GetViewWindow();
    switch (commandId)
    {
    case CMD_REPLACE:
        BinDumpReplaceDialog_CL::RunReplaceDialogs(view);
        break;
    case CMD_MOVE_GOTO_ADDRESS:
    {
        // The braces are needed because a later case label may not jump past the dialog's
        // initialisation.
        BinDumpGotoDialog_CL dialog(view);
        dialog.DoModal(0, 0, window);
        break;
    }
    case CMD_MOVE_GOTO_RELATIVE:
    {
        BinDumpGotoRelativeDialog_CL dialog(view);
        dialog.DoModal(0, 0, window);
        break;
    }
    default:
        break;
    }
}
