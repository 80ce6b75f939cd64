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

SIZE MeasureLayoutUnit()
{
    return MeasureScreenText(L"\xFF37", nullptr);
}

void FillClientLayout(const RECT& client, ClientLayout_ST* layout)
{
    if (!layout)
        return;
    SIZE unit = MeasureLayoutUnit();
    layout->rect = client;
    layout->width = client.right - client.left;
    layout->height = client.bottom - client.top;
    layout->unitWidth = unit.cx;
    layout->unitHeight = unit.cy;
}
