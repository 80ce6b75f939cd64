/*
 * Runs the search dialog, in which the buttons, Enter and the keys assigned to searching again all
 * end in Search. Search checks the pattern input, copies its bytes into the view and only then
 * runs the command. OnInitDialog creates the buttons and the input that the handlers use. The key
 * table and the voice player come from outside and may both be absent.
 */
#include "editor/app/dialogs/BinDumpSearchDialog.h"

#include <commctrl.h>

#include "editor/app/patterninput/PatternAccepted.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyTable.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "library/windows/UserMessage.h"

namespace
{
const char* const SEARCH_VOICE = "edit_search2";
}

BinDumpSearchDialog_CL::BinDumpSearchDialog_CL(BinDumpModel_CL& view)
    : BinDumpSearchDialog_CL(view, L"検索", CMD_SEARCH_PREV, CMD_SEARCH_NEXT)
{
}

// The title is kept as a pointer and not copied, so a derived dialog must pass text that outlives
// the object, such as a literal.
BinDumpSearchDialog_CL::BinDumpSearchDialog_CL(BinDumpModel_CL& view, const wchar_t* title, int previousCommand,
                                               int nextCommand)
    : BinDumpDialogBase_CL(view),
      m_title(title),
      m_previousCommand(previousCommand),
      m_nextCommand(nextCommand),
      m_previousButton(nullptr),
      m_nextButton(nullptr),
      m_keys(nullptr)
{
    m_input.Init(&g_Inifile, &m_factory);
}

INT_PTR BinDumpSearchDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Enter in the pattern edit does the same as the next button.
    case UM_EDIT_ENTER:
        Search(m_nextCommand);
        return TRUE;
    case UM_EDIT_KEYDOWN:
        OnEditKey(static_cast<int>(lParam));
        return TRUE;
    default:
        return BinDumpDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
    }
}

void BinDumpSearchDialog_CL::OnCommand(UINT id, WPARAM wParam, LPARAM lParam)
{
    // Ids other than those of the two search buttons go to the pattern input with the raw message
    // parameters.
    if (id == m_previousButton->Id())
        Search(m_previousCommand);
    else if (id == m_nextButton->Id())
        Search(m_nextCommand);
    else
        m_input.OnCommand(wParam, lParam);
}

void BinDumpSearchDialog_CL::OnNotify(const NMHDR* header)
{
    m_input.OnNotify(header);
}

bool BinDumpSearchDialog_CL::OnInitDialog()
{
    TakeDialogOwner();
    const SIZE unit = Unit();
    const SIZE button = ButtonSizeFor({L"前検索(↑)", L"次検索(↓)", L"キャンセル"}, BUTTON_MINIMUM);
    m_previousButton = AddSizedButton(L"前検索(↑)", 0, 0, button.cx, button.cy);
    m_nextButton = AddSizedButton(L"次検索(↓)", 0, 0, button.cx, button.cy);
    m_cancelButton = AddSizedButton(L"キャンセル", 0, 0, button.cx, button.cy);
    m_input.Create(m_dialog, DisplayEncoding(), ProvisionalInputRect(INPUT_LEFT, 0), L"検索内容", L"SearchHistory");

    // The dialog grows where its font needs more room than 28 x 9 units.
    const SIZE input = m_input.RequiredSize();
    int buttonX = 0;
    const ClientLayout_ST layout =
        FrameWithButtonColumn(m_title, Units(28, 9), SIZE{INPUT_LEFT + input.cx, input.cy + INPUT_BOTTOM},
                              {m_previousButton, m_nextButton}, m_cancelButton, button, &buttonX);
    // This comes last because it needs both results of the frame, the height and buttonX. The
    // third argument keeps half a unit free before the button column: with unit.cx 16 and buttonX
    // 400 it is 392.
    m_input.Layout(INPUT_LEFT, 0, buttonX - unit.cx / 2, layout.height - INPUT_BOTTOM);
    m_input.SetTabTarget(m_previousButton->Window());
    m_input.OnTabChanged();

    const std::wstring prefill = SelectionHexText();
    if (!prefill.empty())
        m_input.SetHexText(prefill);

    SetFocus(m_input.PatternCombo()->Window());
    // False, as in WM_INITDIALOG handling, because the focus was set by hand just above.
    return false;
}

void BinDumpSearchDialog_CL::Search(int commandId)
{
    // Nothing is searched, and the text stays as typed for it to be mended.
    if (!PatternAccepted(m_input, m_dialog))
        return;
    // The voice plays only for an accepted pattern and before the search, so it tells nothing
    // about a match.
    if (m_playVoice)
        m_playVoice(SEARCH_VOICE);
    std::wstring text;
    m_input.GetPatternBytes(&text, &m_pattern);
    // The command id carries no pattern, so the view must hold the new one before RunCommand.
    m_view.m_SearchPattern = m_pattern;
    RunCommand(commandId);
    NotifyDocumentChanged(commandId);
}

void BinDumpSearchDialog_CL::OnEditKey(int virtualKey)
{
    // Without a key table no key searches; the buttons and Enter still do.
    if (!m_keys)
        return;
    KeyStroke_ST stroke;
    stroke.vk = static_cast<uint8_t>(virtualKey);
    // GetKeyState is negative while a key is down. Shift+F3 is looked up as F3 with KEYMOD_SHIFT;
    // Alt adds no modifier.
    stroke.modifiers = static_cast<uint8_t>((GetKeyState(VK_SHIFT) < 0 ? KEYMOD_SHIFT : 0) |
                                            (GetKeyState(VK_CONTROL) < 0 ? KEYMOD_CTRL : 0));
    // The result is compared with this dialog's own pair of commands, and keys assigned to other
    // commands do nothing here.
    const int32_t command = m_keys->Lookup(stroke);
    if (command == m_previousCommand)
        Search(m_previousCommand);
    else if (command == m_nextCommand)
        Search(m_nextCommand);
}
