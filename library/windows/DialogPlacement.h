#pragma once
// Placing dialogs and property sheets over the window that owns them.
#include <windows.h>

#include <prsht.h>

// Moves the window (size and z-order kept) so that a box of its client size is centred on
// the owner's window rectangle, or on the full-screen area when the owner is minimised
// or missing. The window is detached from any parent first.
void CenterWindowOnOwner(HWND owner, HWND window, UINT_PTR ignored = 0);

// Sheet callback (PSH_USECALLBACK): at PSCB_INITIALIZED puts PropertySheetCenterProc in
// front of the sheet's procedure, which it keeps in the sheet's user data.
int CALLBACK PropertySheetCallback(HWND sheet, UINT message, LPARAM lParam);

// Centres the sheet's window rectangle on its parent's whenever it is shown or hidden.
LRESULT CALLBACK PropertySheetCenterProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam);
