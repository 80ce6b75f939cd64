/*
 * Keeps a list view in step with the document's watch points, row i standing for element i of the
 * vector that Entries() fetches. Refresh copies addresses, names, attributes and values into the
 * list's cells, and the drawing code reads them back from there. User input returns through
 * OnNotify, the two subclass hooks and OnCommand; an edit or menu command that changes a watch
 * point ends in another Refresh. In-place editing runs from OnClick through BeginEdit to
 * CommitEdit or DropEdit, which share the clicked cell, the edited row and m_editing. Create has
 * to come first, since it makes both controls.
 */
#include "editor/app/watchlist/BottomInfoTab.h"

#include <algorithm>
#include <string>

#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/watchlist/WatchListMenu.h"
#include "editor/app/watchlist/WatchListText.h"
#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/view/BinDump.h"
#include "editor/core/watch/BinDumpMark.h"
#include "library/controls/ListView.h"
#include "library/menus/PopupMenu.h"

namespace
{
struct ColumnSpec
{
    const wchar_t* title;
    int units;  // widths of "Ｗ" in the list's font
};

// The order must match the Column enum, because Refresh uses one index both for this table and for
// the list's columns. If "Ｗ" is 12 pixels wide, the address column starts at 7 * 12 = 84 pixels.
const ColumnSpec kColumns[] = {
    {L"アドレス", 7}, {L"色", 5}, {L"名称", 9}, {L"属性", 5}, {L"値", 20},
};

const int TEXT_INDENT = 6;
// Counts the terminator too, so at most 255 units of a longer text reach the cell.
const size_t CELL_TEXT_UNITS = 256;

// The end is exclusive, so with a watch point ending at offset 20, offset 19 is inside and 20 is
// not; two adjacent watch points never both match.
bool Contains(const WatchEntry_ST& entry, int64_t offset)
{
    return offset >= entry.address && offset < entry.End();
}
}

// Both pointers are borrowed: they are only stored here, and the defaulted destructor deletes
// neither.
BottomInfoTab_CL::BottomInfoTab_CL(MainWindow_CL* mainWindow, BinDump_CL* view)
    : m_pMainWindow(mainWindow), m_pView(view)
{
}

BottomInfoTab_CL::~BottomInfoTab_CL() = default;

HWND BottomInfoTab_CL::ListWindow() const
{
    return m_list ? m_list->Window() : nullptr;
}

HWND BottomInfoTab_CL::EditWindow() const
{
    return m_edit ? m_edit->Window() : nullptr;
}

// Null when there is no view or the view has no action. The callers fetch the vector anew on each
// use instead of keeping it, and test both the pointer and their row before indexing.
std::vector<WatchEntry_ST>* BottomInfoTab_CL::Entries() const
{
    BinDumpAction_IF* action = m_pView ? m_pView->GetAction() : nullptr;
    return action ? &action->GetMarks().GetEntries() : nullptr;
}

HWND BottomInfoTab_CL::Create(HWND parent)
{
    // With LVS_OWNERDRAWFIXED the list asks its parent to paint each row; OnDrawItem answers that
    // request.
    m_list = m_factory.ControlAs<ListView_CL>(m_factory.AddListView(parent, 0, 0, LVS_OWNERDRAWFIXED, 0, 0));
    if (!m_list || !m_list->Window())
        return nullptr;
    m_list->AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    const int unit = m_list->GetTextWidth(L"Ｗ");
    for (const ColumnSpec& column : kColumns)
        m_list->AddColumn(column.units * unit, LVCFMT_LEFT, column.title);

    // The edit is a child of the list, so the cell rectangles the list reports can be used as its
    // position without converting coordinates.
    m_edit = m_factory.Control(m_factory.AddEdit(m_list->Window(), 1, 1, ES_AUTOHSCROLL, 0, 0));
    HWND edit = m_edit->Window();
    SetWindowLongPtrW(edit, GWL_EXSTYLE, GetWindowLongPtrW(edit, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE));
    // A changed frame style takes effect only after SWP_FRAMECHANGED; the other flags leave
    // position, size and order alone.
    SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ShowWindow(edit, SW_HIDE);
    // Both hooks get this object as their context and cast it back, so it must outlive the
    // messages of the two controls.
    m_edit->Subclass(&BottomInfoTab_CL::EditHook, this);
    m_list->Subclass(&BottomInfoTab_CL::ListHook, this);
    return m_list->Window();
}

