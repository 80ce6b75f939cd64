/*
 * Wraps the system status bar: creation, division into parts, text per part and the size grip.
 * Without a window the setters do nothing and GetPartText returns an empty string. SetParts and
 * ShowSizeGrip first compare the wanted state with the window's own, so repeated calls cause no
 * redraw.
 */
#include "library/bars/StatusBar.h"

#include <commctrl.h>

#include <algorithm>

namespace
{
constexpr DWORD STATUSBAR_STYLE = WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_BOTTOM;
}

StatusBar_CL::StatusBar_CL() : ControlBase_CL(KIND_STATUSBAR)
{
}

HWND StatusBar_CL::Create(HWND parent, UINT id)
{
    SetId(id);
    // Position and size stay 0 because a status bar works out its own place from the parent's
    // client area.
    return CreateControlWindow(parent, 0, STATUSCLASSNAMEW, nullptr, STATUSBAR_STYLE, 0, 0, 0, 0);
}

LRESULT StatusBar_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A status bar subclassed for its own messages must not send WM_SIZE to itself forever.
    if (message == WM_SIZE && m_window && window != m_window)
        SendMessageW(m_window, WM_SIZE, wParam, lParam);
    return 0;
}

void StatusBar_CL::SetParts(const std::vector<int>& rightEdges)
{
    if (!m_window || rightEdges.empty())
        return;
    // Setting the parts draws the whole bar again; the owner lays them out on every key stroke.
    std::vector<int> current(rightEdges.size() + 1);
    // The message returns the number of parts. For wanted edges {100, -1}, a bar that answers 2
    // with the same edges is left alone, while one that answers 3 is set again.
    const LRESULT count = SendMessageW(m_window, SB_GETPARTS, current.size(), reinterpret_cast<LPARAM>(current.data()));
    if (static_cast<size_t>(count) == rightEdges.size() &&
        std::equal(rightEdges.begin(), rightEdges.end(), current.begin()))
        return;
    SendMessageW(m_window, SB_SETPARTS, rightEdges.size(), reinterpret_cast<LPARAM>(rightEdges.data()));
}

void StatusBar_CL::SetText(int part, const wchar_t* text)
{
    if (m_window)
        SendMessageW(m_window, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text ? text : L""));
}

std::wstring StatusBar_CL::GetPartText(int part) const
{
    if (!m_window)
        return std::wstring();
    // The low word of the answer is the text length, the high word the drawing type, so only
    // LOWORD may size the string.
    LRESULT info = SendMessageW(m_window, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    std::wstring text(static_cast<size_t>(LOWORD(info)) + 1, L'\0');
    SendMessageW(m_window, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&text[0]));
    // Drops the extra character that made room for the terminating zero.
    text.resize(LOWORD(info));
    return text;
}

void StatusBar_CL::ShowSizeGrip(bool show)
{
    if (!m_window)
        return;
    const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    const LONG_PTR wanted = show ? (style | SBARS_SIZEGRIP) : (style & ~static_cast<LONG_PTR>(SBARS_SIZEGRIP));
    if (wanted == style)
        return;
    SetWindowLongPtrW(m_window, GWL_STYLE, wanted);
    // Changing the style bit alone paints nothing; the bar must be invalidated for the grip to
    // appear or vanish.
    InvalidateRect(m_window, nullptr, TRUE);
}
