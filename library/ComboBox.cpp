/*
 * Creates an extended combo box sized in characters, appends items with an image and reads back
 * the text. AddItem returns -1 and GetText an empty string while there is no window.
 */
#include "library/ComboBox.h"

#include <commctrl.h>

#include <new>
#include <vector>

HWND ComboBox_CL::Create(HWND parent, int columns, int rows, DWORD style, int x, int y)
{
    // A style of 0 takes the default; any other gets fixed bits added, which a caller therefore
    // cannot leave out.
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
    // The count as index appends the item: with 3 items present the new one gets index 3.
    item.iItem = SendMessageW(m_window, CB_GETCOUNT, 0, 0);
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.iImage = image;
    item.iSelectedImage = image;
    item.iIndent = 0;
    return static_cast<int>(SendMessageW(m_window, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

std::wstring ComboBox_CL::GetText() const
{
    // The extended box's own window text is not the edit text: ask the inner combo box.
    HWND combo = m_window ? reinterpret_cast<HWND>(SendMessageW(m_window, CBEM_GETCOMBOCONTROL, 0, 0)) : nullptr;
    if (!combo)
        return std::wstring();
    try
    {
        int length = GetWindowTextLengthW(combo);
        // The length excludes the terminating zero, hence one more element.
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
        int copied = GetWindowTextW(combo, buffer.data(), length + 1);
        return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
    }
    catch (const std::bad_alloc&)
    {
        return std::wstring();
    }
}