void BottomInfoTab_CL::Refresh()
{
    std::vector<WatchEntry_ST>* entries = Entries();
    if (!m_list || !entries)
        return;
    // An open edit belongs to a row of the old list, whose index may now name another watch
    // point: it ends without writing anything.
    if (m_editing)
        DropEdit();
    HWND list = m_list->Window();
    // Read before the rows are deleted, and restored by index below. After the last of five rows
    // was deleted, index 4 is out of range and nothing is selected.
    const int selected = m_list->SelectedRow();
    // Deleting, filling and reselecting rows raise LVN_ITEMCHANGED; while the counter is nonzero
    // OnItemChanged ignores them, so a rebuild does not move the caret. It is a counter so that
    // quiet sections can nest, and each increment needs its decrement.
    ++m_quiet;
    m_list->DeleteAllItems();
    m_rowColours.clear();
    BinDumpAction_IF& action = *m_pView->GetAction();
    for (size_t i = 0; i < entries->size(); ++i)
    {
        const WatchEntry_ST& entry = (*entries)[i];
        m_rowColours.push_back(entry.colour);
        const int row = static_cast<int>(i);
        m_list->SetItem(WatchAddressText(entry.address).c_str(), row, COLUMN_ADDRESS, 0, static_cast<LPARAM>(i));
        m_list->SetSubItem(L"", row, COLUMN_COLOUR, 0, 0);
        m_list->SetSubItem(entry.name.c_str(), row, COLUMN_NAME, 0, 0);
        m_list->SetSubItem(WatchAttributesText(entry).c_str(), row, COLUMN_ATTRIBUTES, 0, 0);
        m_list->SetSubItem(WatchValueText(entry, action).c_str(), row, COLUMN_VALUE, 0, 0);
    }
    if (selected >= 0 && selected < static_cast<int>(entries->size()))
        ListView_SetItemState(list, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The columns of texts widen to their widest text: a cut address or value misleads.
    const int unit = m_list->GetTextWidth(L"Ｗ");
    for (int column = 0; column < static_cast<int>(sizeof(kColumns) / sizeof(kColumns[0])); ++column)
        if (column != COLUMN_COLOUR)
            m_list->FitColumn(column, kColumns[column].units * unit);
    --m_quiet;
}

void BottomInfoTab_CL::FollowCaret(int64_t caret)
{
    std::vector<WatchEntry_ST>* entries = Entries();
    if (!m_list || !entries)
        return;
    HWND list = m_list->Window();
    ++m_quiet;
    // The list may hold more or fewer rows than the vector until the next Refresh, so only indexes
    // valid in both are visited.
    const int rows = std::min(m_list->ItemCount(), static_cast<int>(entries->size()));
    for (int row = 0; row < rows; ++row)
    {
        if (Contains((*entries)[static_cast<size_t>(row)], caret))
        {
            // Watch points that overlap at the caret are all selected; the last one visited ends
            // up with the focus and is scrolled into view last.
            ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(list, row, FALSE);
        }
        else
        {
            ListView_SetItemState(list, row, 0, LVIS_SELECTED);
        }
    }
    InvalidateRect(list, nullptr, TRUE);
    --m_quiet;
}

LRESULT BottomInfoTab_CL::OnNotify(const NMHDR* header)
{
    if (!m_list || header->hwndFrom != m_list->Window())
        return 0;
    // While the document gate is closed (a job, a dialog or question, the partner's search,
    // the end of the session) the main window is disabled, and only another program reaches
    // the list: a selection would move the caret, a click read a value or edit it, a right
    // click open the menu, all in the middle of what holds the gate.
    if (!m_pMainWindow->Gate().MayRun())
        return 0;
    switch (header->code)
    {
    case LVN_ITEMCHANGED:
        OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(header));
        break;
    case NM_CLICK:
        OnClick(reinterpret_cast<const NMITEMACTIVATE*>(header));
        break;
    case NM_RCLICK:
        ShowContextMenu();
        break;
    default:
        break;
    }
    return 0;
}

