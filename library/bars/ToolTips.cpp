/*
 * Owns a tool-tip window and keeps a copy of each tool registered with it. AddTool needs the
 * window from Create; RemoveAll uses the kept copies to take the tools out again, and the
 * destructor does so before it destroys the window.
 */
#include "library/bars/ToolTips.h"

#include "library/controls/CommonControls.h"

namespace
{
constexpr int TIP_MARGIN = 5;
constexpr int TIP_MAX_WIDTH = 640;
}

ToolTips_CL::~ToolTips_CL()
{
    RemoveAll();
    // The system destroys an owned window together with its owner, so the handle may already be
    // dead here.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

HWND ToolTips_CL::Create(HWND owner, DWORD style)
{
    EnsureCommonControls();
    m_window = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    return m_window;
}

bool ToolTips_CL::AddTool(HWND window, UINT_PTR id, const RECT& rect, const wchar_t* text)
{
    if (!m_window)
        return false;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = id;
    tool.rect = rect;
    tool.hinst = GetModuleHandleW(nullptr);
    tool.lpszText = const_cast<wchar_t*>(text);
    if (!SendMessageW(m_window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)))
        return false;
    // Kept only once the window has accepted the tool, so RemoveAll deletes nothing that was never
    // registered.
    m_tools.push_back(tool);
    RECT margin = {TIP_MARGIN, TIP_MARGIN, TIP_MARGIN, TIP_MARGIN};
    SendMessageW(m_window, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    // Setting a maximum width also lets long texts wrap onto several lines.
    SendMessageW(m_window, TTM_SETMAXTIPWIDTH, 0, TIP_MAX_WIDTH);
    return true;
}

void ToolTips_CL::RemoveAll()
{
    for (auto tool = m_tools.rbegin(); tool != m_tools.rend(); ++tool)
    {
        if (m_window)
            SendMessageW(m_window, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&*tool));
    }
    m_tools.clear();
}
