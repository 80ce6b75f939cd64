/*
 * Supplies the fixed command sequence that LoadToolbarList falls back on when the stored count is
 * missing, negative or above TOOLBAR_LIST_MAX; a stored count of 0 gives an empty toolbar instead.
 */
#include "editor/app/settings/DefaultToolbar.h"

#include "editor/core/executor/CommandIds.h"

void GetDefaultToolbarCommands(std::vector<int>& list)
{
    // Each 0 takes up an entry of its own, so indexes into the list count the separators too.
    list = {CMD_FILE_NEW,         CMD_FILE_OPEN,         CMD_FILE_SAVE,     0,
            CMD_EDIT_UNDO,        CMD_EDIT_REDO,         0,                 CMD_EDIT_CUT,
            CMD_EDIT_COPY,        CMD_EDIT_PASTE,        0,                 CMD_GREP,
            0,                    CMD_SEARCH,            CMD_SEARCH_PREV,   CMD_SEARCH_NEXT,
            0,                    CMD_MISMATCH_SEARCH,   CMD_MISMATCH_PREV, CMD_MISMATCH_NEXT,
            0,                    CMD_REPLACE,           CMD_EDIT_FILL,     CMD_COMPARE,
            0,                    CMD_MOVE_GOTO_ADDRESS, 0,                 CMD_WATCH_ADD,
            CMD_WATCH_PREV,       CMD_WATCH_NEXT,        0,                 CMD_APP_SETTINGS,
            CMD_SUPPORT_SITE};
}
