/*
 * Runs a toolbar from a fixed set of button records. The owner may raise the capacity first, then
 * calls Create, fills a free record and passes it to AddButton, which inserts the button, notes
 * its index in the record and registers the tool tips anew. The index links a record to its
 * button: RebuildToolTips uses it to find the rectangle a tip covers. Create also subclasses the
 * window, and the destructor undoes that.
 */
#include "library/bars/ToolBar.h"

#include "library/controls/CommonControls.h"
#include "library/windows/ClientLayout.h"
#include "library/windows/SubclassProtocol.h"

namespace
{
// Added to every toolbar's window style, as the editor's toolbars always were.
constexpr DWORD TOOLBAR_EXTRA_STYLE = 0x10;
}

ToolBar_CL::ToolBar_CL() : m_records(DEFAULT_CAPACITY)
{
}

ToolBar_CL::~ToolBar_CL()
{
    // The handle may be stale or the window bound to another object, so both are checked. The old
    // procedure goes back before the binding is cleared, so the subclass procedure is never left
    // in place without its object.
    if (m_window && IsWindow(m_window) && BoundObject<ToolBar_CL>(m_window) == this)
    {
        SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    }
}

void ToolBar_CL::SetCapacity(int capacity)
{
    // Growing can move the records in memory, which would invalidate pointers obtained earlier
    // from Record or NextFreeRecord. A smaller capacity is ignored.
    if (!m_window && capacity > static_cast<int>(m_records.size()))
        m_records.resize(static_cast<size_t>(capacity));
}

ToolButton_ST* ToolBar_CL::Record(int index)
{
    if (index < 0 || index >= Capacity())
        return nullptr;
    return &m_records[static_cast<size_t>(index)];
}

ToolButton_ST* ToolBar_CL::NextFreeRecord()
{
    // A record stays free until AddButton succeeds with it, so two calls without an AddButton
    // between them return the same record.
    for (ToolButton_ST& record : m_records)
    {
        if (record.buttonIndex == -1)
            return &record;
    }
    return nullptr;
}

HWND ToolBar_CL::Create(HWND parent, DWORD style, UINT id)
{
    EnsureCommonControls();
    HWND toolbar = CreateToolbarEx(parent, style | TOOLBAR_EXTRA_STYLE, id, 0, nullptr, 0, nullptr, 0, 0, 0, 0, 0,
                                   sizeof(TBBUTTON));
    if (!toolbar)
        return nullptr;
    // A mask of 0 makes the message apply the whole style value; this style gives drop-down
    // buttons a separate arrow.
    SendMessageW(toolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    m_toolTips.Create(toolbar, m_toolTipStyle);
    m_window = toolbar;
    m_previousProc = BindAndSubclass(toolbar, this, &SubClassWindowBase_CL::StaticSubclassProc);
    return toolbar;
}

bool ToolBar_CL::AddButton(ToolButton_ST* record, const wchar_t* text)
{
    if (!m_window || !record)
        return false;
    // The count before insertion is the new button's index: with 4 buttons present it becomes
    // number 4. A failed insertion leaves the record's index untouched.
    int count = static_cast<int>(SendMessageW(m_window, TB_BUTTONCOUNT, 0, 0));
    if (!SendMessageW(m_window, TB_INSERTBUTTONW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&record->button)))
        return false;
    SendMessageW(m_window, TB_AUTOSIZE, 0, 0);
    // Every button added is in use, also one without a tool tip (a separator): the tool
    // tips of the buttons behind it must not get lost.
    record->buttonIndex = count;
    if (text)
    {
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
        info.pszText = const_cast<wchar_t*>(text);
        SendMessageW(m_window, TB_SETBUTTONINFOW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&info));
        record->toolTip = text;
    }
    if (!record->toolTip)
        return true;
    RebuildToolTips();
    return true;
}

void ToolBar_CL::RebuildToolTips()
{
    // Starting from nothing keeps each button at one tool. Without this, adding three buttons with
    // tips would register 1 + 2 + 3 = 6 tools.
    m_toolTips.RemoveAll();
    for (const ToolButton_ST& record : m_records)
    {
        if (record.buttonIndex == -1 || !record.toolTip)
            continue;
        RECT rect = {0, 0, 0, 0};
        SendMessageW(m_window, TB_GETITEMRECT, static_cast<WPARAM>(record.buttonIndex), reinterpret_cast<LPARAM>(&rect));
        m_toolTips.AddTool(m_window, static_cast<UINT_PTR>(record.button.idCommand), rect, record.toolTip);
    }
}

RECT ToolBar_CL::FitToButtons(RECT* rect)
{
    RECT fitted = {0, 0, 0, 0};
    int count = m_window ? static_cast<int>(SendMessageW(m_window, TB_BUTTONCOUNT, 0, 0)) : 0;
    if (count > 0)
    {
        RECT first = {0, 0, 0, 0}, last = {0, 0, 0, 0};
        SendMessageW(m_window, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(m_window, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
        // Spans from the first button's top left to the last one's bottom right: {0, 2, 24, 24}
        // and {72, 2, 96, 24} give {0, 2, 96, 24}, a window 96 wide and 22 high.
        fitted = RECT{first.left, first.top, last.right, last.bottom};
        PlaceWindow(m_window, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
    }
    if (rect)
        *rect = fitted;
    return fitted;
}

HIMAGELIST ToolBar_CL::GetImageList() const
{
    if (!m_window)
        return nullptr;
    return reinterpret_cast<HIMAGELIST>(SendMessageW(m_window, TB_GETIMAGELIST, 0, 0));
}
