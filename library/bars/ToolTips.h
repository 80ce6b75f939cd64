#pragma once
// A tool-tip window and the tools registered with it.
#include <windows.h>
#include <commctrl.h>

#include <vector>

class ToolTips_CL
{
public:
    ToolTips_CL() = default;
    ToolTips_CL(const ToolTips_CL&) = delete;
    ToolTips_CL& operator=(const ToolTips_CL&) = delete;
    // Destroys the window: its owner is the top-level window, not the toolbar, so it would
    // otherwise outlive a rebuilt toolbar.
    virtual ~ToolTips_CL();

    // A "tooltips_class32" window with the style, owned by owner.
    HWND Create(HWND owner, DWORD style);
    // A tool over rect of window, identified by id, that subclasses window to see the mouse;
    // text must outlive the tool.
    bool AddTool(HWND window, UINT_PTR id, const RECT& rect, const wchar_t* text);
    // Removes every registered tool, the last first.
    void RemoveAll();

    HWND Window() const { return m_window; }
    size_t ToolCount() const { return m_tools.size(); }

private:
    HWND m_window = nullptr;
    std::vector<TOOLINFOW> m_tools;
};
