#include "editor/app/dialogs/BinDumpReplaceModeDialog.h"

#include "editor/app/dialogs/BinDumpReplaceDialog.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"

namespace
{
const int BAR_WIDTH = 410;
const int BAR_HEIGHT = 56;
const int BUTTON_WIDTH = 96;
const int BUTTON_HEIGHT = 20;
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
    FrameInPixels(m_view.m_Direction == 0 ? L"後方置き換え(↑)" : L"前方置き換え(↓)", BAR_WIDTH, BAR_HEIGHT);
    m_replaceButton = AddSizedButton(L"置き換え実行", 4, 4, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_skipButton = AddSizedButton(L"スキップ", 104, 4, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_replaceAllButton = AddSizedButton(L"一括置き換え", 204, 4, BUTTON_WIDTH, BUTTON_HEIGHT);
    m_cancelButton = AddSizedButton(L"キャンセル", 304, 4, BUTTON_WIDTH, BUTTON_HEIGHT);
    return true;
}

void BinDumpReplaceModeDialog_CL::ReplaceAndFindNext()
{
    if (BinDumpAction_IF* action = m_view.GetAction())
        action->ReplaceAndFindNext();
    if (m_view.m_SearchFound == 0)
        Close();
}

void BinDumpReplaceModeDialog_CL::Skip()
{
    RunCommand(m_view.m_Direction == 0 ? CMD_SEARCH_PREV : CMD_SEARCH_NEXT);
    if (m_view.m_SearchFound == 0)
        Close();
}

void BinDumpReplaceModeDialog_CL::ReplaceAll()
{
    RunCommand(CMD_REPLACE_ALL);
    ShowReplaceCount(m_dialog, m_view.m_ReplaceCount);
    Close();
}
