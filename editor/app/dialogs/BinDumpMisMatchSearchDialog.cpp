/*
 * Gives the shared search dialog its mismatch title and its previous and next commands.
 */
#include "editor/app/dialogs/BinDumpMisMatchSearchDialog.h"

#include "editor/core/executor/CommandIds.h"

BinDumpMisMatchSearchDialog_CL::BinDumpMisMatchSearchDialog_CL(BinDumpModel_CL& view)
    : BinDumpSearchDialog_CL(view, L"不一致検索", CMD_MISMATCH_PREV, CMD_MISMATCH_NEXT)
{
}