void BottomInfoTab_CL::OnItemChanged(const NMLISTVIEW* change)
{
    std::vector<WatchEntry_ST>* entries = Entries();
    // Only a row that becomes selected by the user counts: quiet sections, changes other than of
    // state, and deselections are skipped.
    if (m_quiet || !entries || !(change->uChanged & LVIF_STATE) || !(change->uNewState & LVIS_SELECTED))
        return;
    const int row = change->iItem;
    // A repeated notification for the same row must not pull the caret back. OnListMessage resets
    // m_lastSelectedRow when the list loses focus, after which the same row can move the caret
    // again.
    if (row < 0 || row >= static_cast<int>(entries->size()) || row == m_lastSelectedRow)
        return;
    m_lastSelectedRow = row;
    BinDump_CL& view = *m_pView;
    const int64_t address = (*entries)[static_cast<size_t>(row)].address;
    // The watch point may lie beyond the end of a shortened document: address 300 in a document of
    // 256 bytes puts the caret at 256. Anchor and active end get the same value, which leaves no
    // selected range.
    const int64_t caret = std::max<int64_t>(0, std::min(address, view.GetAction()->GetSize()));
    view.m_Caret = caret;
    view.m_SelectionAnchor = caret;
    view.m_SelectionActive = caret;
    view.m_SearchContinue = 0;
    // Scrolled into view; the caret stays where it was put.
    view.RefreshAfterEdit(address, false);
    m_pMainWindow->UpdateCommandStates();
}

void BottomInfoTab_CL::OnClick(const NMITEMACTIVATE* click)
{
    LVHITTESTINFO hit = {};
    hit.pt = click->ptAction;
    ListView_SubItemHitTest(m_list->Window(), &hit);
    if (hit.iItem < 0)
    {
        CommitEdit();
        return;
    }
    // The first click on a cell only remembers it and the second one opens the edit: clicking the
    // name of row 2 stores (2, 2), and the next click there matches.
    if (hit.iItem == m_clickedRow && hit.iSubItem == m_clickedColumn)
        BeginEdit(hit.iItem, hit.iSubItem);
    else
        CommitEdit();
    // Stored only after CommitEdit, which still needs the old column to know whether a name or a
    // value was edited and then resets both fields to -1.
    m_clickedRow = hit.iItem;
    m_clickedColumn = hit.iSubItem;
}

void BottomInfoTab_CL::BeginEdit(int row, int column)
{
    std::vector<WatchEntry_ST>* entries = Entries();
    if ((column != COLUMN_NAME && column != COLUMN_VALUE) || !entries || row < 0 ||
        row >= static_cast<int>(entries->size()))
        return;
    const WatchEntry_ST& entry = (*entries)[static_cast<size_t>(row)];
    std::wstring text = entry.name;
    // Stays 0 for a name, so the whole text is selected; WatchEditText sets it to 2 for hex, which
    // leaves the "0x" prefix outside the selection.
    int selectFrom = 0;
    // A value that cannot be read cannot be edited, nor one of a document that may not be.
    if (column == COLUMN_VALUE &&
        (m_pView->m_EditProhibited || !WatchEditText(entry, *m_pView->GetAction(), &text, &selectFrom)))
        return;
    RECT cell = {};
    ListView_GetSubItemRect(m_list->Window(), row, column, LVIR_LABEL, &cell);
    HWND edit = m_edit->Window();
    SetWindowPos(edit, nullptr, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    SetWindowTextW(edit, text.c_str());
    ShowWindow(edit, SW_SHOW);
    // The list loses the focus to the edit here. OnListMessage recognises the edit as the receiver
    // and does not drop it.
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(selectFrom), -1);
    m_editing = 1;
    m_editedRow = row;
}

