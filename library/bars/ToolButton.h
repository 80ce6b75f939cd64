#pragma once
// One toolbar button's record: the TBBUTTON handed to the toolbar as it is, the tool-tip
// text (owned by the caller, who keeps it alive while the toolbar lives) and the button's
// index in the toolbar (-1: the record is not in use).
#include <windows.h>
#include <commctrl.h>

struct ToolButton_ST
{
    ToolButton_ST()
    {
        button.fsState = TBSTATE_ENABLED;
    }

    TBBUTTON button = {};
    const wchar_t* toolTip = nullptr;
    int buttonIndex = -1;
};
