#pragma once
// The grep tool's main dialog: the search folder, the file filter with its history, the
// pattern panel, the sub-folder option, the search and close buttons and the virtual list
// of hits. It owns the result store that the search worker fills.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/app/patterninput/SearchDataInput.h"
#include "grep/handover/EditorHandOver.h"
#include "grep/scan/SearchResults.h"
#include "library/controls/ControlFactory.h"
#include "library/controls/TabBodyBrush.h"
#include "library/windows/SubClassDialogBase.h"

class ComboBox_CL;
class ControlBase_CL;
class ListView_CL;

// Sizes of the main dialog in pixels: at the first start, and the least it can be made.
constexpr int GREP_DEFAULT_WIDTH = 650;
constexpr int GREP_DEFAULT_HEIGHT = 540;
constexpr int GREP_MIN_WIDTH = 650;
constexpr int GREP_MIN_HEIGHT = 340;
constexpr size_t FILTER_HISTORY_MAX = 30;
constexpr UINT_PTR TIMER_SEARCH_PROGRESS = 0x1234;
constexpr UINT SEARCH_PROGRESS_PERIOD_MS = 500;

// Each program of the suite names its main window MainWindow_CL: the grep tool's lives in
// a namespace of its own so that programs and tests can link the others' code beside it.
namespace siltmorran
{
class MainWindow_CL : public SubClassDialogBase_CL
{
public:
    // The bound of hits a search records; tests choose a small one.
    explicit MainWindow_CL(size_t hitLimit = SearchResults_CL::DEFAULT_HIT_LIMIT);
    ~MainWindow_CL() override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnInitDialog();
    virtual void Layout();

    void LoadFilterHistory();
    void SaveFilterHistory();
    void RefreshHistoryCombos();
    void SelectSearchFolder();
    void StartSearch();
    void OnRefreshTimer();
    LRESULT OnListNotify(NMHDR* header);
    // Opens a hit in the editor that has its file, or in a new editor.
    void OpenHitInEditor(const std::wstring& path, DWORD offsetLow, DWORD offsetHigh);

    // For the search, the list and tests.
    SearchResults_CL& Results() { return m_results; }
    SearchDataInput_CL& Panel() { return m_panel; }
    EditorHandOver_CL& HandOver() { return m_handOver; }
    const std::vector<std::wstring>& FilterHistory() const { return m_filterHistory; }
    const std::wstring& SearchFolder() const { return m_searchFolder; }
    ControlBase_CL* SearchButton() const { return m_searchButton; }
    ControlBase_CL* CloseButton() const { return m_closeButton; }
    ListView_CL* ResultList() const { return m_resultList; }
    ComboBox_CL* FilterCombo() const { return m_filterCombo; }
    ControlBase_CL* PathEdit() const { return m_pathEdit; }
    ControlBase_CL* BrowseButton() const { return m_browseButton; }
    ControlBase_CL* SubfolderCheck() const { return m_subfolderCheck; }

private:
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnSizing(WPARAM edge, RECT* rect);
    void SaveWindowRect();
    void Close();
    void ShowHitCount();
    void OnDoubleClick(const NMITEMACTIVATE* activate);

    ControlFactory_CL m_factory;
    ControlBase_CL* m_searchButton;
    ControlBase_CL* m_closeButton;
    ListView_CL* m_resultList;
    ComboBox_CL* m_filterCombo;
    ControlBase_CL* m_pathEdit;
    ControlBase_CL* m_browseButton;
    ControlBase_CL* m_subfolderCheck;
    ControlBase_CL* m_filterLabel;
    ControlBase_CL* m_pathLabel;
    SearchDataInput_CL m_panel;
    TabBodyBrush_CL m_tabBody;
    std::wstring m_searchFolder;
    int m_encodingIndex;
    std::vector<std::wstring> m_filterHistory;
    SearchResults_CL m_results;
    EditorHandOver_CL m_handOver;
    // Texts handed to the list, which reads them after the notification has returned.
    std::wstring m_folderText;
    std::wstring m_fileNameText;
    wchar_t m_addressText[20];
};
}
