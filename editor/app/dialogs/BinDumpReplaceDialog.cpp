/*
 * Takes a search pattern and a replacement, stores both in the view and runs a search or a
 * replace-all from there. Each action first goes through TakePatterns, which stops it before the
 * view is touched if an input is not acceptable. A search closes the dialog with the view's found
 * flag as its result, and RunReplaceDialogs opens the replace-mode bar only when that result is
 * positive. The bar is given nothing but the view, so the patterns and direction must be stored
 * there.
 */
#include "editor/app/dialogs/BinDumpReplaceDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "editor/app/dialogs/BinDumpReplaceModeDialog.h"
#include "editor/app/patterninput/PatternAccepted.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "library/windows/UserMessage.h"

void ShowReplaceCount(HWND owner, const BinDumpModel_CL& view)
{
    // A replace-all that ran out of memory has already said how many it replaced.
    if (view.m_ReplaceStopped)
        return;
    const std::wstring text = std::to_wstring(view.m_ReplaceCount) + L"件のデータを置き換えました。";
    ShowMessageBox(owner, text.c_str(), L"置き換え結果", MB_OK | MB_ICONINFORMATION);
}

BinDumpReplaceDialog_CL::BinDumpReplaceDialog_CL(BinDumpModel_CL& view)
    : BinDumpDialogBase_CL(view),
      m_previousButton(nullptr),
      m_nextButton(nullptr),
      m_replaceAllButton(nullptr)
{
    m_searchInput.Init(&g_Inifile, &m_factory);
    m_replacementInput.Init(&g_Inifile, &m_factory);
}

void BinDumpReplaceDialog_CL::RunReplaceDialogs(BinDumpModel_CL& view)
{
    HWND owner = view.GetViewWindow();
    BinDumpReplaceDialog_CL replace(view);
    if (replace.DoModal(0, 0, owner) > 0)
    {
        BinDumpReplaceModeDialog_CL mode(view);
        mode.DoModal(0, 0, owner);
    }
}

INT_PTR BinDumpReplaceDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_EDIT_ENTER)
    {
        // Enter in an input's edit counts as a press of the forward search button.
        Search(1);
        return TRUE;
    }
    return BinDumpDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

void BinDumpReplaceDialog_CL::OnCommand(UINT id, WPARAM wParam, LPARAM lParam)
{
    if (id == m_previousButton->Id())
        Search(0);
    else if (id == m_nextButton->Id())
        Search(1);
    else if (id == m_replaceAllButton->Id())
        ReplaceAll();
    else
    {
        // Ids other than the three buttons may belong to either input, so both are offered the
        // command.
        m_searchInput.OnCommand(wParam, lParam);
        m_replacementInput.OnCommand(wParam, lParam);
    }
}

void BinDumpReplaceDialog_CL::OnNotify(const NMHDR* header)
{
    // The second input sees the notification only if the first did not handle it.
    if (!m_searchInput.OnNotify(header))
        m_replacementInput.OnNotify(header);
}

