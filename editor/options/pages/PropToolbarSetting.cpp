/*
 * Edits a copy of the toolbar's command list and leaves the real list alone until OnApply. The
 * rows of the toolbar list match m_working index by index, and those of the function list match
 * m_groupItems, so a row number serves directly as a vector index. To keep that true, a change
 * goes into the vector first and the list is then refilled from it. ShowGroup filters its offer
 * against m_working, so it has to run after a command has joined or left the toolbar.
 */
#include "editor/options/pages/PropToolbarSetting.h"

#include <algorithm>

#include "editor/app/settings/DefaultToolbar.h"
#include "editor/options/pages/PageControls.h"
#include "library/controls/ComboBox.h"
#include "library/controls/ListView.h"
#include "library/settings/Inifile.h"
#include "library/windows/UserMessage.h"

const wchar_t TOOLBAR_SECTION[] = L"TOOLBAR";

namespace
{
// Both lists show images of the toolbar's list, which they must not destroy with themselves.
constexpr DWORD LIST_STYLE = LVS_SINGLESEL | LVS_SHAREIMAGELISTS | WS_BORDER;
constexpr DWORD LIST_EXTRAS = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
const wchar_t* const SEPARATOR_TEXT = L"-- セパレータ --";
constexpr int MARGIN = 4;
// The least width of each list's column; it widens to its longest label.
constexpr int COLUMN_UNITS = 13;
}

PropToolbarSetting_CL::PropToolbarSetting_CL(KeyAssignModel_ST* model, std::vector<int>* toolbarList,
                                             HIMAGELIST images)
    : m_model(model), m_toolbarList(toolbarList), m_images(images)
{
}

