// Resource numbers of Corvelnaut, the editor, shared by the code and the resource script.
#pragma once

#define IDI_CORVELNAUT 101
#define IDR_MAIN_MENU 102

// Items of the File popup before the recent files: they are counted from the menu as
// loaded, this is how many the resource holds.
#define MAIN_MENU_FILE_ITEMS 14
