#pragma once
// The recent-file items of the main menu's File popup: "01: " and the path, shortened to a
// menu's width, with the commands CMD_RECENT_FILE_FIRST + i behind the popup's own items.
#include <windows.h>

#include <string>
#include <vector>

// Replaces every item of popup 0 from position baseCount on by one item per history entry,
// newest first, at most CMD_RECENT_FILE_COUNT (more would take other commands' numbers);
// redraws the window's menu bar when a window is given.
void RebuildRecentFilesMenu(HMENU menuBar, int baseCount, const std::vector<std::wstring>& history, HWND window);
// "%02d: " with number, then the path with its middle replaced by an ellipsis where it is
// wider than 320 pixels in the menu font.
std::wstring RecentFileMenuText(int number, const std::wstring& path);
