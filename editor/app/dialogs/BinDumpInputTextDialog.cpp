#include "editor/app/dialogs/BinDumpInputTextDialog.h"

#include <string>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/controls/ComboBox.h"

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
    const ClientLayout_ST layout = FrameInUnits(L"テキストの入力", 28, 9);
    const int W = layout.unitWidth;
    const int H = layout.unitHeight;
    const int cw = layout.width;
    const int ch = layout.height;
    const int bx = cw - W / 2 - 6 * W;
    HWND dialog = m_dialog;

    m_textEdit = m_factory.Control(m_factory.AddEdit(dialog, 1, 1, ControlFactory_CL::EDIT_STYLE_MULTILINE, W / 2 + 4, H + 4));
    m_textEdit->Resize((bx - 8) - (W / 2 + 4) - W / 2, ch - 2 * H - 16, TRUE);
    m_factory.AddStatic(dialog, L"文字エンコードタイプ :", W / 2 + 4, ch - H - 6);
    m_encodingCombo = m_factory.ControlAs<ComboBox_CL>(m_factory.AddComboBox(dialog, 12, 20, 0, 7 * W + W / 2, ch - H - 10));
    for (int i = 0; i < TEXT_ENCODING_COUNT; ++i)
        m_encodingCombo->AddItem(m_encoders.Encoder(i)->Name(), 0);
    SendMessageW(m_encodingCombo->Window(), CB_SETCURSEL, static_cast<WPARAM>(DisplayEncoding()), 0);
    m_inputButton = AddSizedButton(L"テキスト入力", bx, 6, 6 * W, H);
    m_cancelButton = AddSizedButton(L"キャンセル", bx, ch - H - 6, 6 * W, H);
    m_factory.AddGroupBox(dialog, L"入力文字列", bx - 8, ch - 8, 0, 4, 4);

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
        MessageBeep(0);
        return;
    }
    const int selection = static_cast<int>(SendMessageW(m_encodingCombo->Window(), CB_GETCURSEL, 0, 0));
    if (!m_encoders.SelectEncoding(selection))
        m_encoders.SelectEncoding(DisplayEncoding());
    const std::string bytes = m_encoders.CurrentEncoder()->EncodeText(text);
    action->InsertAtCaret(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int64_t>(bytes.size()));
    NotifyDocumentChanged(CMD_EDIT_TEXT_INPUT);
    Close();
}
