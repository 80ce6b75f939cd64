#pragma once
// Placing dialogs and property sheets over the window that owns them, and keeping the
// size of a sizable dialog.
#include <windows.h>

#include <prsht.h>

// Moves the window (size and z-order kept) so that a box of its client size is centred on
// the owner's window rectangle, or on the full-screen area when the owner is minimised
// or missing. The window is detached from any parent first.
void CenterWindowOnOwner(HWND owner, HWND window, UINT_PTR ignored = 0);

// A rectangle of the size centred on the full-screen area.
RECT CenteredOnScreen(int width, int height);

// For WM_SIZING: widens or heightens the dragged rectangle to the least size, moving the
// edge being dragged (the right or bottom one when a corner or no edge is named).
void KeepMinimumSize(WPARAM edge, RECT* rect, int minWidth, int minHeight);

// Sheet callback (PSH_USECALLBACK): at PSCB_INITIALIZED puts PropertySheetCenterProc in
// front of the sheet's procedure, which it keeps in the sheet's user data.
int CALLBACK PropertySheetCallback(HWND sheet, UINT message, LPARAM lParam);

// Centres the sheet's window rectangle on its parent's whenever it is shown or hidden.
LRESULT CALLBACK PropertySheetCenterProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam);
