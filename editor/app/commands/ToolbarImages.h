#pragma once
// The images of the editor's toolbars and menus: the common controls' 15 standard small
// images, then the strip "menu_image.bmp" from the program folder (16 x 16 each, magenta
// transparent), so that image k of the strip has index 15 + k.
#include <windows.h>

#include <string>

constexpr int STANDARD_TOOLBAR_IMAGES = 15;

// Loads both into the toolbar's image list; a missing strip leaves only the standard ones.
// Returns the number of images in the list.
int LoadToolbarImages(HWND toolbar, const std::wstring& programFolder);
