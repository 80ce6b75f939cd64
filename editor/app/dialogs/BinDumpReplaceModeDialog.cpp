/*
 * Steps through the hits of a replace, using the patterns and direction that the view already
 * holds. Replacing and skipping both look for a next hit and then read the view's found flag; zero
 * closes the bar. Replace-all reports its count and closes in any case.
 */
#include "editor/app/dialogs/BinDumpReplaceModeDialog.h"

#include "editor/app/dialogs/BinDumpReplaceDialog.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"

namespace
{
// The least window size; it grows with the buttons.
const SIZE BAR_MINIMUM = {410, 56};
// Around and between the buttons.
const int BAR_MARGIN = 4;
}

BinDumpReplaceModeDialog_CL::BinDumpReplaceModeDialog_CL(BinDumpModel_CL& view)
    : BinDumpDialogBase_CL(view),
      m_replaceButton(nullptr),
      m_skipButton(nullptr),
      m_replaceAllButton(nullptr)
{
}

void BinDumpReplaceModeDialog_CL::OnCommand(UINT id, WPARAM, LPARAM)
{
    if (id == m_replaceButton->Id())
        ReplaceAndFindNext();
    else if (id == m_skipButton->Id())
        Skip();
    else if (id == m_replaceAllButton->Id())
        ReplaceAll();
}

bool BinDumpReplaceModeDialog_CL::OnInitDialog()
{
    TakeDialogOwner();
    const wchar_t* const texts[] = {L"置き換え実行", L"スキップ", L"一括置き換え", L"キャンセル"};
    const SIZE button = ButtonSizeFor({texts[0], texts[1], texts[2], texts[3]}, BUTTON_MINIMUM);
    const int step = button.cx + BAR_MARGIN;
    // The width is a left margin plus four buttons, each followed by a margin: buttons 96 wide
    // give a step of 100 and a width of 404.
    FrameToHold(m_view.m_Direction == 0 ? L"後方置き換え(↑)" : L"前方置き換え(↓)", BAR_MINIMUM,
                BAR_MARGIN + 4 * step, button.cy + 2 * BAR_MARGIN);
    m_replaceButton = AddSizedButton(texts[0], BAR_MARGIN, BAR_MARGIN, button.cx, button.cy);
    m_skipButton = AddSizedButton(texts[1], BAR_MARGIN + step, BAR_MARGIN, button.cx, button.cy);
    m_replaceAllButton = AddSizedButton(texts[2], BAR_MARGIN + 2 * step, BAR_MARGIN, button.cx, button.cy);
    m_cancelButton = AddSizedButton(texts[3], BAR_MARGIN + 3 * step, BAR_MARGIN, button.cx, button.cy);
    return true;
}

void BinDumpReplaceModeDialog_CL::ReplaceAndFindNext()
{
    // Without an action object nothing is replaced, and the found flag tested below keeps its
    // earlier value.
    if (BinDumpAction_IF* action = m_view.GetAction())
        action->ReplaceAndFindNext();
    if (m_view.m_SearchFound == 0)
        Close();
}

void BinDumpReplaceModeDialog_CL::Skip()
{
    // A skip is a plain search in the stored direction, so the current hit stays unchanged.
    RunCommand(m_view.m_Direction == 0 ? CMD_SEARCH_PREV : CMD_SEARCH_NEXT);
    if (m_view.m_SearchFound == 0)
        Close();
}

void BinDumpReplaceModeDialog_CL::ReplaceAll()
{
    RunCommand(CMD_REPLACE_ALL);
    // The count is shown before Close, while the dialog window can still own the message box.
    ShowReplaceCount(m_dialog, m_view);
    Close();
}
