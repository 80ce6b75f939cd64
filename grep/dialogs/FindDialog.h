#pragma once
// The progress dialog of one search ("検索中"): it owns the worker thread that walks the
// folder and scans the files, shows the file being scanned and the number of hits twice a
// second, and ends when the walk is done or the user cancels.
//
// The worker appends hits to the main dialog's result store and sets the current file name,
// both under the store's critical section; it touches no window but posts UM_SEARCH_DONE.
// The user-interface thread reads both under the same section for the display, and sets
// the atomic cancel flag, which the scan polls for every block and every folder entry.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "grep/scan/FileScanner.h"
#include "grep/scan/ThreadBase.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

class SearchResults_CL;
class ControlBase_CL;

constexpr UINT TM_SEARCH_START = 0x52F;
constexpr UINT UM_SEARCH_DONE = 0x5F4;

struct SearchRequest_ST
{
    std::vector<uint8_t> pattern;
    std::wstring folder;
    std::wstring filter;
    int subfolders; // 0 or 1
};

class FindDialog_CL : public SubClassDialogBase_CL, public ThreadBase_CL, private ScanSink_IF
{
public:
    explicit FindDialog_CL(SearchResults_CL& results);
    ~FindDialog_CL() override;

    void SetSearch(const SearchRequest_ST& request);
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void ScanFolder(const std::wstring& folder);
    void ScanFile(const std::wstring& path);
    // Shows the current file and the hit count.
    void RefreshProgress();

    ControlBase_CL* CancelButton() const { return m_cancelButton; }
    ControlBase_CL* CurrentFileStatic() const { return m_currentFileStatic; }
    ControlBase_CL* HitCountStatic() const { return m_hitCountStatic; }

private:
    void OnInitDialog();
    void Finish();
    void RunSearch();
    void OnFileStart(const std::wstring& name) override;
    bool OnHits(const std::wstring& path, const int64_t* offsets, size_t count) override;

    SearchResults_CL& m_results;
    ControlFactory_CL m_factory;
    ControlBase_CL* m_cancelButton;
    ControlBase_CL* m_currentFileStatic;
    ControlBase_CL* m_hitCountStatic;
    std::vector<uint8_t> m_pattern;
    std::wstring m_folder;
    std::wstring m_filter;
    int m_subfolders;
    std::wstring m_currentName; // under the result store's section
    HWND m_doneTarget;          // set before the worker starts, read by it
    FileScanner_CL m_scanner;
};
