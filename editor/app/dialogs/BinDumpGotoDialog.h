#pragma once
// The go-to dialog: moves the caret to an address typed in hexadecimal or decimal, clamped to
// the document with a notice. The relative go-to dialog derives from it.
#include <windows.h>

#include <cstdint>

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "library/windows/SubClass.h"

class BinDumpGotoDialog_CL : public BinDumpDialogBase_CL
{
public:
    explicit BinDumpGotoDialog_CL(BinDumpModel_CL& view);

    ControlBase_CL* AddressEdit() const { return m_addressEdit; }
    ControlBase_CL* MoveButton() const { return m_moveButton; }
    ControlBase_CL* HexRadio() const { return m_hexRadio; }
    ControlBase_CL* DecimalRadio() const { return m_decimalRadio; }

protected:
    // relative: the target is the caret plus the value; radixFlag: the view's flag that
    // remembers the dialog's radix.
    BinDumpGotoDialog_CL(BinDumpModel_CL& view, bool relative, int32_t* radixFlag);

private:
    // The edit's hook: Enter moves, Esc closes.
    class EditHook_CL : public SubClass_CL
    {
    public:
        explicit EditHook_CL(BinDumpGotoDialog_CL* owner) : m_owner(owner) {}
        LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        BinDumpGotoDialog_CL* m_owner;
    };

    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    // Creates the row of label, edit and "移動", the radix group and "キャンセル", the row at
    // rowY, and sizes the dialog to hold them (at least minimum).
    void AddControls(const wchar_t* title, SIZE minimum, int rowY);
    void Move();
    LRESULT OnEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    bool m_relative;
    int32_t* m_radixFlag;
    ControlBase_CL* m_addressEdit;
    ControlBase_CL* m_moveButton;
    ControlBase_CL* m_hexRadio;
    ControlBase_CL* m_decimalRadio;
    EditHook_CL m_editHook;
};
