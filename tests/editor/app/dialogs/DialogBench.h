#pragma once
// What the editing dialogs need around them in a test: a main window with a view window
// inside it, a dump view model over a real executor whose document is a scratch file, a
// fresh settings file, and a record of the messages the main window received.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/editor/core/support/ExecutorTestModel.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/WindowSpy.h"
#include "tests/support/WindowTestHelpers.h"

class SubClassDialogBase_CL;

class DialogBench
{
public:
    // The document holds exactly bytes.
    explicit DialogBench(const std::string& bytes);
    ~DialogBench();
    DialogBench(const DialogBench&) = delete;
    DialogBench& operator=(const DialogBench&) = delete;

    HWND MainWindow() const { return main.Window(); }
    HWND ViewWindow() const { return view.window; }
    // The command numbers of the document-changed reports the main window received.
    std::vector<WPARAM> DocumentChanges() const;
    // Runs the dialog modally over the view window with one action for it, then closes it
    // when the action left it open. A dialog that takes the view's dialog-owner role must
    // hold it while open and give it back. Returns the dialog's result.
    INT_PTR Run(SubClassDialogBase_CL& dialog, const std::function<void(DialogView&)>& action,
                bool takesOwnerRole = true);
    // The selection as [start, end).
    std::pair<int64_t, int64_t> Selection() const { return {view.SelectionStart(), view.SelectionEnd()}; }

    ScratchSettings settings;
    TestParentWindow main;
    WindowSpy spy;
    ExecutorTestModel view;
};

// Puts a key stroke into the edit the way the keyboard does (WM_KEYDOWN, and WM_CHAR for
// keys that type a character), with Shift held while it is sent when asked.
void PressKey(HWND edit, UINT virtualKey, bool shift = false);

// Text of the window's child static controls, in z-order.
std::vector<std::wstring> StaticTexts(HWND dialog);
