#pragma once
// What the editing dialogs need around them in a test: the dump view inside a main window
// that records what it is told, over a document read from a scratch file, and a fresh
// settings file.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/editor/core/support/ViewTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchSettings.h"

class SubClassDialogBase_CL;

class DialogBench
{
public:
    // The document holds exactly bytes.
    explicit DialogBench(const std::string& bytes);
    ~DialogBench();
    DialogBench(const DialogBench&) = delete;
    DialogBench& operator=(const DialogBench&) = delete;

    HWND MainWindow() const { return parent.Window(); }
    HWND ViewWindow() const { return view.Window(); }
    BinDumpAction_CL& Executor() const { return *view.GetExecutor(); }

    // Selects [anchor, active) with the caret on the active end.
    void Select(int64_t anchor, int64_t active);
    // The selection as [start, end).
    std::pair<int64_t, int64_t> Selection() const;
    // The whole document as it reads now.
    std::string Bytes() const;
    // The command numbers of the document-changed reports the main window received.
    std::vector<WPARAM> DocumentChanges() const;

    // Runs the dialog modally over the view window with one action for it, then closes it
    // when the action left it open. A dialog that takes the view's dialog-owner role must
    // hold it while open and give it back. Returns the dialog's result.
    INT_PTR Run(SubClassDialogBase_CL& dialog, const std::function<void(DialogView&)>& action,
                bool takesOwnerRole = true);

    ScratchSettings settings;
    RecordingParent parent;

private:
    std::unique_ptr<BinDump_CL> m_view;

public:
    BinDump_CL& view;
};

// Puts a key stroke into an edit the way the keyboard does (WM_KEYDOWN, and WM_CHAR for
// keys that type a character), with Shift held while it is sent when asked.
void PressKey(HWND edit, UINT virtualKey, bool shift = false);

// What a dialog shows once a pattern was typed into its edit and sent, by Enter in the edit
// or by a click on the button, and the messages that followed were handled.
struct PatternSent
{
    std::wstring text;  // the edit's text afterwards
    bool open = false;  // whether the dialog is still shown
};
PatternSent SendPattern(DialogView& view, HWND edit, const wchar_t* text, bool enter, HWND button);

// Text of the window's child static controls, in z-order.
std::vector<std::wstring> StaticTexts(HWND dialog);
