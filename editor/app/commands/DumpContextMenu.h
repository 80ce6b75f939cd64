#pragma once
// The dump view's context menu: owner-drawn items with icons from the toolbar's image list,
// greyed from the document's state, their texts (keys included) from the key model.
#include <windows.h>
#include <commctrl.h>

class PopupMenu_CL;
struct KeyAssignModel_ST;

struct DumpMenuState_ST
{
    bool canUndo = false;
    bool canRedo = false;
    bool documentEmpty = true;
    bool selectionEmpty = true;
    bool canPaste = false;  // the clipboard holds data for pasting
};

// Builds the items into a menu object without a menu yet; false when the menu cannot be
// made. The caller shows it (TrackPopupMenu) while the object lives.
bool BuildDumpContextMenu(PopupMenu_CL* menu, HIMAGELIST images, const DumpMenuState_ST& state,
                          KeyAssignModel_ST* model);
