/*
 * Registers the control classes from the initialiser of a function-local static, which C++ runs
 * once even when several threads arrive together.
 */
#include "library/controls/CommonControls.h"

#include <windows.h>
#include <commctrl.h>

void EnsureCommonControls()
{
    static const bool done = [] {
        INITCOMMONCONTROLSEX init = {sizeof(init), ICC_USEREX_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)done;
}
