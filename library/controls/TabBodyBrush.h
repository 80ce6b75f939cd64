#pragma once
// Paints the background of controls that lie on a tab control's body (labels, check boxes,
// children of the dialog rather than of the tab control) with the body itself, where the
// dialog's own background would show as a box of another colour. The brush is a picture of
// the tab control as it paints itself, aligned to each control; the owner dialog hands it
// out for WM_CTLCOLORSTATIC.
#include <windows.h>

class TabBodyBrush_CL
{
public:
    TabBodyBrush_CL() = default;
    TabBodyBrush_CL(const TabBodyBrush_CL&) = delete;
    TabBodyBrush_CL& operator=(const TabBodyBrush_CL&) = delete;
    ~TabBodyBrush_CL();

    // For a control whose window lies wholly inside the tab control's display area: sets the
    // control's device context up (brush origin at the control's place, text drawn over the
    // background) and returns the brush. Null for any other control.
    HBRUSH For(HWND tab, HWND control, HDC dc);
    // The tab control's look changed (a new theme): the picture is taken again.
    void Forget();

private:
    bool TakePicture(HWND tab, SIZE size);

    HBITMAP m_picture = nullptr;
    HBRUSH m_brush = nullptr;
    HWND m_tab = nullptr;
    SIZE m_size = {0, 0};
};
