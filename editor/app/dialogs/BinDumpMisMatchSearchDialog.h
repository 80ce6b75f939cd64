#pragma once
// The mismatch-search dialog: finds the next position at which the document stops repeating
// the pattern; otherwise the search dialog.
#include "editor/app/dialogs/BinDumpSearchDialog.h"

class BinDumpMisMatchSearchDialog_CL : public BinDumpSearchDialog_CL
{
public:
    explicit BinDumpMisMatchSearchDialog_CL(BinDumpModel_CL& view);
};
