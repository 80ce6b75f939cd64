/*
 * Sets up the shared go-to dialog in relative mode with its own radix flag.
 */
#include "editor/app/dialogs/BinDumpGotoRelativeDialog.h"

#include "editor/core/viewmodel/BinDumpModel.h"

BinDumpGotoRelativeDialog_CL::BinDumpGotoRelativeDialog_CL(BinDumpModel_CL& view)
    : BinDumpGotoDialog_CL(view, true, &view.m_RelativeGoToHex)
{
}