// The text goes to m_editedRow, while m_clickedColumn decides between name and value. If the row
// is no longer valid or the bytes do not fit, nothing is written, but the edit is closed all the
// same.
void BottomInfoTab_CL::CommitEdit()
{
    std::vector<WatchEntry_ST>* entries = Entries();
    if (!m_editing || m_clickedRow < 0 || !entries)
        return;
    // The edit stays open and its commit waits for the gate with the editor's other requests.
    if (m_pMainWindow->Gate().MustWait())
    {
        m_pMainWindow->Gate().Hold(m_pMainWindow->Window(), UM_COMMIT_WATCH_EDIT, 0, 0);
        return;
    }
    if (m_editedRow >= 0 && m_editedRow < static_cast<int>(entries->size()))
    {
        WatchEntry_ST& entry = (*entries)[static_cast<size_t>(m_editedRow)];
        const std::wstring text = m_edit->GetText();
        if (m_clickedColumn == COLUMN_NAME)
        {
            entry.name = text;
        }
        else if (m_clickedColumn == COLUMN_VALUE)
        {
            BinDump_CL& view = *m_pView;
            const std::vector<uint8_t> bytes = WatchValueBytes(entry, text);
            const int64_t size = view.GetAction()->GetSize();
            // The bytes replace the watch point's own, which must still lie in the document.
            if (!bytes.empty() && !view.m_EditProhibited && entry.address >= 0 &&
                entry.address <= size - static_cast<int64_t>(bytes.size()))
            {
                view.OverwriteBytes(entry.address, bytes.data(), static_cast<int32_t>(bytes.size()));
                view.RefreshAfterEdit(view.m_Caret, false);
                m_pMainWindow->UpdateCommandStates();
            }
        }
    }
    ShowWindow(m_edit->Window(), SW_HIDE);
    m_clickedRow = -1;
    m_clickedColumn = -1;
    // Cleared before Refresh, which would otherwise treat the edit as still open and call
    // DropEdit.
    m_editing = 0;
    Refresh();
}

void BottomInfoTab_CL::DropEdit()
{
    m_clickedRow = -1;
    m_clickedColumn = -1;
    m_editing = 0;
    m_editedRow = -1;
    if (m_edit && IsWindowVisible(m_edit->Window()))
        ShowWindow(m_edit->Window(), SW_HIDE);
}

void BottomInfoTab_CL::ShowContextMenu()
{
    std::vector<WatchEntry_ST>* entries = Entries();
    if (!m_list || !entries)
        return;
    const int row = m_list->SelectedRow();
    if (row < 0 || row >= static_cast<int>(entries->size()))
        return;
    // TrackPopupMenu delivers the choice as a command to the main window, not as its result, so
    // the row has to be remembered for OnCommand.
    m_contextRow = row;
    PopupMenu_CL menu;
    ToolBar_CL* toolbar = m_pMainWindow->Toolbar();
    if (!BuildWatchListMenu(&menu, toolbar ? toolbar->GetImageList() : nullptr, (*entries)[static_cast<size_t>(row)]))
        return;
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(menu.Handle(), TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, m_pMainWindow->Window(), nullptr);
}

void BottomInfoTab_CL::OnCommand(int command)
{
    std::vector<WatchEntry_ST>* entries = Entries();
    // The row is checked again because the list may have changed since the menu opened. The range
    // also covers unused numbers such as 4100; ApplyWatchListCommand answers false for those and
    // nothing is redrawn.
    if (command < CMD_WATCHLIST_DEC_SIGNED || command > CMD_WATCHLIST_UNFIX_ADDRESS || !entries || m_contextRow < 0 ||
        m_contextRow >= static_cast<int>(entries->size()))
        return;
    if (command == CMD_WATCHLIST_DELETE)
    {
        entries->erase(entries->begin() + m_contextRow);
        // The index now names the following watch point or none, so it is cleared to keep a second
        // command from hitting the wrong one.
        m_contextRow = -1;
        Refresh();
        m_pView->Refresh();
        m_pView->m_StateChanged = 1;
        m_pMainWindow->UpdateCommandStates();
        return;
    }
    if (ApplyWatchListCommand(command, &(*entries)[static_cast<size_t>(m_contextRow)]))
        Refresh();
}

void BottomInfoTab_CL::OnDrawItem(const DRAWITEMSTRUCT* item)
{
    // An itemID of -1 means there is no item to draw, as in an empty list; the cast makes that
    // unsigned value negative.
    if (!m_list || item->hwndItem != m_list->Window() || static_cast<int>(item->itemID) < 0)
        return;
    HDC dc = item->hDC;
    const int saved = SaveDC(dc);
    const int row = static_cast<int>(item->itemID);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool focused = (item->itemState & ODS_FOCUS) != 0;
    for (int column = 0; column < m_list->ColumnCount(); ++column)
    {
        RECT cell = item->rcItem;
        // For column 0 the sub-item rectangle would span the entire row, so the label rectangle of
        // the item is taken instead.
        if (column == COLUMN_ADDRESS)
            ListView_GetItemRect(m_list->Window(), row, &cell, LVIR_LABEL);
        else
            ListView_GetSubItemRect(m_list->Window(), row, column, LVIR_LABEL, &cell);
        DrawCell(dc, row, column, cell, selected, focused);
    }
    // Drawn after the cells, because each of them fills its background and would paint over the
    // frame.
    if (focused)
        DrawFocusRect(dc, &item->rcItem);
    RestoreDC(dc, saved);
}

