#pragma once
// A toolbar whose buttons are described by records the toolbar holds, each button with a
// tool tip of its own. The owner fills the records (Record) and adds them one by one.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "library/bars/ToolButton.h"
#include "library/bars/ToolTips.h"
#include "library/windows/SubClassWindowBase.h"

class ToolBar_CL : public SubClassWindowBase_CL
{
public:
    static constexpr int DEFAULT_CAPACITY = 32;
    static constexpr DWORD DEFAULT_TOOLTIP_STYLE = TTS_ALWAYSTIP | TTS_NOPREFIX;

    ToolBar_CL();
    // Lets go of a toolbar window that is still there, so that it never calls a dead object.
    ~ToolBar_CL() override;

    // Room for more than DEFAULT_CAPACITY records; only before Create.
    void SetCapacity(int capacity);
    int Capacity() const { return static_cast<int>(m_records.size()); }
    // Record index (0 to capacity - 1), or null.
    ToolButton_ST* Record(int index);
    // The first record not in use, or null when all are.
    ToolButton_ST* NextFreeRecord();

    // An empty toolbar (no bitmaps, no buttons) with its tool-tip window; null on failure.
    HWND Create(HWND parent, DWORD style, UINT id);
    // Appends the record's button. The tool tip is text, else the text the record held
    // before; a button without either gets no tool tip.
    bool AddButton(ToolButton_ST* record, const wchar_t* text);
    // Registers one tool per button that has a text, over the button's rectangle.
    void RebuildToolTips();
    // Sizes the toolbar to its buttons and returns that rectangle (empty without buttons).
    RECT FitToButtons(RECT* rect);
    HIMAGELIST GetImageList() const;
    const ToolTips_CL& ToolTips() const { return m_toolTips; }

private:
    std::vector<ToolButton_ST> m_records;
    ToolTips_CL m_toolTips;
    DWORD m_toolTipStyle = DEFAULT_TOOLTIP_STYLE;
};