void PropToolbarSetting_CL::OnInitPage(HWND page)
{
    SetTitle(L"バージョン表示");
    // Without a model there is nothing to offer, and without a toolbar list the page starts from
    // an empty toolbar.
    m_groups = m_model ? m_model->groups : std::vector<KeyCommandGroup_ST>();
    m_working = m_toolbarList ? *m_toolbarList : std::vector<int>();

    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int w = layout.unitWidth;
    const int h = layout.unitHeight;
    // Two columns of equal width with seven units between them for the buttons. With a width of
    // 470 and a unit of 10, b is 200 and the right column starts at 270; the buttons, six units
    // wide, run from 205 to 265.
    const int b = (layout.width - 7 * w) / 2;
    const int listHeight = layout.height - 2 * h;
    const int rightX = b + 7 * w;

    m_toolbarView = static_cast<ListView_CL*>(
        m_factory.Control(m_factory.AddListView(page, b, listHeight, LIST_STYLE, MARGIN, MARGIN)));
    m_toolbarView->AddExtendedStyle(LIST_EXTRAS);
    m_toolbarView->AddColumn(COLUMN_UNITS * w, LVCFMT_LEFT, L"キー");

    m_groupCombo = AddDropDownList(m_factory, page, 20, 20, rightX, MARGIN);
    RECT combo = {};
    GetWindowRect(m_groupCombo->Window(), &combo);
    m_groupCombo->Resize(b, combo.bottom - combo.top, TRUE);
    for (const KeyCommandGroup_ST& group : m_groups)
        m_groupCombo->AddItem(group.name.c_str(), 0);
    // An item number of -1 asks for the height of the closed box's selection field, not of a row
    // in its drop-down list.
    const int comboHeight =
        static_cast<int>(SendMessageW(m_groupCombo->Window(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 8;

    m_reset = m_factory.Control(m_factory.AddButton(page, L"\x3000\x3000全て初期状態に戻す\x3000\x3000", rightX, 0));
    const int resetHeight = m_reset->GetWindowHeight();
    const int functionTop = MARGIN + comboHeight + MARGIN;
    // Chosen so that the reset button ends level with the toolbar list. With a list height of 300,
    // a combo height of 24 and a button of 26, the function list starts at 32 and is 242 high; the
    // button then runs from 278 to 304, which is MARGIN + 300. Two units are the least height on a
    // small page.
    const int functionHeight = std::max(2 * h, MARGIN + listHeight - functionTop - resetHeight - MARGIN);
    m_functionList = static_cast<ListView_CL*>(
        m_factory.Control(m_factory.AddListView(page, b, functionHeight, LIST_STYLE, rightX, functionTop)));
    m_functionList->AddExtendedStyle(LIST_EXTRAS);
    m_functionList->AddColumn(COLUMN_UNITS * w, LVCFMT_LEFT, L"割り当てる機能");
    m_reset->MoveToY(functionTop + functionHeight + MARGIN);
    if (m_images)
    {
        SendMessageW(m_toolbarView->Window(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
        SendMessageW(m_functionList->Window(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
    }

    const int buttonX = b + w / 2;
    m_separator = m_factory.Control(m_factory.AddButton(page, L"セパレータ", buttonX, 32));
    m_add = m_factory.Control(m_factory.AddButton(page, L"<< 追加", buttonX, 64));
    m_remove = m_factory.Control(m_factory.AddButton(page, L">> 削除", buttonX, 96));
    for (ControlBase_CL* button : {m_separator, m_add, m_remove})
        button->Resize(6 * w, h + 4, TRUE);

    FillToolbarList();
    ShowGroup(0);
    SetFocus(m_toolbarView->Window());
    if (!m_working.empty())
        SelectToolbarRow(0);
}

void PropToolbarSetting_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (m_groupCombo && id == m_groupCombo->Id())
    {
        if (code == CBN_SELCHANGE)
            ShowGroup(SelectedEntry(m_groupCombo, 0));
        // Leaves for the combo box's other codes too, so none of them reaches the button tests
        // below.
        return;
    }
    if (code != BN_CLICKED)
        return;
    if (m_separator && id == m_separator->Id())
    {
        // A separator may occur many times and takes no command from the offer, so the function
        // list stays as it is.
        Insert(0);
    }
    else if (m_add && id == m_add->Id())
    {
        if (m_chosen < 0 || static_cast<size_t>(m_chosen) >= m_groupItems.size())
            return;
        Insert(m_groupItems[static_cast<size_t>(m_chosen)].command);
        // The command is on the toolbar now and leaves the offer.
        ShowGroup(0);
    }
    else if (m_remove && id == m_remove->Id())
    {
        OnRemove();
    }
    else if (m_reset && id == m_reset->Id())
    {
        OnReset();
    }
}

void PropToolbarSetting_CL::OnNotify(const NMHDR* header)
{
    if (m_busy || !m_functionList || header->hwndFrom != m_functionList->Window() || header->code != LVN_ITEMCHANGED)
        return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Moving the selection reports the row that loses it as well as the row that gains it. Only
    // the gain counts, so m_chosen ends on the new row whichever report comes last.
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
    {
        m_chosen = change->iItem;
        MarkChanged();
    }
}

void PropToolbarSetting_CL::OnApply()
{
    if (m_toolbarList)
        *m_toolbarList = m_working;
    // A shorter list does not erase the higher keys of a longer one: after going from 12 entries
    // to 10, those for indexes 10 and 11 remain, and count says 10.
    for (size_t i = 0; i < m_working.size(); ++i)
        g_Inifile.WriteInt(m_working[i], TOOLBAR_SECTION, IniIndexedKey(L"item", static_cast<int>(i)).c_str());
    g_Inifile.WriteInt(static_cast<int>(m_working.size()), TOOLBAR_SECTION, L"count");
}

void PropToolbarSetting_CL::ShowGroup(int group)
{
    if (group < 0 || static_cast<size_t>(group) >= m_groups.size())
        group = 0;
    m_group = group;
    m_groupItems.clear();
    if (!m_groups.empty())
    {
        // Only commands with an icon of their own, and none that is on the toolbar already.
        for (const KeyCommandItem_ST& item : m_groups[static_cast<size_t>(group)].items)
        {
            if (item.imageIndex != 0 && std::find(m_working.begin(), m_working.end(), item.command) == m_working.end())
                m_groupItems.push_back(item);
        }
    }
    ++m_busy;
    SelectEntry(m_groupCombo, group, static_cast<int>(m_groups.size()), 0);
    m_functionList->SetRedraw(false);
    m_functionList->DeleteAllItems();
    for (size_t i = 0; i < m_groupItems.size(); ++i)
        m_functionList->SetItem(m_groupItems[i].label.c_str(), static_cast<int>(i), 0, m_groupItems[i].imageIndex, 0);
    m_functionList->FitColumn(0, COLUMN_UNITS * m_functionList->GetTextWidth(L"Ｗ"));
    m_functionList->SetRedraw(true);
    // Set by hand, because m_busy keeps OnNotify from recording the selection that SelectRow
    // makes.
    m_chosen = m_groupItems.empty() ? -1 : 0;
    if (m_chosen == 0)
        m_functionList->SelectRow(0);
    --m_busy;
}

void PropToolbarSetting_CL::FillToolbarList()
{
    m_toolbarView->SetRedraw(false);
    m_toolbarView->DeleteAllItems();
    for (size_t i = 0; i < m_working.size(); ++i)
    {
        const int command = m_working[i];
        // A command the model does not know still gets a row, with an empty label and image 0.
        // Leaving it out would shift the later rows against m_working.
        const KeyCommandItem_ST* item = command != 0 && m_model ? m_model->FindItem(command) : nullptr;
        if (command == 0)
            m_toolbarView->SetItem(SEPARATOR_TEXT, static_cast<int>(i), 0, TOOLBAR_SEPARATOR_IMAGE, 0);
        else
            m_toolbarView->SetItem(item ? item->label.c_str() : L"", static_cast<int>(i), 0, item ? item->imageIndex : 0, 0);
    }
    m_toolbarView->FitColumn(0, COLUMN_UNITS * m_toolbarView->GetTextWidth(L"Ｗ"));
    m_toolbarView->SetRedraw(true);
}

void PropToolbarSetting_CL::SelectToolbarRow(int row)
{
    if (row >= 0 && row < m_toolbarView->ItemCount())
        m_toolbarView->SelectRow(row);
}

size_t PropToolbarSetting_CL::InsertionPosition() const
{
    const int selected = m_toolbarView->SelectedRow();
    if (selected < 0 || static_cast<size_t>(selected) > m_working.size())
        return m_working.size();
    return static_cast<size_t>(selected);
}

void PropToolbarSetting_CL::Insert(int command)
{
    // Must be read before FillToolbarList, which deletes the rows and the selection with them.
    const size_t position = InsertionPosition();
    // The new entry goes in front of the selected one and is then selected itself. With 5, 0, 7
    // and row 1 selected, inserting 9 gives 5, 9, 0, 7 with row 1 still selected, so a further
    // insertion lands before the 9.
    m_working.insert(m_working.begin() + static_cast<std::ptrdiff_t>(position), command);
    FillToolbarList();
    SelectToolbarRow(static_cast<int>(position));
    MarkChanged();
}

void PropToolbarSetting_CL::OnRemove()
{
    const int selected = m_toolbarView->SelectedRow();
    if (selected < 0 || static_cast<size_t>(selected) >= m_working.size())
        return;
    m_working.erase(m_working.begin() + selected);
    FillToolbarList();
    // The next entry moves up into the selection; after the last one is removed, the new last is
    // taken. Removing row 4 of five selects row 3, and an emptied list gives -1, which
    // SelectToolbarRow ignores.
    SelectToolbarRow(std::min(selected, static_cast<int>(m_working.size()) - 1));
    ShowGroup(0);
    MarkChanged();
}

void PropToolbarSetting_CL::OnReset()
{
    if (ShowMessageBox(m_dialog, L"ツールバーを全て初期状態にもどします。\r\nよろしいですか？", L"ユーザー確認",
                       MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Only the working copy is reset, so the stored toolbar stays as it was until the page is
    // applied.
    GetDefaultToolbarCommands(m_working);
    FillToolbarList();
    // The commands back on the toolbar leave the offer.
    ShowGroup(m_group);
    MarkChanged();
}
