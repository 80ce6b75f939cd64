/*
 * Takes a byte pattern from the user and starts the fill command with it. The command gets only
 * its ID, so its input travels through the view: the range is stored in m_FillFirst and m_FillEnd
 * on opening, the pattern in m_FillPattern by Fill.
 */
#include "editor/app/dialogs/BinDumpFillAreaDialog.h"

#include <commctrl.h>

#include <string>

#include "editor/app/patterninput/PatternAccepted.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"

BinDumpFillAreaDialog_CL::BinDumpFillAreaDialog_CL(BinDumpModel_CL& view)
    : BinDumpDialogBase_CL(view), m_fillButton(nullptr)
{
    m_input.Init(&g_Inifile, &m_factory);
}

INT_PTR BinDumpFillAreaDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_EDIT_ENTER)
    {
        Fill();
        return TRUE;
    }
    return BinDumpDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

void BinDumpFillAreaDialog_CL::OnCommand(UINT id, WPARAM wParam, LPARAM lParam)
{
    if (id == m_fillButton->Id())
        Fill();
    else
        m_input.OnCommand(wParam, lParam);
}

void BinDumpFillAreaDialog_CL::OnNotify(const NMHDR* header)
{
    m_input.OnNotify(header);
}

bool BinDumpFillAreaDialog_CL::OnInitDialog()
{
    TakeDialogOwner();
    const SIZE unit = Unit();
    const SIZE button = ButtonSizeFor({L"敷き詰め", L"キャンセル"}, BUTTON_MINIMUM);
    // Both buttons start at 0, 0; FrameWithButtonColumn places them once the input's size is
    // known.
    m_fillButton = AddSizedButton(L"敷き詰め", 0, 0, button.cx, button.cy);
    m_cancelButton = AddSizedButton(L"キャンセル", 0, 0, button.cx, button.cy);
    m_input.Create(m_dialog, DisplayEncoding(), ProvisionalInputRect(INPUT_LEFT, 0), L"敷き詰め内容",
                   L"FillAreaHistory");
    const SIZE input = m_input.RequiredSize();
    int buttonX = 0;
    const ClientLayout_ST layout =
        FrameWithButtonColumn(L"敷き詰め", Units(28, 9), SIZE{INPUT_LEFT + input.cx, input.cy + INPUT_BOTTOM},
                              {m_fillButton}, m_cancelButton, button, &buttonX);
    // Second placement of the input, now that the column's x is known: it ends half a unit before
    // the buttons.
    m_input.Layout(INPUT_LEFT, 0, buttonX - unit.cx / 2, layout.height - INPUT_BOTTOM);
    m_input.SetTabTarget(m_fillButton->Window());
    m_input.OnTabChanged();

    int64_t start = 0;
    int64_t length = 0;
    m_view.GetSelection(&start, &length);
    m_view.m_FillFirst = start;
    // The end is exclusive: start 16 and length 4 give 20.
    m_view.m_FillEnd = start + length;

    SetFocus(m_input.PatternCombo()->Window());
    return false;
}

void BinDumpFillAreaDialog_CL::Fill()
{
    // A refused pattern leaves the dialog open and m_FillPattern unchanged.
    if (!PatternAccepted(m_input, m_dialog))
        return;
    std::wstring text;
    m_input.GetPatternBytes(&text, &m_view.m_FillPattern);
    // Run before Close, while this dialog still holds the view's m_DialogOwner.
    RunCommand(CMD_EDIT_FILL_RUN);
    Close();
}
