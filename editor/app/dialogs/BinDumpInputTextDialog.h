#pragma once
// The text-input dialog: free text converted by a chosen text encoder and inserted at the
// caret as one undo step.
#include <windows.h>

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "editor/core/encoders/HexToString.h"

class ComboBox_CL;

class BinDumpInputTextDialog_CL : public BinDumpDialogBase_CL
{
public:
    explicit BinDumpInputTextDialog_CL(BinDumpModel_CL& view);

    ControlBase_CL* TextEdit() const { return m_textEdit; }
    ComboBox_CL* EncodingCombo() const { return m_encodingCombo; }
    ControlBase_CL* InputButton() const { return m_inputButton; }

private:
    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    void InputText();

    HexToString_CL m_encoders;
    ControlBase_CL* m_textEdit;
    ComboBox_CL* m_encodingCombo;
    ControlBase_CL* m_inputButton;
};
