/*
 * Edits a working copy of the key map through two lists: one shows the keys, the other the
 * commands of one group. Each change goes to m_work first; m_entries is then copied from it, and
 * FillKeyList turns the entries of the checked kinds into rows, with m_rowEntries leading from a
 * row back to its entry. Selecting a key row shows its command in the function list, and selecting
 * a function row assigns that command to the selected key. Selections made by the code raise the
 * same notifications as the user's, so m_busy is raised around them. The model is written only in
 * OnApply.
 */
#include "editor/options/pages/PropKeySetting.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/options/pages/PageControls.h"
#include "editor/options/pages/PropKeyCaptureDialog.h"
#include "library/controls/ComboBox.h"
#include "library/controls/ListView.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t* const PAGE_TITLE = L"キー設定";
const wchar_t* const CHOOSE_FUNCTION_TEXT = L"割り当てる機能は右のリストから選択してください。";
const wchar_t* const NO_FUNCTION_ROW = L"(機能を割り当てない)";
const wchar_t* const FUNCTION_TITLE = L"割り当てる機能";
const wchar_t* const REFUSAL_CAPTION = L"登録できません";
// Single selection matches the one m_selectedRow the page keeps.
constexpr DWORD LIST_STYLE = LVS_SINGLESEL | WS_BORDER;
constexpr DWORD LIST_EXTRAS = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
constexpr int MARGIN = 8;
constexpr int GAP = 4;
// The least widths of the lists' columns; they widen to their longest texts.
constexpr int KEY_COLUMNS = 3;
// Counted in units of character width: with a unit of 12 pixels the columns start at 48, 120 and
// 96.
constexpr int KEY_COLUMN_UNITS[KEY_COLUMNS] = {4, 10, 8};
constexpr int FUNCTION_COLUMN = 2;  // of the key list
constexpr int FUNCTION_COLUMN_UNITS = 17;

// A list view reports focus changes and deselections through the same notification. Only the step
// from unselected to selected counts, so moving from one row to another is handled once, for the
// new row.
bool IsNewlySelected(const NMLISTVIEW* change)
{
    return (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
           !(change->uOldState & LVIS_SELECTED);
}
}

PropKeySetting_CL::PropKeySetting_CL(KeyAssignModel_ST* model) : m_model(model)
{
}

