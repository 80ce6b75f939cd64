#pragma once
// Esc pressed in a modal dialog the way the keyboard gives it: posted to the control that has
// the focus, so that it travels through the dialog's own message loop and dialog manager
// (a message sent straight to a window would skip both). With these a test presses Esc in
// every kind of control a dialog lets the user focus, one run of the dialog each.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/DialogDriver.h"

// Posts the key's down and up strokes to the window (the focused control).
void PressEscape(HWND focused);

struct FocusKind_ST
{
    HWND window;       // the window that takes the focus (a combo box's edit, say)
    std::wstring name; // its window class and what it answers WM_GETDLGCODE for Esc
};

// One window of each kind that the user can focus in the dialog (a control with a tab stop,
// a window inside one, such as a combo box's edit, or a tab control), in z-order. Each is focused to learn
// where the focus lands; a dialog without such a control gives itself as its one kind.
std::vector<FocusKind_ST> FocusKinds(HWND dialog);

// Shows the dialog (show runs it modally and returns its result) once for every kind of
// control of FocusKinds. Each time prepare works the dialog first (it may be empty), then
// the focus goes to a control of the next kind and Esc is pressed; after is called with that
// kind and the dialog's result once the dialog has ended. A dialog that the key leaves open
// fails the test and is ended after patienceMs.
void EscapeFromEveryKind(const std::function<INT_PTR()>& show, const std::function<void(DialogView&)>& prepare,
                         const std::function<void(const std::wstring& kind, INT_PTR result)>& after,
                         unsigned patienceMs = 20000);
