/*
 * Adds tabs by message to the control's window, and answers -1 while there is none.
 */
#include "library/controls/Tab.h"

#include <commctrl.h>

int Tab_CL::InsertItem(const wchar_t* text, int image, int index, LPARAM itemData)
{
    if (!m_window)
        return -1;
    // The count is the index just past the last tab: with 3 tabs, -1 becomes 3.
    if (index == -1)
        index = static_cast<int>(SendMessageW(m_window, TCM_GETITEMCOUNT, 0, 0));
    TCITEMW item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.iImage = image;
    item.lParam = itemData;
    return static_cast<int>(
        SendMessageW(m_window, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
