#include "library/windows/ClientLayout.h"

SIZE MeasureScreenText(const wchar_t* text, HFONT font)
{
    SIZE size = {0, 0};
    HDC dc = GetDC(nullptr);
    if (!dc)
        return size;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT box = {0, 0, 32768, 32768};
    DrawTextW(dc, text ? text : L"", -1, &box, DT_CALCRECT);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    size.cx = box.right - box.left;
    size.cy = box.bottom - box.top;
    return size;
}

SIZE MeasureLayoutUnit(HFONT font)
{
    // Measured in the font the controls are drawn with: the screen's own font can be far
    // narrower (it may not even hold the letter), and units taken from it leave dialogs too
    // small for their texts.
    return MeasureScreenText(L"\xFF37", font);
}

void FillClientLayout(const RECT& client, HFONT font, ClientLayout_ST* layout)
{
    if (!layout)
        return;
    SIZE unit = MeasureLayoutUnit(font);
    layout->rect = client;
    layout->width = client.right - client.left;
    layout->height = client.bottom - client.top;
    layout->unitWidth = unit.cx;
    layout->unitHeight = unit.cy;
}

LayoutBox_ST BottomBandBox(const ClientLayout_ST& layout, int unitHeights)
{
    const int height = unitHeights * layout.unitHeight;
    return LayoutBox_ST{layout.unitWidth / 2, layout.height - layout.unitHeight / 2 - height,
                        layout.width - layout.unitWidth, height};
}

LayoutBox_ST BoxAboveBand(const ClientLayout_ST& layout, const LayoutBox_ST& band)
{
    return LayoutBox_ST{layout.unitWidth / 2, 0, layout.width - layout.unitWidth, band.y - layout.unitHeight};
}

RECT WindowRectInParent(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    if (!window)
        return rect;
    GetWindowRect(window, &rect);
    // GetParent answers the owner of a top-level window, whose place is on the screen.
    if (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void PlaceWindow(HWND window, int x, int y, int width, int height, bool repaint)
{
    if (!window)
        return;
    const RECT now = WindowRectInParent(window);
    if (now.left == x && now.top == y && now.right - now.left == width && now.bottom - now.top == height)
        return;
    // The window's old pixels are not carried to its new place: a layout runs inside its
    // parent's WM_SIZE, and under Wine the pixels carried there during a maximise or a resize
    // were the parent's background, which then stayed until the control next painted itself.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
    if (!repaint)
        flags |= SWP_NOREDRAW;
    SetWindowPos(window, nullptr, x, y, width, height, flags);
}

void MoveToBox(HWND window, const LayoutBox_ST& box, bool repaint)
{
    PlaceWindow(window, box.x, box.y, box.width, box.height, repaint);
}
