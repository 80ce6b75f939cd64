#pragma once
// A status bar along the bottom of its parent, with parts of text.
#include <windows.h>

#include <string>
#include <vector>

#include "library/controls/ControlBase.h"

class StatusBar_CL : public ControlBase_CL
{
public:
    StatusBar_CL();

    // WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM, no text; null on failure.
    HWND Create(HWND parent, UINT id);
    // For an owner that forwards its own WM_SIZE: the status bar docks itself again.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Right edges of the parts; -1 reaches the right edge.
    void SetParts(const std::vector<int>& rightEdges);
    using ControlBase_CL::SetText;
    void SetText(int part, const wchar_t* text);
    std::wstring GetPartText(int part) const;
    // Shows or hides the size grip in the bottom-right corner; redraws only on a change.
    void ShowSizeGrip(bool show);
};