bool BinDumpReplaceDialog_CL::OnInitDialog()
{
    TakeDialogOwner();
    const SIZE unit = Unit();
    const SIZE button = ButtonSizeFor({L"前検索(↑)", L"次検索(↓)", L"全置換え", L"キャンセル"}, BUTTON_MINIMUM);
    m_previousButton = AddSizedButton(L"前検索(↑)", 0, 0, button.cx, button.cy);
    m_nextButton = AddSizedButton(L"次検索(↓)", 0, 0, button.cx, button.cy);
    m_replaceAllButton = AddSizedButton(L"全置換え", 0, 0, button.cx, button.cy);
    m_cancelButton = AddSizedButton(L"キャンセル", 0, 0, button.cx, button.cy);
    const int encoding = DisplayEncoding();
    // The inputs must exist before RequiredSize can be asked, so they start in a provisional
    // rectangle and get their real one from Layout.
    const RECT provisional = ProvisionalInputRect(INPUT_LEFT, 0);
    m_searchInput.Create(m_dialog, encoding, provisional, L"検索内容", L"SearchHistory");
    m_replacementInput.Create(m_dialog, encoding, provisional, L"置換え内容", L"ReplaceHistory");

    // Each input takes half the client height; the dialog grows where its font needs more.
    const SIZE search = m_searchInput.RequiredSize();
    const SIZE replacement = m_replacementInput.RequiredSize();
    const int inputWidth = std::max<int>(search.cx, replacement.cx);
    // The larger of the two heights is used for both, so that equal halves suffice for either
    // input.
    const int inputHeight = std::max<int>(search.cy, replacement.cy) + INPUT_BOTTOM;
    int buttonX = 0;
    const ClientLayout_ST layout =
        FrameWithButtonColumn(L"置換え", Units(28, 18), SIZE{INPUT_LEFT + inputWidth, 2 * inputHeight},
                              {m_previousButton, m_nextButton, m_replaceAllButton}, m_cancelButton, button, &buttonX);
    const int half = layout.height / 2;
    const int right = buttonX - unit.cx / 2;
    // Subtracting half from the height keeps both inputs equally tall when the height is odd: at
    // 301, half is 150 and each gets 151 - INPUT_BOTTOM.
    m_searchInput.Layout(INPUT_LEFT, 0, right, layout.height - half - INPUT_BOTTOM);
    m_replacementInput.Layout(INPUT_LEFT, half, right, layout.height - INPUT_BOTTOM);
    // Tab leads from the search input to the replacement's pattern combo, and from there to the
    // first button.
    m_searchInput.SetTabTarget(m_replacementInput.PatternCombo()->Window());
    m_replacementInput.SetTabTarget(m_previousButton->Window());
    m_searchInput.OnTabChanged();
    m_replacementInput.OnTabChanged();

    // A selection in the document becomes the search pattern; with no hex text to offer, the input
    // stays as Create left it.
    const std::wstring prefill = SelectionHexText();
    if (!prefill.empty())
        m_searchInput.SetHexText(prefill);

    SetFocus(m_searchInput.PatternCombo()->Window());
    return false;
}

bool BinDumpReplaceDialog_CL::TakePatterns()
{
    // Neither input gives bytes, nor enters its text into its history, until both hold a
    // pattern of their tab.
    if (!PatternAccepted(m_searchInput, m_dialog) || !PatternAccepted(m_replacementInput, m_dialog))
        return false;
    std::wstring text;
    m_searchInput.GetPatternBytes(&text, &m_searchBytes);
    m_replacementInput.GetPatternBytes(&text, &m_replacementBytes);
    // Only the search bytes are tested for emptiness here; a search needs something to match,
    // whereas the replacement bytes are passed on as they are.
    if (m_searchBytes.empty())
    {
        ShowMessageBox(m_dialog, L"検索データが不正です。", L"お知らせ", MB_OK | MB_ICONWARNING);
        return false;
    }
    m_view.m_ReplacePattern = m_searchBytes;
    m_view.m_Replacement = m_replacementBytes;
    return true;
}

void BinDumpReplaceDialog_CL::Search(int32_t direction)
{
    if (!TakePatterns())
        return;
    // The direction outlasts this search: the replace-mode bar takes its title and the direction
    // of a skip from it.
    m_view.m_Direction = direction;
    m_view.m_SearchPattern = m_searchBytes;
    const int command = direction == 0 ? CMD_SEARCH_PREV : CMD_SEARCH_NEXT;
    RunCommand(command);
    NotifyDocumentChanged(command);
    // The found flag becomes the modal result; zero ends the sequence without the bar.
    Close(m_view.m_SearchFound);
}

void BinDumpReplaceDialog_CL::ReplaceAll()
{
    if (!TakePatterns())
        return;
    // Replace-all sets direction 1 itself, whatever an earlier search left in the view.
    m_view.m_Direction = 1;
    m_view.m_ReplaceFromStart = 1;
    RunCommand(CMD_REPLACE_ALL);
    ShowReplaceCount(m_dialog, m_view);
    NotifyDocumentChanged(CMD_REPLACE_ALL);
    Close();
}
