#pragma once
// The messages by which the dump view reports to the window that hosts it.
#include <windows.h>

// A command ran (wParam: its identifier, lParam: the executor's result, 0 = not handled
// there), or (0, 0) after a key stroke or a mouse selection.
constexpr UINT UM_BINDUMP_NOTIFY = 0x500;
// The command changed what the host's menus and buttons depend on (wParam: identifier).
constexpr UINT UM_DOCUMENT_CHANGED = 0x501;
// The right button was released over the view.
constexpr UINT UM_BINDUMP_CONTEXT_MENU = 0x502;
// A first stroke of a two-stroke key waits (1, pointer to the status text), or no longer
// waits (0, 0).
constexpr UINT UM_KEY_CHORD_STATUS = 0x7F10;
