#pragma once
// The relative go-to dialog: moves the caret by a signed distance; shows where it is now.
#include "editor/app/dialogs/BinDumpGotoDialog.h"

class BinDumpGotoRelativeDialog_CL : public BinDumpGotoDialog_CL
{
public:
    explicit BinDumpGotoRelativeDialog_CL(BinDumpModel_CL& view);
};
