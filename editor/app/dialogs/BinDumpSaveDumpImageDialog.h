#pragma once
// The dump image dialog: where and how to write the document as a text dump (output file,
// address range, text encoding of the file). Its start button checks the entries, asks before
// overwriting, fills in the view's dump-image parameters and lets the executor write the file.
#include <windows.h>

#include <string>

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "editor/core/encoders/HexToString.h"

class ComboBox_CL;

class BinDumpSaveDumpImageDialog_CL : public BinDumpDialogBase_CL
{
public:
    // untitledNumber: the number of this editor's untitled document (its registry record),
    // used for the proposed file name when the document has no file.
    BinDumpSaveDumpImageDialog_CL(BinDumpModel_CL& view, int untitledNumber);

    ControlBase_CL* PathEdit() const { return m_pathEdit; }
    ControlBase_CL* BrowseButton() const { return m_browseButton; }
    ControlBase_CL* WholeRadio() const { return m_wholeRadio; }
    ControlBase_CL* RangeRadio() const { return m_rangeRadio; }
    ControlBase_CL* StartLabel() const { return m_startLabel; }
    ControlBase_CL* StartEdit() const { return m_startEdit; }
    ControlBase_CL* EndLabel() const { return m_endLabel; }
    ControlBase_CL* EndEdit() const { return m_endEdit; }
    ComboBox_CL* EncodingCombo() const { return m_encodingCombo; }
    ControlBase_CL* StartButton() const { return m_startButton; }

private:
    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    // Creates the controls and sizes the dialog to hold them.
    void AddControls();
    // A control's window rectangle in the dialog's client coordinates.
    RECT RectOf(const ControlBase_CL* control) const;
    void FillEntries();
    std::wstring ProposedPath() const;
    void Browse();
    void Start();

    int m_untitledNumber;
    HexToString_CL m_encoders;
    ControlBase_CL* m_pathEdit;
    ControlBase_CL* m_browseButton;
    ControlBase_CL* m_wholeRadio;
    ControlBase_CL* m_rangeRadio;
    ControlBase_CL* m_startLabel;
    ControlBase_CL* m_startEdit;
    ControlBase_CL* m_endLabel;
    ControlBase_CL* m_endEdit;
    ComboBox_CL* m_encodingCombo;
    ControlBase_CL* m_startButton;
};
