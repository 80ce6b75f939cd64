#include "library/controls/ComboBox.h"

#include <commctrl.h>

#include <algorithm>
#include <new>
#include <vector>

HWND ComboBox_CL::Create(HWND parent, int columns, int rows, DWORD style, int x, int y)
{
    DWORD windowStyle = style == 0 ? STYLE_DEFAULT : (style | 0x56010002);
    int width = columns * GetTextWidth(L"W");
    int height = rows * GetTextHeight(L"M");
    m_dropRows = rows;
    return CreateControlWindow(parent, 0, WC_COMBOBOXEXW, L"", windowStyle, x, y, width, height);
}

void ComboBox_CL::FitDropDownToItems()
{
    // The extended box makes its inner combo box without integral height: the dropped list
    // is as tall as that box was sized, whatever it holds. The inner box's window is its
    // closed field; sized with the field and the items' rows, it drops exactly those rows.
    HWND combo = m_window ? reinterpret_cast<HWND>(SendMessageW(m_window, CBEM_GETCOMBOCONTROL, 0, 0)) : nullptr;
    if (!combo)
        return;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const int rows = std::max(1, std::min(count, m_dropRows));
    const int itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    RECT field = {};
    if (itemHeight <= 0 || !GetComboBoxInfo(combo, &info) || !GetWindowRect(combo, &field))
        return;
    RECT list = {};
    RECT listClient = {};
    int listFrame = 2 * GetSystemMetrics(SM_CYBORDER);
    if (info.hwndList && GetWindowRect(info.hwndList, &list) && ::GetClientRect(info.hwndList, &listClient))
        listFrame = (list.bottom - list.top) - listClient.bottom;
    SetWindowPos(combo, nullptr, 0, 0, field.right - field.left,
                 (field.bottom - field.top) + rows * itemHeight + listFrame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ComboBox_CL::AddItem(const wchar_t* text, int image)
{
    if (!m_window)
        return -1;
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT;
    item.iItem = SendMessageW(m_window, CB_GETCOUNT, 0, 0);
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.iImage = image;
    item.iSelectedImage = image;
    item.iIndent = 0;
    const int index = static_cast<int>(SendMessageW(m_window, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // Past the rows given at creation the list keeps its height.
    if (index >= 0 && index < m_dropRows)
        FitDropDownToItems();
    return index;
}

std::wstring ComboBox_CL::GetText() const
{
    if (!m_window)
        return std::wstring();
    // The extended box's own window text is not what it shows, and its inner combo box is
    // owner-drawn without strings: read the edit box, or without one the selected item.
    try
    {
        HWND edit = reinterpret_cast<HWND>(SendMessageW(m_window, CBEM_GETEDITCONTROL, 0, 0));
        if (edit)
            return TextOf(edit);
        LRESULT selected = SendMessageW(m_window, CB_GETCURSEL, 0, 0);
        if (selected == CB_ERR)
            return std::wstring();
        std::vector<wchar_t> buffer(1024, L'\0');
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = selected;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        if (!SendMessageW(m_window, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
            return std::wstring();
        buffer.back() = L'\0';
        return std::wstring(item.pszText);
    }
    catch (const std::bad_alloc&)
    {
        return std::wstring();
    }
}
