#pragma once
// The page "ツールバー設定": arranges the main toolbar's commands and separators on a working
// copy of the toolbar list, which it stores in [TOOLBAR] and in the editor's list when the
// sheet applies. The main window then rebuilds its toolbar (Applied() is 1).
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "editor/core/keys/KeyAssignModel.h"
#include "editor/options/sheet/PropPageBase.h"
#include "library/controls/ControlFactory.h"

class ComboBox_CL;
class ListView_CL;

extern const wchar_t TOOLBAR_SECTION[];
// The image the toolbar list shows for a separator.
constexpr int TOOLBAR_SEPARATOR_IMAGE = 15;

class PropToolbarSetting_CL : public PropPageBase_CL
{
public:
    // The model, the toolbar list (commands, 0 for a separator) and the toolbar's image list
    // are the main window's and the application state's; they must outlive the page. The
    // page's lists draw from the image list without taking it over.
    PropToolbarSetting_CL(KeyAssignModel_ST* model, std::vector<int>* toolbarList, HIMAGELIST images);
    ~PropToolbarSetting_CL() override = default;

    const std::vector<int>& Working() const { return m_working; }

protected:
    void OnInitPage(HWND page) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnNotify(const NMHDR* header) override;
    void OnApply() override;

private:
    void ShowGroup(int group);
    void FillToolbarList();
    void SelectToolbarRow(int row);
    // Where an insertion goes: the selected row, or the end.
    size_t InsertionPosition() const;
    void Insert(int command);
    void OnRemove();
    void OnReset();

    KeyAssignModel_ST* m_model;
    std::vector<int>* m_toolbarList;
    HIMAGELIST m_images;
    std::vector<KeyCommandGroup_ST> m_groups;
    std::vector<KeyCommandItem_ST> m_groupItems;  // the items the function list offers
    std::vector<int> m_working;
    int m_chosen = -1;  // row of the function list, -1: none
    int m_group = 0;
    int m_busy = 0;

    ControlFactory_CL m_factory;
    ComboBox_CL* m_groupCombo = nullptr;
    ListView_CL* m_toolbarView = nullptr;
    ListView_CL* m_functionList = nullptr;
    ControlBase_CL* m_separator = nullptr;
    ControlBase_CL* m_add = nullptr;
    ControlBase_CL* m_remove = nullptr;
    ControlBase_CL* m_reset = nullptr;
};