void PropKeySetting_CL::OnInitPage(HWND page)
{
    SetTitle(PAGE_TITLE);
    if (m_model)
        m_work.Load(*m_model);
    // The working copy is loaded by now, because the groups and entries that fill the controls
    // below are read from it.
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int w = layout.unitWidth;
    const int h = layout.unitHeight;

    m_groupCombo = AddDropDownList(m_factory, page, 24, 20, MARGIN, MARGIN);
    for (const KeyCommandGroup_ST& group : m_work.Groups())
        m_groupCombo->AddItem(group.name.c_str(), 0);

    // The lists share the width once they are filled (LayoutLists); buttons and check boxes
    // sit below the key list.
    const int listTop = MARGIN + 2 * h + GAP;
    // Height kept free below the lists: the button row, a gap, the check boxes, a double gap and
    // the margin. With h = 16 this is 24 + 4 + 16 + 8 + 8 = 60; listTop is then 44, so a page 400
    // high gives lists of 296. On a very low page the lists still keep four lines.
    const int bottomRows = (h + 8) + GAP + h + 2 * GAP + MARGIN;
    const int listHeight = std::max(4 * h, layout.height - listTop - bottomRows);
    const int listsWidth = layout.width - 3 * MARGIN;
    // An even split to create the lists with. FillKeyList calls LayoutLists, which divides the
    // width again by what the texts need.
    const int keyWidth = listsWidth / 2;
    m_keyList = static_cast<ListView_CL*>(
        m_factory.Control(m_factory.AddListView(page, keyWidth, listHeight, LIST_STYLE, MARGIN, listTop)));
    m_keyList->AddExtendedStyle(LIST_EXTRAS);
    const wchar_t* const titles[KEY_COLUMNS] = {L"種別", L"キー", L"機能"};
    for (int column = 0; column < KEY_COLUMNS; ++column)
        m_keyList->AddColumn(KEY_COLUMN_UNITS[column] * w, LVCFMT_LEFT, titles[column]);
    const int functionX = MARGIN + keyWidth + MARGIN;
    m_functionList = static_cast<ListView_CL*>(m_factory.Control(m_factory.AddListView(
        page, layout.width - functionX - MARGIN, listHeight, LIST_STYLE, functionX, listTop)));
    m_functionList->AddExtendedStyle(LIST_EXTRAS);
    m_functionList->AddColumn(FUNCTION_COLUMN_UNITS * w, LVCFMT_LEFT, FUNCTION_TITLE);

    const int buttonY = listTop + listHeight + GAP;
    m_addOne = m_factory.Control(m_factory.AddButton(page, L"+ 1ストロークを追加", MARGIN, buttonY));
    RECT placed = {};
    // Screen coordinates will do here, since only the difference of the edges is used to place the
    // next control.
    GetWindowRect(m_addOne->Window(), &placed);
    int x = MARGIN + (placed.right - placed.left) + GAP;
    m_addTwo = m_factory.Control(m_factory.AddButton(page, L"+ 2ストロークを追加", x, buttonY));
    GetWindowRect(m_addTwo->Window(), &placed);
    x += (placed.right - placed.left) + GAP;
    m_delete = m_factory.Control(m_factory.AddButton(page, L"削除", x, buttonY));
    const int checkY = buttonY + m_addOne->GetWindowHeight() + GAP;
    m_oneKey = m_factory.Control(m_factory.AddCheckBox(page, L"1key", MARGIN, checkY, true));
    GetWindowRect(m_oneKey->Window(), &placed);
    m_twoKey = m_factory.Control(
        m_factory.AddCheckBox(page, L"2key", MARGIN + (placed.right - placed.left) + GAP, checkY, true));
    // Created at x = 0 and moved afterwards: its width, needed to align it with the right margin,
    // can be measured only once the window exists.
    m_reset = m_factory.Control(m_factory.AddButton(page, L"\x3000\x3000全て初期状態に戻す\x3000\x3000", 0, buttonY));
    GetWindowRect(m_reset->Window(), &placed);
    m_reset->MoveTo(layout.width - MARGIN - (placed.right - placed.left),
                    layout.height - MARGIN - (placed.bottom - placed.top));

    // The order matters: the function list must be filled before FillKeyList ends by selecting the
    // current command in it, and FillKeyList reads the entries that RebuildEntries copies. Both
    // check boxes must exist too, as they decide which entries get a row.
    ShowGroup(0);
    m_selectedRow = 0;
    RebuildEntries();
    FillKeyList();
    SetFocus(m_keyList->Window());
}

void PropKeySetting_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (m_groupCombo && id == m_groupCombo->Id())
    {
        if (code == CBN_SELCHANGE)
        {
            // Changing the group only refills the function list and leaves no row selected there.
            // The key keeps its command until a function row is chosen.
            ShowGroup(SelectedEntry(m_groupCombo, 0));
        }
        // Leaves for every code of the combo box, so that none of them reaches the button tests
        // below.
        return;
    }
    if (code != BN_CLICKED)
        return;
    if ((m_oneKey && id == m_oneKey->Id()) || (m_twoKey && id == m_twoKey->Id()))
    {
        // Row numbers change their meaning when a kind is hidden or shown, so the selection starts
        // again at the top.
        m_selectedRow = 0;
        FillKeyList();
    }
    else if (m_addOne && id == m_addOne->Id())
    {
        OnAddOneStroke();
    }
    else if (m_addTwo && id == m_addTwo->Id())
    {
        OnAddTwoStrokes();
    }
    else if (m_delete && id == m_delete->Id())
    {
        OnDelete();
    }
    else if (m_reset && id == m_reset->Id())
    {
        OnReset();
    }
}

void PropKeySetting_CL::OnApply()
{
    m_work.SaveTo(m_model);
}

void PropKeySetting_CL::OnNotify(const NMHDR* header)
{
    // While m_busy is above zero the change comes from the page itself. Without this test, showing
    // a key's command would be taken for the user assigning it.
    if ( header->code != LVN_ITEMCHANGED || m_busy)
        return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!IsNewlySelected(change))
        return;
    if (m_keyList && header->hwndFrom == m_keyList->Window())
    {
        m_selectedRow = change->iItem;
        ShowSelectedFunction();
    }
    else if (m_functionList && header->hwndFrom == m_functionList->Window())
    {
        const int row = change->iItem;
        // Row 0 is the row without a function and stands for command 0; the commands follow one
        // row lower than their index, so row 3 is m_groupItems[2].
        int32_t command = 0;
        if (row >= 1 && static_cast<size_t>(row - 1) < m_groupItems.size())
            command = m_groupItems[static_cast<size_t>(row - 1)].command;
        AssignToSelected(command);
    }
}

