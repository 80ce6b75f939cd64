#pragma once
// The dialogs and message boxes that stand over a window: while one is shown, its modal loop
// runs on the stack of the window's thread, and the window must outlive it.
#include <windows.h>

// A visible dialog or message box of the calling thread owned by the window, directly or
// through other owned windows, other than `except` (a modeless dialog that does not hold the
// thread); null when there is none.
HWND FindOwnedDialog(HWND owner, HWND except);
