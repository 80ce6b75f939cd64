#pragma once
// The replace dialog: takes the search pattern and its replacement, then either searches for
// the first hit backwards or forwards (ending with the search-found flag, so that the
// replace-mode bar follows) or replaces every hit at once and reports the count.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "editor/app/patterninput/SearchDataInput.h"

class BinDumpReplaceDialog_CL : public BinDumpDialogBase_CL
{
public:
    explicit BinDumpReplaceDialog_CL(BinDumpModel_CL& view);
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Runs the replace dialog modally over the view's window and, when its search found a
    // hit, the replace-mode bar after it.
    static void RunReplaceDialogs(BinDumpModel_CL& view);

    SearchDataInput_CL& SearchInput() { return m_searchInput; }
    SearchDataInput_CL& ReplacementInput() { return m_replacementInput; }
    ControlBase_CL* PreviousButton() const { return m_previousButton; }
    ControlBase_CL* NextButton() const { return m_nextButton; }
    ControlBase_CL* ReplaceAllButton() const { return m_replaceAllButton; }

private:
    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    void OnNotify(const NMHDR* header) override;
    // Both inputs give their bytes; false (after the notice) when either holds no pattern of its
    // tab or the search bytes are empty.
    bool TakePatterns();
    void Search(int32_t direction);
    void ReplaceAll();

    SearchDataInput_CL m_searchInput;
    SearchDataInput_CL m_replacementInput;
    ControlBase_CL* m_previousButton;
    ControlBase_CL* m_nextButton;
    ControlBase_CL* m_replaceAllButton;
    std::vector<uint8_t> m_searchBytes;
    std::vector<uint8_t> m_replacementBytes;
};

// The message that reports a replace-all, with the view's replace count.
void ShowReplaceCount(HWND owner, const BinDumpModel_CL& view);
