/*
 * Fills the toolbar's own image list in a fixed order, the common controls' images first and the
 * program's strip behind them, because an image's index follows from the order of loading.
 */
#include "editor/app/commands/ToolbarImages.h"

#include <commctrl.h>

namespace
{
constexpr COLORREF STRIP_TRANSPARENT = RGB(255, 0, 255);
}

int LoadToolbarImages(HWND toolbar, const std::wstring& programFolder)
{
    SendMessageW(toolbar, TB_LOADIMAGES, IDB_STD_SMALL_COLOR, reinterpret_cast<LPARAM>(HINST_COMMCTRL));
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(toolbar, TB_GETIMAGELIST, 0, 0));
    // Without a list there is nothing to append to.
    if (!images)
        return 0;
    std::wstring path = programFolder + L"\\menu_image.bmp";
    // Not LR_SHARED: the bitmap is deleted as soon as the list holds its copy.
    auto strip = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (strip)
    {
        ImageList_AddMasked(images, strip, STRIP_TRANSPARENT);
        DeleteObject(strip);
    }
    return ImageList_GetImageCount(images);
}
