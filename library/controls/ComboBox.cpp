#include "library/controls/ComboBox.h"

#include <commctrl.h>

#include <new>
#include <vector>

HWND ComboBox_CL::Create(HWND parent, int columns, int rows, DWORD style, int x, int y)
{
    DWORD windowStyle = style == 0 ? STYLE_DEFAULT : (style | 0x56010002);
    int width = columns * GetTextWidth(L"W");
    int height = rows * GetTextHeight(L"M");
    return CreateControlWindow(parent, 0, WC_COMBOBOXEXW, L"", windowStyle, x, y, width, height);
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
    return static_cast<int>(SendMessageW(m_window, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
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
