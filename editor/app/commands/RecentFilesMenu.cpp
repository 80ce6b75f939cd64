/*
 * Rewrites the tail of the File menu with the recently used paths, each numbered and shortened to
 * a fixed pixel width. The menu's first baseCount items are left alone and everything after them
 * is replaced, so the rebuild can be repeated. Shortening is done by drawing into a memory device
 * context and reading the changed text back.
 */
#include "editor/app/commands/RecentFilesMenu.h"

#include <algorithm>
#include <cwchar>

#include "editor/core/executor/CommandIds.h"

namespace
{
constexpr int PATH_WIDTH = 320;
constexpr int PATH_HEIGHT = 20;
constexpr size_t PATH_BUFFER_CHARS = 260;
// DT_MODIFYSTRING may write up to four characters more than the text it was given.
constexpr size_t ELLIPSIS_EXTRA_CHARS = 4;

// The path as DrawTextW shortens it in the menu font, drawn off screen.
std::wstring ShortenPath(const std::wstring& path)
{
    // A path of 300 characters gets 305: four for the ellipsis and one for the terminator.
    std::vector<wchar_t> buffer(std::max(PATH_BUFFER_CHARS, path.size() + ELLIPSIS_EXTRA_CHARS + 1), L'\0');
    std::copy(path.begin(), path.end(), buffer.begin());
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return path;
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    HFONT font = nullptr;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font = CreateFontIndirectW(&metrics.lfMenuFont);
    HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    RECT rect = {0, 0, PATH_WIDTH, PATH_HEIGHT};
    // The drawing itself is not used; DT_MODIFYSTRING writes the shortened path back into the
    // buffer.
    DrawTextW(dc, buffer.data(), static_cast<int>(path.size()), &rect,
              DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_WORD_ELLIPSIS);
    // A font must not be deleted while it is selected, so the old one goes back first.
    SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
    DeleteDC(dc);
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}
}

std::wstring RecentFileMenuText(int number, const std::wstring& path)
{
    wchar_t prefix[16];
    // Number 1 gives "01: ".
    swprintf(prefix, 16, L"%02d: ", number);
    return prefix + ShortenPath(path);
}

void RebuildRecentFilesMenu(HMENU menuBar, int baseCount, const std::vector<std::wstring>& history, HWND window)
{
    HMENU file = GetSubMenu(menuBar, 0);
    if (!file)
        return;
    // Deletes from the end, so the positions still to be visited do not shift: with baseCount 9
    // and 12 items it removes 11, 10 and 9.
    for (int position = GetMenuItemCount(file) - 1; position >= baseCount; --position)
        DeleteMenu(file, static_cast<UINT>(position), MF_BYPOSITION);
    size_t count = std::min<size_t>(history.size(), CMD_RECENT_FILE_COUNT);
    for (size_t i = 0; i < count; ++i)
    {
        std::wstring text = RecentFileMenuText(static_cast<int>(i) + 1, history[i]);
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING;
        // The id less CMD_RECENT_FILE_FIRST is the index into the history; the cap on count keeps
        // ids within CMD_RECENT_FILE_COUNT.
        item.wID = CMD_RECENT_FILE_FIRST + static_cast<UINT>(i);
        item.dwTypeData = &text[0];
        InsertMenuItemW(file, static_cast<UINT>(baseCount) + static_cast<UINT>(i), TRUE, &item);
    }
    if (window)
        DrawMenuBar(window);
}
