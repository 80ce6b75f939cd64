#pragma once
// A report-style list view that counts the columns it added.
#include "library/controls/ControlBase.h"

class ListView_CL : public ControlBase_CL
{
public:
    ListView_CL() : ControlBase_CL(KIND_LISTVIEW), m_columnCount(0) {}

    // Appends a column; returns its index or -1.
    int AddColumn(int width, int format, const wchar_t* text);
    // Sub-item 0 inserts the item (with its item data); any other sets that sub-item's text.
    LRESULT SetItem(const wchar_t* text, int item, int subItem, int image, LPARAM itemData);
    LRESULT SetSubItem(const wchar_t* text, int item, int subItem, int image, LPARAM ignored);
    // Adds extended list-view styles (LVS_EX_...).
    void AddExtendedStyle(DWORD styles);
    void DeleteAllItems();
    // Stops (false) or resumes (true, repainting) drawing while many rows change.
    void SetRedraw(bool redraw);
    int ItemCount() const;
    // The first selected row, or -1.
    int SelectedRow() const;
    // Selects and focuses the row (deselecting the others) and scrolls it into view.
    void SelectRow(int row);
    int ColumnCount() const { return m_columnCount; }
    // Widens the column so that its title and every cell show whole (in the list's font, with
    // the icon of the first column); never narrower than minimumWidth.
    void FitColumn(int column, int minimumWidth);
    // The width the column needs to show a cell of that text whole.
    int CellWidthFor(int column, const wchar_t* text) const;
    // The window width at which every column shows whole beside a vertical scroll bar.
    int WidthToShowColumns() const;
    // The window width at which columns of that total width show whole, beside a vertical
    // scroll bar unless the caller knows that every row fits without one.
    int WidthAround(int columnsWidth, bool withScrollBar = true) const;
    // The look of the programs' report lists: a sunken frame, grid lines, columns that can be
    // dragged and the whole row selected.
    void UseFramedGrid();

private:
    // Pixels beside a text that keep it clear of the cell's edges.
    int TextPadding() const;

    INT32 m_columnCount;
};
