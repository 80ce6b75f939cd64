#pragma once
// The watch list's context menu for one watch point and the commands it sends.
#include <windows.h>
#include <commctrl.h>

class PopupMenu_CL;
struct WatchEntry_ST;

constexpr int CMD_WATCHLIST_DEC_SIGNED = 4096;
constexpr int CMD_WATCHLIST_DEC_UNSIGNED = 4097;
constexpr int CMD_WATCHLIST_HEX = 4098;
constexpr int CMD_WATCHLIST_INT_FLOAT = 4099;
constexpr int CMD_WATCHLIST_LITTLE_ENDIAN = 4112;
constexpr int CMD_WATCHLIST_BIG_ENDIAN = 4113;
constexpr int CMD_WATCHLIST_DELETE = 4114;
constexpr int CMD_WATCHLIST_FIX_ADDRESS = 4128;
constexpr int CMD_WATCHLIST_UNFIX_ADDRESS = 4129;

// Builds the owner-drawn items for the watch point (icons from the toolbar's images) into
// a menu object without a menu yet; false when the menu cannot be made.
bool BuildWatchListMenu(PopupMenu_CL* menu, HIMAGELIST images, const WatchEntry_ST& entry);
// Applies a menu command to the watch point's display and address flags; false for a
// command that is not one of them (deleting is the list's own).
bool ApplyWatchListCommand(int command, WatchEntry_ST* entry);
