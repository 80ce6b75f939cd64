/*
 * Lets the user type text, encodes it in a chosen encoding and inserts the bytes at the caret. The
 * dialog first creates its controls, measures them, and only then frames itself and places them.
 * The combo's list index doubles as the encoder index, which ties the filling of the list to the
 * insertion. The insertion runs only with text, an action object and editing allowed; otherwise
 * the dialog stays open.
 */
#include "editor/app/dialogs/BinDumpInputTextDialog.h"

#include <algorithm>
#include <string>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/controls/ComboBox.h"

namespace
{
// The group box's distance from the client's edges.
const int GROUP_MARGIN = 4;
}

BinDumpInputTextDialog_CL::BinDumpInputTextDialog_CL(BinDumpModel_CL& view)
    : BinDumpDialogBase_CL(view),
      m_textEdit(nullptr),
      m_encodingCombo(nullptr),
      m_inputButton(nullptr)
{
}

void BinDumpInputTextDialog_CL::OnCommand(UINT id, WPARAM, LPARAM)
{
    if (id == m_inputButton->Id())
        InputText();
}

bool BinDumpInputTextDialog_CL::OnInitDialog()
{
    TakeDialogOwner();
    const SIZE unit = Unit();
    const int W = unit.cx;
    const int H = unit.cy;
    const SIZE button = ButtonSizeFor({L"テキスト入力", L"キャンセル"}, Units(6, 1));
    HWND dialog = m_dialog;

    // Created first, placed once the dialog has the size their texts need.
    m_textEdit = m_factory.Control(m_factory.AddEdit(dialog, 1, 1, ControlFactory_CL::EDIT_STYLE_MULTILINE, 0, 0));
    ControlBase_CL* label = m_factory.Control(m_factory.AddStatic(dialog, L"文字エンコードタイプ :", 0, 0));
    m_encodingCombo = m_factory.ControlAs<ComboBox_CL>(m_factory.AddComboBox(dialog, 12, 20, 0, 0, 0));
    // Items go in by encoder index, because InputText passes the selected list index straight to
    // SelectEncoding.
    for (int i = 0; i < TEXT_ENCODING_COUNT; ++i)
        m_encodingCombo->AddItem(m_encoders.Encoder(i)->Name(), 0);
    SendMessageW(m_encodingCombo->Window(), CB_SETCURSEL, static_cast<WPARAM>(DisplayEncoding()), 0);
    m_inputButton = AddSizedButton(L"テキスト入力", 0, 0, button.cx, button.cy);
    m_cancelButton = AddSizedButton(L"キャンセル", 0, 0, button.cx, button.cy);
    ControlBase_CL* group = m_factory.Control(m_factory.AddGroupBox(dialog, L"入力文字列", 0, 0, 0, GROUP_MARGIN, GROUP_MARGIN));

    // Inside the group: the edit below the caption, the encoding row along the bottom.
    const int left = W / 2 + GROUP_MARGIN;
    // The edit must clear the caption even in a tall font: with H = 16 and a caption 15 high, 20
    // loses to 4 + 15 + 2 = 21.
    const int editTop = std::max(H + GROUP_MARGIN, GROUP_MARGIN + group->GetTextHeight(L"入力文字列") + GROUP_MARGIN / 2);
    RECT combo = {0, 0, 0, 0};
    GetWindowRect(m_encodingCombo->Window(), &combo);
    const int comboWidth = combo.right - combo.left;
    const int comboHeight = combo.bottom - combo.top;
    const int comboX = std::max(7 * W + W / 2, left + label->GetTextWidth(L"文字エンコードタイプ :") + W / 2);
    const int groupRight = comboX + comboWidth + W / 2;
    const int rowHeight = comboHeight + H / 2 + GROUP_MARGIN;
    // The height reserves two text lines for the edit: at exactly this height, the Resize below
    // leaves it 2 * H once the encoding row and the H / 2 gap are taken off.
    const SIZE content = {groupRight + GROUP_MARGIN, editTop + 2 * H + H / 2 + rowHeight};
    int bx = 0;
    const ClientLayout_ST layout =
        FrameWithButtonColumn(L"テキストの入力", Units(28, 9), content, {m_inputButton}, m_cancelButton, button, &bx);
    const int ch = layout.height;
    group->Resize(bx - 2 * GROUP_MARGIN, ch - 2 * GROUP_MARGIN, TRUE);
    const int comboY = ch - rowHeight;
    m_encodingCombo->MoveTo(comboX, comboY);
    label->MoveTo(left, comboY + (comboHeight - label->GetWindowHeight()) / 2);
    m_textEdit->MoveTo(left, editTop);
    m_textEdit->Resize((bx - 2 * GROUP_MARGIN) - left - W / 2, comboY - H / 2 - editTop, TRUE);

    SetFocus(m_textEdit->Window());
    return false;
}

void BinDumpInputTextDialog_CL::InputText()
{
    const std::wstring text = m_textEdit->GetText();
    if (text.empty())
        return;
    BinDumpAction_IF* action = m_view.GetAction();
    if (!action)
        return;
    // Editing may be prohibited: then the text goes nowhere, as typing would not.
    if (m_view.m_EditProhibited)
    {
        // The dialog stays open after the beep, so the typed text is not lost.
        MessageBeep(0);
        return;
    }
    // CB_GETCURSEL gives -1 when nothing is selected; an index that SelectEncoding refuses falls
    // back to the display encoding.
    const int selection = static_cast<int>(SendMessageW(m_encodingCombo->Window(), CB_GETCURSEL, 0, 0));
    if (!m_encoders.SelectEncoding(selection))
        m_encoders.SelectEncoding(DisplayEncoding());
    const std::string bytes = m_encoders.CurrentEncoder()->EncodeText(text);
    // The length comes from size(), not from a terminator, since encoded text may hold zero bytes:
    // "A" in UTF-16LE is 41 00.
    action->InsertAtCaret(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
    NotifyDocumentChanged(CMD_EDIT_TEXT_INPUT);
    Close();
}
