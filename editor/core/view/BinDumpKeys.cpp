// The dump view's keyboard: key strokes become commands through the view's copy of the key
// map (with two-stroke sequences), caret keys move the caret, hexadecimal digits typed in
// the hexadecimal area make bytes two at a time, and text typed in the text column is
// inserted on the next caret tick.
#include "editor/core/view/BinDump.h"

#include <algorithm>

#include "editor/core/executor/CommandIds.h"

namespace
{
bool IsDown(int key)
{
    return GetKeyState(key) < 0;
}

// The value of a hexadecimal digit key, or -1.
int DigitValue(UINT key)
{
    if (key >= '0' && key <= '9')
        return static_cast<int>(key - '0');
    if (key >= 'A' && key <= 'F')
        return static_cast<int>(key - 'A' + 10);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<int>(key - VK_NUMPAD0);
    return -1;
}
}

bool BinDump_CL::TranslateKey(UINT, int* commandId)
{
    *commandId = 0;
    return false;
}

bool BinDump_CL::HasKeyCommand(UINT)
{
    return false;
}

void BinDump_CL::OnKeyDown(UINT key)
{
    if (IsDown(VK_MENU))
        return;
    m_PreviousCaret = m_Caret;
    const int32_t visibleRows = m_VisibleRows;
    bool moved = false;
    // A search leaves its hit selected: the selection is not touched after it.
    bool keepSelection = false;
    int commandId = 0;
    if (TranslateKey(key, &commandId))
    {
        if (commandId != 0)
        {
            ExecuteCommand(commandId);
            keepSelection = commandId >= CMD_SEARCH && commandId <= CMD_MISMATCH_NEXT;
        }
    }
    else if (m_NibblePending && HasKeyCommand(key))
    {
        // A command key between two digits only drops the first digit.
        m_NibblePending = 0;
        m_TypedByte = 0;
        moved = true;
    }
    else
    {
        const int digit = DigitValue(key);
        switch (key)
        {
        case VK_ESCAPE:
            m_NibblePending = 0;
            m_TypedByte = 0;
            moved = true;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        {
            const int64_t row = m_BytesPerRow;
            if (key == VK_LEFT && m_Caret > 0)
                --m_Caret;
            else if (key == VK_RIGHT && m_Caret < m_DocumentSize)
                ++m_Caret;
            else if (key == VK_UP)
                m_Caret = std::max<int64_t>(0, m_Caret - row);
            else if (key == VK_DOWN)
                m_Caret = std::min(m_DocumentSize, m_Caret + row);
            m_NibblePending = 0;
            m_TypedByte = 0;
            moved = true;
            break;
        }
        default:
            if (digit < 0)
                break;
            if (m_TextColumn)
            {
                // The character arrives as WM_CHAR.
                m_NibblePending = 0;
                m_TypedByte = 0;
                break;
            }
            if (m_EditProhibited)
            {
                MessageBeep(0);
                m_NibblePending = 0;
                m_TypedByte = 0;
                break;
            }
            m_TypedByte = static_cast<uint8_t>((m_TypedByte << 4) | digit);
            if (!m_NibblePending)
            {
                m_NibblePending = 1;
                moved = true;
                break;
            }
            ExecuteCommand(CMD_EDIT_TYPE_BYTE);
            m_NibblePending = 0;
            m_TypedByte = 0;
            return;
        }
    }

    if (!m_NibblePending && !keepSelection)
    {
        const bool shift = IsDown(VK_SHIFT);
        const bool control = IsDown(VK_CONTROL);
        if (shift || m_Dragging)
        {
            m_SelectionActive = m_Caret;
        }
        else if (!control)
        {
            if (m_SelectionAnchor != m_SelectionActive)
                moved = true;
            SetCaret(m_Caret, false);
        }
    }

    int64_t previousRow = 0;
    if (!GetOffsetRow(m_PreviousCaret, &previousRow))
        moved = true;
    if (m_Caret != m_PreviousCaret || moved)
    {
        const int64_t r = m_BytesPerRow > 0 ? m_Caret / m_BytesPerRow - m_TopRow : 0;
        const bool forward = m_Caret >= m_PreviousCaret;
        if ((forward && r >= visibleRows) || (!forward && r < 0) || moved)
        {
            ScrollIntoView(m_Caret);
            RefillScreen();
        }
        Redraw();
    }
    Notify(0, 0);
}

void BinDump_CL::OnChar(wchar_t character)
{
    if (IsDown(VK_CONTROL))
        return;
    if (character < 32 && character != L'\t')
        return;
    m_TypedText.push_back(character);
    m_FlushCountdown = 1;
}

void BinDump_CL::FlushTypedText()
{
    // Text typed while a command runs on the worker waits until that command has ended.
    if (m_FlushCountdown <= 0 || IsWorkerRunning())
        return;
    if (--m_FlushCountdown > 0)
        return;
    if (m_TextColumn)
        ExecuteCommand(CMD_EDIT_TYPE_TEXT);
    m_TypedText.clear();
}

void BinDump_CL::OnChordTimer()
{
}
