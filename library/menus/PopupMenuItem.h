#pragma once
// One owner-drawn menu item's record: the MENUITEMINFOW given to the menu, whose hbmpItem
// field carries the item's icon index in the image list (-1: no icon), never a bitmap.
#include <windows.h>

struct PopupMenuItem_ST
{
    PopupMenuItem_ST()
    {
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING | MIIM_FTYPE;
        info.fType = MFT_OWNERDRAW;
    }

    int IconIndex() const { return static_cast<int>(reinterpret_cast<INT_PTR>(info.hbmpItem)); }
    void SetIconIndex(int index) { info.hbmpItem = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(index)); }

    MENUITEMINFOW info = {};
};
