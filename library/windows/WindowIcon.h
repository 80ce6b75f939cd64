#pragma once
// The small icon of a window from the program's icon resources.
#include <windows.h>

// Sets the window's small icon to the program's icon resource iconId at the system's small
// icon size; nothing when the program has no such icon.
void SetSmallIconFromResource(HWND window, int iconId);
