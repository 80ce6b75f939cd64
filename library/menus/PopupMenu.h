#pragma once
// A menu whose items the program draws, each with an icon from the toolbar's image list,
// its label and its shortcut text ("元に戻す\tCtrl+Z"). Every owner-drawn item carries the
// object as its item data; HandleOwnerDrawnMenu measures and paints them. The object must
// live as long as its menu is shown.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "library/menus/PopupMenuItem.h"

class PopupMenu_CL
{
public:
    PopupMenu_CL() = default;
    PopupMenu_CL(const PopupMenu_CL&) = delete;
    PopupMenu_CL& operator=(const PopupMenu_CL&) = delete;
    // Destroys the menu when there is one.
    virtual ~PopupMenu_CL();
    virtual HMENU CreatePopup();
    virtual HMENU CreateMenuBar();

    // The record of index; asking for the index one past the last appends a fresh record.
    // Null for any index beyond.
    PopupMenuItem_ST* GetItem(size_t index);
    // The first record with the command; null when none has it.
    const PopupMenuItem_ST* FindItem(UINT command) const;
    // Appends an owner-drawn item with its record at the end of the menu (the text is copied
    // by the menu); false when the menu refused it.
    bool AddItem(UINT command, const std::wstring& text, int iconIndex, UINT state = 0);
    // Appends a plain separator, which has no record.
    bool AddSeparator();

    HMENU Handle() const { return m_menu; }
    void SetImageList(HIMAGELIST images) { m_images = images; }
    HIMAGELIST ImageList() const { return m_images; }
    size_t ItemCount() const { return m_items.size(); }

private:
    HMENU m_menu = nullptr;
    std::vector<PopupMenuItem_ST> m_items;
    HIMAGELIST m_images = nullptr;
};

// WM_MEASUREITEM and WM_DRAWITEM of owner-drawn menu items made by a PopupMenu_CL; true when
// the message was such an item's. Other control types are left alone.
bool HandleOwnerDrawnMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
