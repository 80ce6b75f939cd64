// The dump view's keyboard: key strokes become commands through the view's copy of the key
// map (with two-stroke sequences), caret keys move the caret, hexadecimal digits typed in
// the hexadecimal area make bytes two at a time, and text typed in the text column is
// inserted on the next caret tick.
#include "editor/core/view/BinDump.h"

#include <algorithm>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyStroke.h"
#include "editor/core/view/BinDumpMessages.h"

namespace
{
// Shown in the status bar after the name of a first stroke that waits for its second key.
const wchar_t CHORD_REQUEST[] = L"(続けて2つ目のキーを押してください)";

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

// The current Ctrl and Shift state with the key.
KeyStroke_ST CurrentStroke(UINT key)
{
    KeyStroke_ST stroke;
    stroke.modifiers = static_cast<uint8_t>((IsDown(VK_CONTROL) ? KEYMOD_CTRL : 0) | (IsDown(VK_SHIFT) ? KEYMOD_SHIFT : 0));
    stroke.vk = static_cast<uint8_t>(key);
    return stroke;
}
}

void BinDump_CL::SetKeyConverter(const KeyCommandConverter_CL& converter)
{
    if (&converter != &m_KeyConverter)
        m_KeyConverter = converter;
    m_ChordState.table = &m_KeyConverter.Table();
    m_ChordState.Reset();
    StopChordWait();
}

void BinDump_CL::SendChordStatus(const wchar_t* text)
{
    if (m_StatusWindow)
        SendMessageW(m_StatusWindow, UM_KEY_CHORD_STATUS, text ? 1 : 0, reinterpret_cast<LPARAM>(text));
}

void BinDump_CL::StopChordWait()
{
    if (m_window)
        KillTimer(m_window, TIMER_KEY_CHORD);
    m_ChordTimer = 0;
    SendChordStatus(nullptr);
}

bool BinDump_CL::HasKeyCommand(UINT key)
{
    return m_KeyConverter.Table().Lookup(CurrentStroke(key)) > 0;
}

bool BinDump_CL::TranslateKey(UINT key, int* commandId)
{
    *commandId = 0;
    if (m_NibblePending)
        return false;
    const uint32_t now = GetTickCount();
    if (m_ChordState.CheckTimeout(now).kind == KEY_CHORD_TIMED_OUT)
        StopChordWait();
    if (key == VK_ESCAPE && m_ChordState.pending)
    {
        m_ChordState.Reset();
        StopChordWait();
        return true;
    }
    const bool waited = m_ChordState.pending != 0;
    m_ChordState.enabled = 1;
    const KeyStroke_ST stroke = CurrentStroke(key);
    const KeyChordResult_ST result = m_ChordState.Translate(stroke, now);
    switch (result.kind)
    {
    case KEY_CHORD_COMMAND:
    case KEY_CHORD_COMPLETED:
        *commandId = result.command;
        StopChordWait();
        return true;
    case KEY_CHORD_PENDING:
        if (m_StatusWindow)
        {
            std::wstring text = KeyStrokeName(stroke) + L" " + CHORD_REQUEST;
            text.resize(std::min<size_t>(text.size(), 512));
            SendChordStatus(text.c_str());
        }
        if (m_window)
            m_ChordTimer = SetTimer(m_window, TIMER_KEY_CHORD, KEY_CHORD_MS, nullptr);
        return true;
    default:
        // A key that ended the wait without completing a sequence is the view's own.
        if (waited && !m_ChordState.pending)
            StopChordWait();
        return false;
    }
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
            // The byte is complete before the command draws it: no digit waits at the
            // caret's new cell. The executor still reads the value.
            m_NibblePending = 0;
            ExecuteCommand(CMD_EDIT_TYPE_BYTE);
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
    // Text typed before a job, a dialog or a question began waits until the gate opens.
    if (m_FlushCountdown <= 0 || !MayChangeDocument())
        return;
    if (--m_FlushCountdown > 0)
        return;
    if (m_TextColumn)
        ExecuteCommand(CMD_EDIT_TYPE_TEXT);
    m_TypedText.clear();
}

void BinDump_CL::OnChordTimer()
{
    if (m_ChordState.CheckTimeout(GetTickCount()).kind == KEY_CHORD_TIMED_OUT)
        StopChordWait();
}
