/*
 * Loads a module icon at the system's small size and sets it on the window; a failed load changes
 * nothing.
 */
#include "library/windows/WindowIcon.h"

void SetSmallIconFromResource(HWND window, int iconId)
{
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    if (icon)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}
