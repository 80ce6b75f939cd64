#include "library/controls/ListView.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace
{
const int TEXT_LIMIT = 512;  // characters of a title or cell that are measured
const int TEXT_INDENT = 6;

std::wstring CellText(HWND list, int row, int column)
{
    std::vector<wchar_t> text(TEXT_LIMIT, L'\0');
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = TEXT_LIMIT;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text.data();
}
}

int ListView_CL::AddColumn(int width, int format, const wchar_t* text)
{
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(text ? text : L"");
    column.iSubItem = 0;
    int index = static_cast<int>(
        SendMessageW(m_window, LVM_INSERTCOLUMNW, static_cast<WPARAM>(m_columnCount), reinterpret_cast<LPARAM>(&column)));
    if (index >= 0)
        ++m_columnCount;
    return index;
}

LRESULT ListView_CL::SetItem(const wchar_t* text, int item, int subItem, int image, LPARAM itemData)
{
    if (subItem != 0)
        return SetSubItem(text, item, subItem, image, 0);
    LVITEMW entry = {};
    entry.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    entry.iItem = item;
    entry.pszText = const_cast<wchar_t*>(text ? text : L"");
    entry.iImage = image;
    entry.lParam = itemData;
    return SendMessageW(m_window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
}

LRESULT ListView_CL::SetSubItem(const wchar_t* text, int item, int subItem, int image, LPARAM)
{
    LVITEMW entry = {};
    entry.mask = LVIF_TEXT | LVIF_IMAGE;
    entry.iItem = item;
    entry.iSubItem = subItem;
    entry.pszText = const_cast<wchar_t*>(text ? text : L"");
    entry.iImage = image;
    return SendMessageW(m_window, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&entry));
}

void ListView_CL::AddExtendedStyle(DWORD styles)
{
    SendMessageW(m_window, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
}

void ListView_CL::DeleteAllItems()
{
    SendMessageW(m_window, LVM_DELETEALLITEMS, 0, 0);
}

void ListView_CL::SetRedraw(bool redraw)
{
    SendMessageW(m_window, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
    if (redraw)
        InvalidateRect(m_window, nullptr, TRUE);
}

int ListView_CL::ItemCount() const
{
    return m_window ? static_cast<int>(SendMessageW(m_window, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int ListView_CL::SelectedRow() const
{
    if (!m_window)
        return -1;
    return static_cast<int>(SendMessageW(m_window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void ListView_CL::SelectRow(int row)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(m_window, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(m_window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void ListView_CL::UseFramedGrid()
{
    SetWindowLongPtrW(m_window, GWL_EXSTYLE, GetWindowLongPtrW(m_window, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
}

void ListView_CL::FitColumn(int column, int minimumWidth)
{
    if (!m_window)
        return;
    std::vector<wchar_t> title(TEXT_LIMIT, L'\0');
    LVCOLUMNW header = {};
    header.mask = LVCF_TEXT;
    header.pszText = title.data();
    header.cchTextMax = TEXT_LIMIT;
    SendMessageW(m_window, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&header));
    // The title has no icon beside it.
    int width = std::max(minimumWidth, GetTextWidth(title.data()) + TextPadding());
    // The icon and the padding are the same in every row: measured once, the texts alone per row
    // (the watch list fits its columns on every edit).
    const int beside = CellWidthFor(column, nullptr);
    const int rows = ItemCount();
    for (int row = 0; row < rows; ++row)
    {
        const std::wstring text = CellText(m_window, row, column);
        if (!text.empty())
            width = std::max(width, beside + GetTextWidth(text.c_str()));
    }
    SendMessageW(m_window, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0));
}

int ListView_CL::TextPadding() const
{
    // The list draws its texts inset from the cell's edges (and its owners 6 pixels in): a unit
    // and those pixels leave room on both sides.
    return MeasureLayoutUnit(m_font).cx + TEXT_INDENT;
}

int ListView_CL::CellWidthFor(int column, const wchar_t* text) const
{
    // The first column also shows the rows' icons and check boxes.
    int icon = 0;
    for (int list : {LVSIL_SMALL, LVSIL_STATE})
    {
        HIMAGELIST images =
            m_window ? reinterpret_cast<HIMAGELIST>(SendMessageW(m_window, LVM_GETIMAGELIST, list, 0)) : nullptr;
        int iconWidth = 0;
        int iconHeight = 0;
        if (column == 0 && images && ImageList_GetIconSize(images, &iconWidth, &iconHeight))
            icon += iconWidth;
    }
    return icon + GetTextWidth(text ? text : L"") + TextPadding();
}

int ListView_CL::WidthToShowColumns() const
{
    int columns = 0;
    for (int column = 0; m_window && column < m_columnCount; ++column)
        columns += static_cast<int>(SendMessageW(m_window, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    return WidthAround(columns);
}

int ListView_CL::WidthAround(int columnsWidth, bool withScrollBar) const
{
    if (!m_window)
        return columnsWidth;
    // The frame around the client area, without the scroll bar the list shows now: whether it
    // shows one depends on its rows and its height, so the caller says whether room for one
    // is kept.
    RECT window = {};
    RECT client = {};
    GetWindowRect(m_window, &window);
    ::GetClientRect(m_window, &client);
    int frame = (window.right - window.left) - client.right;
    if (GetWindowLongPtrW(m_window, GWL_STYLE) & WS_VSCROLL)
        frame -= GetSystemMetrics(SM_CXVSCROLL);
    return columnsWidth + std::max(0, frame) + (withScrollBar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}
