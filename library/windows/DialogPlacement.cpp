/*
 * Computes window positions from screen rectangles: centring on an owner or the screen, and
 * holding a dragged rectangle to a least size. Property sheets are centred by subclassing:
 * PropertySheetCallback swaps in PropertySheetCenterProc, which moves the sheet on WM_SHOWWINDOW
 * and then hands the message to the procedure kept in the user data.
 */
#include "library/windows/DialogPlacement.h"

void CenterWindowOnOwner(HWND owner, HWND window, UINT_PTR)
{
    if (!window)
        return;
    // Without a parent, the position given to SetWindowPos below counts from the screen, as the
    // owner's rectangle does.
    SetParent(window, nullptr);
    RECT reference;
    // Without an owner the rectangle would be undefined: use the screen as for a minimised one.
    if (owner && IsWindow(owner) && !(GetWindowLongPtrW(owner, GWL_STYLE) & WS_MINIMIZE))
        GetWindowRect(owner, &reference);
    else
        SetRect(&reference, 0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    // The client rectangle starts at 0,0, so its right and bottom are its size. An owner from 100
    // to 900 and a client width of 300 give 100 + (800 - 300) / 2 = 350.
    int x = reference.left + ((reference.right - reference.left) - client.right) / 2;
    int y = reference.top + ((reference.bottom - reference.top) - client.bottom) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

RECT CenteredOnScreen(int width, int height)
{
    RECT rect;
    rect.left = (GetSystemMetrics(SM_CXFULLSCREEN) - width) / 2;
    rect.top = (GetSystemMetrics(SM_CYFULLSCREEN) - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect;
}

void KeepMinimumSize(WPARAM edge, RECT* rect, int minWidth, int minHeight)
{
    if (!rect)
        return;
    if (rect->right - rect->left < minWidth)
    {
        // The edge opposite the dragged one stays put: with a least width of 200, dragging the
        // left edge of 100..250 gives 50..250.
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            rect->left = rect->right - minWidth;
        else
            rect->right = rect->left + minWidth;
    }
    if (rect->bottom - rect->top < minHeight)
    {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            rect->top = rect->bottom - minHeight;
        else
            rect->bottom = rect->top + minHeight;
    }
}

int CALLBACK PropertySheetCallback(HWND sheet, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED && sheet)
    {
        LONG_PTR kept = GetWindowLongPtrW(sheet, GWLP_WNDPROC);
        // Stored before the procedure is replaced, because PropertySheetCenterProc looks here from
        // its first message on.
        SetWindowLongPtrW(sheet, GWLP_USERDATA, kept);
        SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropertySheetCenterProc));
    }
    return 0;
}

LRESULT CALLBACK PropertySheetCenterProc(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SHOWWINDOW)
    {
        HWND parent = GetParent(sheet);
        RECT outer, own;
        if (parent && GetWindowRect(parent, &outer) && GetWindowRect(sheet, &own))
        {
            int x = outer.left + ((outer.right - outer.left) - (own.right - own.left)) / 2;
            int y = outer.top + ((outer.bottom - outer.top) - (own.bottom - own.top)) / 2;
            SetWindowPos(sheet, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    auto kept = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(sheet, GWLP_USERDATA));
    if (!kept)
        return DefWindowProcW(sheet, message, wParam, lParam);
    // CallWindowProcW, not a direct call: the kept value may be a handle rather than a function.
    return CallWindowProcW(kept, sheet, message, wParam, lParam);
}
