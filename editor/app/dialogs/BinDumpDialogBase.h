#pragma once
// Base of the editing dialogs: the dump view they work on, their control factory, and what
// they all do the same way (title and size in layout units, centring, taking the view's
// dialog-owner role and handing it back, the selection as hexadecimal text, telling the main
// window that the document changed).
#include <windows.h>

#include <initializer_list>
#include <string>

#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

class BinDumpModel_CL;
class ControlBase_CL;

class BinDumpDialogBase_CL : public SubClassDialogBase_CL
{
public:
    // The least size of the dialogs' push buttons; they grow with their texts.
    static constexpr SIZE BUTTON_MINIMUM = {96, 20};

    explicit BinDumpDialogBase_CL(BinDumpModel_CL& view);
    // WM_INITDIALOG builds the dialog (OnInitDialog); WM_COMMAND and WM_NOTIFY reach
    // OnCommand and OnNotify once it is built; the cancel button and WM_CLOSE end the dialog
    // with the result in wParam.
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    BinDumpModel_CL& View() const { return m_view; }
    ControlFactory_CL& Factory() { return m_factory; }
    ControlBase_CL* CancelButton() const { return m_cancelButton; }

protected:
    // Builds the controls; true lets the system give the focus to the first control.
    virtual bool OnInitDialog() = 0;
    // A command of a control other than the cancel button.
    virtual void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnNotify(const NMHDR* header) {}
    // Ends the dialog the way the close box does.
    void Close(INT_PTR result = 0);
    // Title, no minimise or maximise box, window size in pixels, centred on the owner. Returns
    // the layout of the new client area.
    ClientLayout_ST FrameInPixels(const wchar_t* title, int width, int height);
    // FrameInPixels with the window at least minimum (pixels), grown where the client area would
    // be smaller than clientWidth x clientHeight.
    ClientLayout_ST FrameToHold(const wchar_t* title, SIZE minimum, int clientWidth, int clientHeight);
    // FrameToHold for content that reaches to content.cx x content.cy with a column of buttons
    // right of it, half a unit on either side, and the column placed: the top buttons stacked
    // from y = 6, the last one at the bottom. columnX, when given, gets the column's x.
    ClientLayout_ST FrameWithButtonColumn(const wchar_t* title, SIZE minimum, SIZE content,
                                          std::initializer_list<ControlBase_CL*> top, ControlBase_CL* bottom,
                                          SIZE button, int* columnX = nullptr);
    // A window size in layout units, in pixels.
    SIZE Units(int width, int height) const;
    // Where a pattern input is made before the dialog knows its size: wide enough for any
    // font, so that the input can tell the room it needs.
    RECT ProvisionalInputRect(int left, int top) const;
    // The pattern inputs' distance from the client's left edge, and below each input.
    static constexpr int INPUT_LEFT = 4;
    static constexpr int INPUT_BOTTOM = 4;

    // The dialog receives the messages of the commands it runs until it ends.
    void TakeDialogOwner();

    // The first bytes of the selection (at most 256) as hexadecimal text; empty without one.
    std::wstring SelectionHexText() const;
    // The view's display encoding (index of its text encoder).
    int DisplayEncoding() const;
    // Runs a command through the executor directly; 0 when there is none.
    int RunCommand(int commandId);
    // UM_DOCUMENT_CHANGED (command, 0) to the view's parent, the main window.
    void NotifyDocumentChanged(int commandId);

    // A push button of the given size at (x, y); returns it.
    ControlBase_CL* AddSizedButton(const wchar_t* text, int x, int y, int width, int height);

    BinDumpModel_CL& m_view;
    ControlFactory_CL m_factory;
    // Set by the derived dialog when it builds its controls.
    ControlBase_CL* m_cancelButton;

private:
    // Hands the dialog-owner role back to the view and ends the dialog.
    void EndEditDialog(INT_PTR result);

    bool m_built;
};