void PropKeySetting_CL::OnAddOneStroke()
{
    PropKeyCaptureDialog_CL capture(KEY_CAPTURE_ONE_STROKE);
    if (capture.DoModal(0, 0, m_dialog) != 1)
        return;
    // Serves FinishAdd as a search key only: the kind and strokes identify the row, and no command
    // is filled in.
    KeyPageEntry_ST key;
    key.kind = KEY_ENTRY_ONE_STROKE;
    key.first = capture.First();
    FinishAdd(m_work.AddOneStroke(key.first), key);
}

void PropKeySetting_CL::OnAddTwoStrokes()
{
    PropKeyCaptureDialog_CL capture(KEY_CAPTURE_FIRST_OF_TWO);
    if (capture.DoModal(0, 0, m_dialog) != 1)
        return;
    KeyPageEntry_ST key;
    key.kind = KEY_ENTRY_TWO_STROKE;
    key.first = capture.First();
    key.second = capture.Second();
    FinishAdd(m_work.AddTwoStroke(key.first, key.second), key);
}

// The table has already been asked to add the key when this runs; what is left is to bring the
// lists in line with its answer. A key that exists is merely selected, and only a key really added
// marks the page as changed.
void PropKeySetting_CL::FinishAdd(KeyAddResult result, const KeyPageEntry_ST& key)
{
    switch (result)
    {
    case KEY_ADD_EXISTS:
        ShowKey(key);
        break;
    case KEY_ADD_REFUSED_ONE_STROKE:
    case KEY_ADD_REFUSED_STARTS_CHORD:
        ShowMessageBox(m_dialog, KeyRefusalText(result, key.first, m_work.Table(), *m_model).c_str(),
                       REFUSAL_CAPTION, MB_OK | MB_ICONWARNING);
        break;
    case KEY_ADD_ADDED:
        // The new row is selected before the message appears, because the function the user is
        // told to choose goes to the selected key.
        ShowKey(key);
        ShowMessageBox(m_dialog, CHOOSE_FUNCTION_TEXT, PAGE_TITLE, MB_OK | MB_ICONINFORMATION);
        MarkChanged();
        break;
    default:
        break;
    }
}

void PropKeySetting_CL::OnDelete()
{
    const KeyPageEntry_ST* entry = SelectedKey();
    if (!entry)
        return;
    // The entry lies in m_entries, the page's own copy, and is gone after RebuildEntries, so it
    // must not be used below this call. The row number stays, which selects the key that moves up;
    // after deleting row 4 of five, FillKeyList goes back to row 3.
    m_work.Remove(*entry);
    RebuildEntries();
    FillKeyList();
    MarkChanged();
}

