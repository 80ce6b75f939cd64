#pragma once
// Every message box of the suite goes through ShowMessageBox so that tests can
// answer boxes instead of blocking on them.
#include <windows.h>

typedef int (*MessageBoxHandler)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Shows a message box (MessageBoxW unless a handler is installed) and returns the button pressed.
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Installs a handler that answers every message box instead of the system; nullptr restores
// MessageBoxW. Returns the handler that was installed before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