void BottomInfoTab_CL::DrawCell(HDC dc, int row, int column, const RECT& rect, bool selected, bool focused)
{
    FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (column == COLUMN_COLOUR)
    {
        // While a job may be moving the watch points, from the rows as the last Refresh made
        // them.
        std::vector<WatchEntry_ST>* entries = Entries();
        size_t colour = 0;
        if (m_pMainWindow->Gate().MayRead() && entries && row >= 0 && row < static_cast<int>(entries->size()))
            colour = (*entries)[static_cast<size_t>(row)].colour;
        else if (row >= 0 && row < static_cast<int>(m_rowColours.size()))
            colour = m_rowColours[static_cast<size_t>(row)];
        else
            return;
        const std::vector<uint32_t>& colours = m_pView->m_MarkColours;
        // A colour index beyond the palette is drawn white instead of reading past the end of the
        // vector.
        const COLORREF value = colour < colours.size() ? colours[colour] : RGB(255, 255, 255);
        RECT box = {rect.left + 3, rect.top + 2, rect.right - 2, rect.bottom - 3};
        HBRUSH brush = CreateSolidBrush(value);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
        return;
    }
    // The text is the list's own copy from the last Refresh, so unlike the colour it needs no
    // check of the gate.
    wchar_t text[CELL_TEXT_UNITS] = L"";
    ListView_GetItemText(m_list->Window(), row, column, text, static_cast<int>(CELL_TEXT_UNITS));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected && focused ? RGB(255, 255, 255) : RGB(0, 0, 0));
    RECT area = rect;
    area.left += TEXT_INDENT;
    // A column the user narrowed shows that its text goes on.
    DrawTextW(dc, text, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
}

LRESULT CALLBACK BottomInfoTab_CL::EditHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A static procedure has no object, so it is recovered from the control's context; without one
    // the message is answered with 0.
    ControlBase_CL* control = ControlBase_CL::FromWindow(window);
    auto* self = control ? static_cast<BottomInfoTab_CL*>(control->Context()) : nullptr;
    return self ? self->OnEditMessage(window, message, wParam, lParam) : 0;
}

LRESULT CALLBACK BottomInfoTab_CL::ListHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ControlBase_CL* control = ControlBase_CL::FromWindow(window);
    auto* self = control ? static_cast<BottomInfoTab_CL*>(control->Context()) : nullptr;
    return self ? self->OnListMessage(window, message, wParam, lParam) : 0;
}

LRESULT BottomInfoTab_CL::OnEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETDLGCODE:
        m_edit->SetHandled();
        // The previous procedure is called here because its answer must be combined with
        // DLGC_WANTALLKEYS, which keeps dialog key handling from taking Enter and Escape before
        // WM_KEYDOWN sees them.
        return CallWindowProcW(m_edit->PreviousProc(), edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            m_edit->SetHandled();
            CommitEdit();
        }
        else if (wParam == VK_ESCAPE)
        {
            m_edit->SetHandled();
            DropEdit();
        }
        return 0;
    case WM_CHAR:
        // Enter and Escape also arrive as characters after their key-down, and a single-line edit
        // would beep at them.
        if (wParam == L'\r' || wParam == 0x1B)
            m_edit->SetHandled();
        return 0;
    case WM_KILLFOCUS:
        // Focus gone elsewhere than to the list drops the edit; a click in the list commits.
        if (reinterpret_cast<HWND>(wParam) != m_list->Window())
            DropEdit();
        return 0;
    default:
        return 0;
    }
}

LRESULT BottomInfoTab_CL::OnListMessage(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_KILLFOCUS)
    {
        if (reinterpret_cast<HWND>(wParam) != m_edit->Window())
            DropEdit();
        m_lastSelectedRow = -1;
    }
    return 0;
}