void PropKeySetting_CL::OnReset()
{
    if (ShowMessageBox(m_dialog, L"キー設定を全て初期値にもどします。\r\nよろしいですか？", L"ユーザー確認",
                       MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    m_work.ResetToDefaults();
    m_selectedRow = 0;
    RebuildEntries();
    FillKeyList();
    MarkChanged();
}

void PropKeySetting_CL::ShowGroup(int group)
{
    const std::vector<KeyCommandGroup_ST>& groups = m_work.Groups();
    // An index outside the groups falls back to the first one. With no groups at all the item list
    // is empty and only the row without a function is shown.
    if (group < 0 || static_cast<size_t>(group) >= groups.size())
        group = 0;
    m_group = group;
    m_groupItems = groups.empty() ? std::vector<KeyCommandItem_ST>() : groups[static_cast<size_t>(group)].items;
    // Covers the whole refill, in which rows are deleted and set.
    ++m_busy;
    SelectEntry(m_groupCombo, group, static_cast<int>(groups.size()), 0);
    m_functionList->SetRedraw(false);
    m_functionList->DeleteAllItems();
    m_functionList->SetItem(NO_FUNCTION_ROW, 0, 0, 0, 0);
    for (size_t i = 0; i < m_groupItems.size(); ++i)
        m_functionList->SetItem(m_groupItems[i].label.c_str(), static_cast<int>(i + 1), 0, 0, 0);
    FillFunctionColumn();
    m_functionList->SetRedraw(true);
    --m_busy;
}

void PropKeySetting_CL::RebuildEntries()
{
    m_entries = m_work.Entries();
}

bool PropKeySetting_CL::IsKindShown(int32_t kind) const
{
    // Any kind other than one stroke is governed by the "2key" box.
    const ControlBase_CL* box = kind == KEY_ENTRY_ONE_STROKE ? m_oneKey : m_twoKey;
    return IsChecked(box);
}

void PropKeySetting_CL::FillKeyList()
{
    ++m_busy;
    m_keyList->SetRedraw(false);
    m_keyList->DeleteAllItems();
    // Rebuilt together with the rows, or a click would reach the wrong entry. If entries 0 and 2
    // are one-stroke keys, entry 1 is a sequence and "2key" is off, the map is {0, 2} and row 1
    // means entry 2.
    m_rowEntries.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        const KeyPageEntry_ST& entry = m_entries[i];
        if (!IsKindShown(entry.kind))
            continue;
        const int row = static_cast<int>(m_rowEntries.size());
        const bool single = entry.kind == KEY_ENTRY_ONE_STROKE;
        const std::wstring name = single ? KeyStrokeName(entry.first) : KeyChordName(entry.first, entry.second);
        m_keyList->SetItem(single ? L"1key" : L"2key", row, 0, 0, 0);
        m_keyList->SetSubItem(name.c_str(), row, 1, 0, 0);
        m_keyList->SetSubItem(CommandLabel(*m_model, entry.command).c_str(), row, 2, 0, 0);
        m_rowEntries.push_back(static_cast<int>(i));
    }
    // Tried with the least widths first; LayoutLists gives them up if the page turns out too
    // narrow.
    FitKeyColumns(true);
    LayoutLists();
    m_keyList->SetRedraw(true);
    const int rows = static_cast<int>(m_rowEntries.size());
    // Keeps the selection within the rows. An empty list gives first -1, then 0, so the number is
    // never negative; SelectedKey still returns null because no row 0 exists.
    if (m_selectedRow >= rows)
        m_selectedRow = rows - 1;
    if (m_selectedRow < 0)
        m_selectedRow = 0;
    --m_busy;
    if (rows > 0)
        SelectKeyRow(m_selectedRow);
    // Runs for an empty list too, which puts the function list back on its first row.
    ShowSelectedFunction();
}

void PropKeySetting_CL::FitKeyColumns(bool withLeastWidths)
{
    const int unit = m_keyList->GetTextWidth(L"Ｗ");
    for (int column = 0; column < KEY_COLUMNS; ++column)
    {
        // Any command may be given to a key: the function column is as wide as the longest
        // label, so the lists keep their widths while functions are assigned.
        int least = withLeastWidths ? KEY_COLUMN_UNITS[column] * unit : 0;
        // This floor holds even when the least widths are dropped.
        if (column == FUNCTION_COLUMN)
            least = std::max(least, WidestLabelCell(*m_keyList, column));
        m_keyList->FitColumn(column, least);
    }
}

void PropKeySetting_CL::LayoutLists()
{
    if (!m_keyList || !m_functionList)
        return;
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    // Only the top and height are taken from here, so the vertical layout made by OnInitPage is
    // kept.
    const RECT keys = WindowRectInParent(m_keyList->Window());
    // The function list keeps room for its title, "(機能を割り当てない)" and every label; the
    // key list takes what its columns need of the rest, their least widths given up when
    // the page is too narrow for them. The function list's column fills what is left.
    int functionColumn = WidestLabelCell(*m_functionList, 0);
    for (const wchar_t* text : {FUNCTION_TITLE, NO_FUNCTION_ROW})
        functionColumn = std::max(functionColumn, m_functionList->CellWidthFor(0, text));
    // The longest group is used rather than the one shown, so the widths do not jump when another
    // group is chosen. With 20 rows visible, a group of 20 needs a scroll bar, as the extra first
    // row makes 21.
    int longestGroup = 0;
    for (const KeyCommandGroup_ST& group : m_work.Groups())
        longestGroup = std::max(longestGroup, static_cast<int>(group.items.size()));
    // Room for a scroll bar only when the longest group and the row without a function do
    // not fit the list's height.
    const int rowsShown = static_cast<int>(SendMessageW(m_functionList->Window(), LVM_GETCOUNTPERPAGE, 0, 0));
    const bool scrolls = longestGroup + 1 > rowsShown;
    const int listsWidth = layout.width - 3 * MARGIN;
    const int functionWidth = std::min(listsWidth, m_functionList->WidthAround(functionColumn, scrolls));
    if (m_keyList->WidthToShowColumns() > listsWidth - functionWidth)
        FitKeyColumns(false);
    // With 576 to share and 250 for the functions, 326 are left: a key list needing 300 gets 300
    // and the function list 276. One that still needs 340 after refitting is cut to 326.
    const int keyWidth = std::max(0, std::min(m_keyList->WidthToShowColumns(), listsWidth - functionWidth));
    const int height = keys.bottom - keys.top;
    PlaceWindow(m_keyList->Window(), MARGIN, keys.top, keyWidth, height);
    PlaceWindow(m_functionList->Window(), 2 * MARGIN + keyWidth, keys.top, listsWidth - keyWidth, height);
    // The function list may have a new width, so its column is fitted again.
    FillFunctionColumn();
}

int PropKeySetting_CL::WidestLabelCell(const ListView_CL& list, int column) const
{
    // Looks through all groups, not just the one shown; without commands the result is 0 and the
    // callers' other minimums decide.
    int widest = 0;
    for (const KeyCommandGroup_ST& group : m_work.Groups())
        for (const KeyCommandItem_ST& item : group.items)
            widest = std::max(widest, list.CellWidthFor(column, item.label.c_str()));
    return widest;
}

void PropKeySetting_CL::FillFunctionColumn()
{
    // The one column fills the list.
    RECT client = {};
    GetClientRect(m_functionList->Window(), &client);
    m_functionList->FitColumn(0, client.right);
}

// The notification is suppressed, so the row is recorded here and the caller must call
// ShowSelectedFunction itself.
void PropKeySetting_CL::SelectKeyRow(int row)
{
    ++m_busy;
    m_selectedRow = row;
    m_keyList->SelectRow(row);
    --m_busy;
}

void PropKeySetting_CL::ShowSelectedFunction()
{
    const KeyPageEntry_ST* entry = SelectedKey();
    int functionRow = 0;
    // Without a key, with command 0 or with a command the model does not know, the group stays as
    // it is and row 0 is selected.
    const KeyCommandItem_ST* item = entry && entry->command != 0 ? m_model->FindItem(entry->command) : nullptr;
    if (item)
    {
        const int group = item->groupIndex < 0 ? 0 : item->groupIndex;
        // The item comes from the model, so it is not affected when ShowGroup replaces
        // m_groupItems. A group already shown is not filled again.
        if (group != m_group)
            ShowGroup(group);
        for (size_t i = 0; i < m_groupItems.size(); ++i)
        {
            if (m_groupItems[i].command == item->command)
            {
                functionRow = static_cast<int>(i + 1);
                break;
            }
        }
    }
    // Without the guard this selection would come back through OnNotify as an assignment.
    ++m_busy;
    m_functionList->SelectRow(functionRow);
    --m_busy;
}

void PropKeySetting_CL::ShowKey(const KeyPageEntry_ST& key)
{
    RebuildEntries();
    if (IsKindShown(key.kind))
    {
        // The key's row is the number of shown entries before it, so hidden ones are not counted.
        // If the kind is hidden or the key is not found, the old row number remains and
        // FillKeyList limits it.
        int row = 0;
        for (const KeyPageEntry_ST& entry : m_entries)
        {
            if (entry.SameKey(key))
            {
                m_selectedRow = row;
                break;
            }
            if (IsKindShown(entry.kind))
                ++row;
        }
    }
    FillKeyList();
}

void PropKeySetting_CL::AssignToSelected(int32_t command)
{
    const KeyPageEntry_ST* entry = SelectedKey();
    if (!entry)
        return;
    // When the table reports no change, the lists stay untouched and the page is not marked.
    if (!m_work.Assign(*entry, command))
        return;
    RebuildEntries();
    FillKeyList();
    MarkChanged();
}

// The pointer leads into m_entries and is valid only until the next RebuildEntries. Null means
// that no row is selected, for instance because both kinds are hidden.
const KeyPageEntry_ST* PropKeySetting_CL::SelectedKey() const
{
    if (m_selectedRow < 0 || static_cast<size_t>(m_selectedRow) >= m_rowEntries.size())
        return nullptr;
    return &m_entries[static_cast<size_t>(m_rowEntries[static_cast<size_t>(m_selectedRow)])];
}
