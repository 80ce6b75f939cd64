/*
 * Lets a control on a tab page paint its background with the tab control's own look. For() checks
 * that the control lies inside the page area, has TakePicture() print the tab control into a
 * bitmap when needed, and returns a pattern brush shifted to match the control's place. The object
 * keeps the brush and deletes it in Forget(), so callers must not delete it.
 */
#include "library/controls/TabBodyBrush.h"

#include <commctrl.h>

namespace
{
RECT WindowRectIn(HWND window, HWND reference)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
}

TabBodyBrush_CL::~TabBodyBrush_CL()
{
    Forget();
}

void TabBodyBrush_CL::Forget()
{
    if (m_brush)
        DeleteObject(m_brush);
    if (m_picture)
        DeleteObject(m_picture);
    m_brush = nullptr;
    m_picture = nullptr;
    m_tab = nullptr;
    m_size = SIZE{0, 0};
}

HBRUSH TabBodyBrush_CL::For(HWND tab, HWND control, HDC dc)
{
    if (!tab || !control || !dc || !IsWindowVisible(tab))
        return nullptr;
    RECT display = {0, 0, 0, 0};
    GetClientRect(tab, &display);
    // The size is saved before TCM_ADJUSTRECT shrinks the rectangle to the page area, because the
    // picture covers the whole client area.
    const SIZE size = {display.right, display.bottom};
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const RECT place = WindowRectIn(control, tab);
    if (place.left < display.left || place.top < display.top || place.right > display.right ||
        place.bottom > display.bottom)
        return nullptr;
    // The picture is reused until the tab window or its client size changes, or Forget() is
    // called.
    if ((tab != m_tab || size.cx != m_size.cx || size.cy != m_size.cy) && !TakePicture(tab, size))
        return nullptr;
    // The control's client origin, in the tab control's client coordinates.
    POINT origin = {0, 0};
    MapWindowPoints(control, tab, &origin, 1);
    // For a control at (20, 50) the origin becomes (-20, -50), so its top-left pixel shows picture
    // pixel (20, 50).
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    SetBkMode(dc, TRANSPARENT);
    return m_brush;
}

bool TabBodyBrush_CL::TakePicture(HWND tab, SIZE size)
{
    Forget();
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    m_picture = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    if (memory && m_picture)
    {
        HGDIOBJ previous = SelectObject(memory, m_picture);
        // The tab control paints itself, themed or not, as it does on the screen.
        SendMessageW(tab, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
        // The bitmap is deselected first, since GDI cannot delete a bitmap that is still selected
        // into a device context.
        SelectObject(memory, previous);
        m_brush = CreatePatternBrush(m_picture);
    }
    if (memory)
        DeleteDC(memory);
    if (!m_brush)
    {
        Forget();
        return false;
    }
    m_tab = tab;
    m_size = size;
    return true;
}
