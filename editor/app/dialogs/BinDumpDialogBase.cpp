/*
 * Carries an editing dialog from WM_INITDIALOG to EndDialog. The derived class creates its
 * controls in OnInitDialog, measures them and then sizes the window through FrameToHold or
 * FrameWithButtonColumn, which both end in FrameInPixels and return the client area really
 * obtained. Commands and notifications are passed on only after that. The cancel button and Close
 * both go through WM_CLOSE to EndEditDialog, where the view's m_DialogOwner, shared with the
 * commands the dialog runs, is given back.
 */
#include "editor/app/dialogs/BinDumpDialogBase.h"

#include <algorithm>
#include <vector>

#include "editor/app/patterninput/HexText.h"
#include "editor/core/view/BinDumpMessages.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/windows/DialogPlacement.h"

namespace
{
const int64_t PREFILL_MAX_BYTES = 256;
// The button column: its first button's top, the gap between its buttons, its bottom margin.
const int COLUMN_TOP = 6;
const int COLUMN_GAP = 8;
}

BinDumpDialogBase_CL::BinDumpDialogBase_CL(BinDumpModel_CL& view)
    : m_view(view), m_cancelButton(nullptr), m_built(false)
{
}

INT_PTR BinDumpDialogBase_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        // Building the controls already sends notifications: they are not the user's.
        m_built = false;
        const bool defaultFocus = OnInitDialog();
        ShowWindow(dialog, SW_SHOW);
        m_built = true;
        // FALSE tells the system that OnInitDialog has set the focus itself, so it stays where it
        // was put.
        return defaultFocus ? TRUE : FALSE;
    }
    case WM_COMMAND:
        // The derived handlers use their control pointers unchecked, so no command may reach them
        // before the controls exist.
        if (!m_built)
            return FALSE;
        if (m_cancelButton && LOWORD(wParam) == m_cancelButton->Id())
            Close();
        else
            OnCommand(LOWORD(wParam), wParam, lParam);
        return TRUE;
    case WM_NOTIFY:
        if (m_built)
            OnNotify(reinterpret_cast<const NMHDR*>(lParam));
        return FALSE;
    case WM_CLOSE:
        EndEditDialog(static_cast<INT_PTR>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void BinDumpDialogBase_CL::Close(INT_PTR result)
{
    // Sent, not posted: EndDialog has been called when this returns. The window itself goes only
    // after the message being handled is finished.
    SendMessageW(m_dialog, WM_CLOSE, static_cast<WPARAM>(result), 0);
}

ClientLayout_ST BinDumpDialogBase_CL::FrameToHold(const wchar_t* title, SIZE minimum, int clientWidth,
                                                  int clientHeight)
{
    // Minimise and maximise boxes take no room from the client area.
    const SIZE size = WindowSizeToHold(minimum, clientWidth, clientHeight);
    return FrameInPixels(title, size.cx, size.cy);
}

ClientLayout_ST BinDumpDialogBase_CL::FrameWithButtonColumn(const wchar_t* title, SIZE minimum, SIZE content,
                                                            std::initializer_list<ControlBase_CL*> top,
                                                            ControlBase_CL* bottom, SIZE button, int* columnX)
{
    const int halfUnit = Unit().cx / 2;
    const int topButtons = static_cast<int>(top.size());
    // With one top button 20 pixels high this is 6 + 1 * (20 + 8) + 20 + 6 = 60, the least height
    // at which the bottom button stays clear of the stack.
    const int columnHeight = COLUMN_TOP + topButtons * (button.cy + COLUMN_GAP) + button.cy + COLUMN_TOP;
    const ClientLayout_ST layout = FrameToHold(title, minimum, content.cx + halfUnit + button.cx + halfUnit,
                                               std::max<int>(content.cy, columnHeight));
    // Taken from the layout obtained, not from the width asked for: a larger minimum widens the
    // client area, and the column must still stand at its right edge.
    const int x = layout.width - layout.unitWidth / 2 - button.cx;
    int y = COLUMN_TOP;
    for (ControlBase_CL* control : top)
    {
        control->MoveTo(x, y);
        y += button.cy + COLUMN_GAP;
    }
    bottom->MoveTo(x, layout.height - button.cy - COLUMN_TOP);
    if (columnX)
        *columnX = x;
    return layout;
}

SIZE BinDumpDialogBase_CL::Units(int width, int height) const
{
    const SIZE unit = Unit();
    return SIZE{width * unit.cx, height * unit.cy};
}

RECT BinDumpDialogBase_CL::ProvisionalInputRect(int left, int top) const
{
    const SIZE unit = Unit();
    return RECT{left, top, left + 64 * unit.cx, top + 16 * unit.cy};
}

ClientLayout_ST BinDumpDialogBase_CL::FrameInPixels(const wchar_t* title, int width, int height)
{
    HWND dialog = m_dialog;
    SetTitle(title);
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // SWP_FRAMECHANGED makes the window apply the style just set. Centring needs the final size,
    // so it follows, and the layout is read last.
    SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CenterWindowOnOwner(Owner(), dialog);
    ClientLayout_ST layout;
    GetClientLayout(&layout);
    return layout;
}

void BinDumpDialogBase_CL::TakeDialogOwner()
{
    m_view.m_DialogOwner = m_dialog;
}

// The owner is compared first, so a dialog that does not hold the role leaves m_DialogOwner as it
// stands.
void BinDumpDialogBase_CL::EndEditDialog(INT_PTR result)
{
    // Every way out hands the role back: a dialog window that is gone must not own the
    // messages and progress dialogs of the commands that follow.
    if (m_view.m_DialogOwner == m_dialog)
        m_view.m_DialogOwner = m_view.GetViewWindow();
    EndDialog(m_dialog, result);
}

std::wstring BinDumpDialogBase_CL::SelectionHexText() const
{
    int64_t start = 0;
    int64_t length = 0;
    m_view.GetSelection(&start, &length);
    BinDumpAction_IF* action = m_view.GetAction();
    if (!action || length <= 0 || start < 0)
        return std::wstring();
    // A selection end left behind an edit elsewhere is read only as far as the document goes.
    const int64_t count = std::min(std::min(length, PREFILL_MAX_BYTES), std::max<int64_t>(0, action->GetSize() - start));
    // Zero when the selection starts at or past the document's end. With size 100, start 90 and
    // length 50 the count is min(min(50, 256), 10) = 10.
    if (count <= 0)
        return std::wstring();
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    // The count is at most PREFILL_MAX_BYTES, so the cast loses nothing.
    action->ReadRange(bytes.data(), start, static_cast<int32_t>(count));
    return BytesToHexText(bytes);
}

int BinDumpDialogBase_CL::DisplayEncoding() const
{
    return m_view.m_TextDecoder.CurrentIndex();
}

int BinDumpDialogBase_CL::RunCommand(int commandId)
{
    BinDumpAction_IF* action = m_view.GetAction();
    return action ? action->ExecuteCommand(commandId) : 0;
}

void BinDumpDialogBase_CL::NotifyDocumentChanged(int commandId)
{
    HWND viewWindow = m_view.GetViewWindow();
    HWND mainWindow = viewWindow ? GetParent(viewWindow) : nullptr;
    // Sent synchronously: the main window has handled the change before the caller goes on.
    // Without a view window nobody is told.
    if (mainWindow)
        SendMessageW(mainWindow, UM_DOCUMENT_CHANGED, static_cast<WPARAM>(commandId), 0);
}

ControlBase_CL* BinDumpDialogBase_CL::AddSizedButton(const wchar_t* text, int x, int y, int width, int height)
{
    ControlBase_CL* button = m_factory.Control(m_factory.AddButton(m_dialog, text, x, y));
    if (button)
        button->Resize(width, height, TRUE);
    return button;
}
