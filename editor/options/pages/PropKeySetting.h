#pragma once
// The page "キー設定": binds the model's commands to one-stroke keys and two-stroke sequences
// on a working copy of the key map, which it writes into the model and the settings file when
// the sheet applies. The main window then reloads the key map (Applied() is 1).
#include <windows.h>

#include <vector>

#include "editor/core/keys/KeyAssignModel.h"
#include "editor/options/pages/KeyPageTable.h"
#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"

class ComboBox_CL;
class ListView_CL;

class PropKeySetting_CL : public PropPageBase_CL
{
public:
    // The model is the main window's; it must outlive the page.
    explicit PropKeySetting_CL(KeyAssignModel_ST* model);
    ~PropKeySetting_CL() override = default;

    // What the page shows, for its owner and tests.
    const KeyPageTable_CL& Work() const { return m_work; }
    int SelectedRow() const { return m_selectedRow; }
    int ShownGroup() const { return m_group; }

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnNotify(const NMHDR* header) override;
    void OnApply() override;

private:
    void OnAddOneStroke();
    void OnAddTwoStrokes();
    // Shows the key, or the refusal, after the capture dialog delivered it.
    void FinishAdd(KeyAddResult result, const KeyPageEntry_ST& key);
    void OnDelete();
    void OnReset();

    void ShowGroup(int group);
    void RebuildEntries();
    void FillKeyList();
    // Fits the key list's columns to their texts, with or without their least widths.
    void FitKeyColumns(bool withLeastWidths);
    // Shares the page's width between the two lists so that both show their columns whole.
    void LayoutLists();
    // The widest cell a command's label makes in the list's column.
    int WidestLabelCell(const ListView_CL& list, int column) const;
    // The function list's one column fills the list.
    void FillFunctionColumn();
    void SelectKeyRow(int row);
    void ShowSelectedFunction();
    // Rebuilds the list with the key's row selected (when its kind is shown).
    void ShowKey(const KeyPageEntry_ST& key);
    void AssignToSelected(int32_t command);
    const KeyPageEntry_ST* SelectedKey() const;
    bool IsKindShown(int32_t kind) const;

    KeyAssignModel_ST* m_model;
    KeyPageTable_CL m_work;
    std::vector<KeyCommandItem_ST> m_groupItems;  // the items of the group shown
    std::vector<KeyPageEntry_ST> m_entries;
    std::vector<int> m_rowEntries;  // entry index of each row of the key list
    int m_selectedRow = 0;
    int m_group = 0;
    int m_busy = 0;

    ControlFactory_CL m_factory;
    ComboBox_CL* m_groupCombo = nullptr;
    ListView_CL* m_keyList = nullptr;
    ListView_CL* m_functionList = nullptr;
    ControlBase_CL* m_oneKey = nullptr;
    ControlBase_CL* m_twoKey = nullptr;
    ControlBase_CL* m_addOne = nullptr;
    ControlBase_CL* m_addTwo = nullptr;
    ControlBase_CL* m_delete = nullptr;
    ControlBase_CL* m_reset = nullptr;
};
