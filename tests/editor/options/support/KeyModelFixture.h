#pragma once
// The main window's key-assignment model as it stands after a start without a saved key map:
// the command groups and the built-in keys.
#include "editor/app/commands/CommandTable.h"
#include "editor/core/keys/KeyAssignModel.h"

inline void BuildDefaultKeyModel(KeyAssignModel_ST* model)
{
    AddCommandGroups(model, false);
    model->GetConverter().Table().ResetToDefaults();
    model->ApplyKeyTable(model->GetConverter());
}
