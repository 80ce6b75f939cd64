#pragma once
// Reads a window as a user sees it and lists what is laid out wrongly: a text that does not
// fit its control in the control's own font (statics, buttons, check boxes, radio buttons,
// group captions, status-bar parts, list-view headers and cells), two visible siblings that
// overlap (unless one is a group box or tab control whose inner area holds the other), and a
// child that reaches past its parent's client area. Every window of the three programs is
// checked with it, so a dialog laid out for another font is caught wherever it is.
//
//   const std::vector<std::string> faults = LayoutCheck::Faults(dialog);
//   EXPECT_TRUE(faults.empty()) << LayoutCheck::Lines(faults);
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class LayoutCheck
{
public:
    // One window of a program's layout test: its name and how to open it and read its faults.
    struct Case
    {
        const char* name;
        std::function<std::vector<std::string>()> faults;
    };
    // Reads every case in turn; each one with faults fails the test under its name.
    static void ExpectNone(std::initializer_list<Case> cases);

    // One line per fault in the window's visible children, recursively.
    static std::vector<std::string> Faults(HWND window);
    // The faults of the modal dialog that open() shows next, read once it is up; the dialog is
    // then closed. A dialog that never shows is a fault.
    static std::vector<std::string> FaultsOfNextDialog(const std::function<void()>& open);
    // The faults of a report list's columns: a column narrower than its title or than any of
    // its cells (every row, in the list's own font), and columns that together reach past the
    // list's client area, so that a part of them shows only when the list is scrolled.
    static std::vector<std::string> ColumnFaults(HWND list);
    // The width of one line of the text in the window's font.
    static int TextWidth(HWND window, const std::wstring& text);
    // The faults one to a line, for a test's failure message.
    static std::string Lines(const std::vector<std::string>& faults);
};
