#pragma once
// What the dump view asks before it takes input or changes the document on its own (the
// typed text its timer inserts). The editor's
// main window answers for the whole editor: its jobs, its dialogs and questions, the compare
// partner's search through the document and the end of the session. A view without a gate
// answers from its own job alone.
#include <windows.h>

class DocumentGate_IF
{
public:
    // Input, commands and whatever changes, moves in or closes the document may run now.
    virtual bool MayRun() const = 0;
    // Keeps a request to a window until it may run; it then reaches the window again, once,
    // in arrival order with the editor's other requests.
    virtual void Hold(HWND target, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~DocumentGate_IF() = default;
};
