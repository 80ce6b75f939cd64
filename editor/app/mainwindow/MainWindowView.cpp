// The document through the dump view: its state for the menus and the status bar, and what
// other programs' messages do to it.
#include "editor/app/mainwindow/MainWindow.h"

#include <algorithm>

#include "editor/app/compare/DialogCompare.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/view/BinDumpMessages.h"
#include "editor/core/watch/BinDumpMark.h"

namespace
{
// Size and rows read again, the visible bytes refilled and everything redrawn, with the
// caret and the top row left where the caller put them.
void RedrawInFull(BinDump_CL& view)
{
    // Size comes first because the row count below is worked out from it.
    view.m_DocumentSize = view.GetAction()->GetSize();
    // There is one row more than the full rows, so a caret just past the last byte has a row to
    // stand on. With 16 bytes per row, 31 bytes give 2 rows, 32 bytes give 3 and an empty document
    // gives 1.
    view.m_RowCount = (view.m_DocumentSize + view.m_BytesPerRow) / view.m_BytesPerRow;
    view.m_RedrawAll = 1;
    view.RefillScreen();
    view.Redraw();
}
}

const wchar_t* MainWindow_CL::InputModeText() const
{
    // The edit lock outranks the overwrite flag. Without a dump view the insert text is returned.
    if (m_dumpView && m_dumpView->m_EditProhibited)
        return L"編集禁止";
    return m_dumpView && m_dumpView->m_Overwrite ? L"上書き" : L"挿入";
}

bool MainWindow_CL::IsDocumentModified()
{
    return m_dumpView && m_dumpView->GetAction()->IsModified();
}

void MainWindow_CL::CloseDocument()
{
    if (m_dumpView)
    {
        m_dumpView->GetAction()->Close();
        m_dumpView->GetFileSide().SetFilePath(L"");
    }
    // The stored path is emptied even when no dump view exists.
    g_SaveData.currentPath.clear();
}

// Without a dump view the snapshot goes back as it was constructed, so callers need no check of
// their own.
DocumentSnapshot_ST MainWindow_CL::ReadSnapshot()
{
    DocumentSnapshot_ST d;
    if (!m_dumpView)
        return d;
    BinDumpAction_IF* action = m_dumpView->GetAction();
    m_dumpView->GetSelection(&d.selectionStart, &d.selectionLength);
    d.documentSize = action->GetSize();
    d.undoCount = action->GetUndoCount();
    d.redoCount = action->GetRedoCount();
    d.clipboardDataSize = action->GetClipboardDataSize();
    d.searchPatternLength = static_cast<int>(m_dumpView->m_SearchPattern.size());
    d.watchCount = static_cast<int>(action->GetMarks().GetEntries().size());
    d.modified = action->IsModified() ? 1 : 0;
    return d;
}

void MainWindow_CL::ToggleReadOnly(int flag)
{
    m_dumpView->m_EditProhibited = flag;
    if (m_mainMenu)
        CheckMenuItem(m_mainMenu, CMD_EDIT_READ_ONLY, MF_BYCOMMAND | (flag == 1 ? MF_CHECKED : MF_UNCHECKED));
    UpdateCommandStates();
}

void MainWindow_CL::ServeExchangeBlock(int32_t block, int64_t start, int64_t length)
{
    if (!g_SaveData.registry)
        return;
    CompareExchange_ST& exchange = g_SaveData.registry->exchange[block];
    const int64_t size = m_dumpView->GetAction()->GetSize();
    // Start and size are filled in even when no byte is copied, so the block still describes the
    // document.
    exchange.windowStart = start;
    exchange.documentSize = size;
    // The dispatcher has bounded the length to the block's data area.
    const int64_t count = std::min(length, std::max<int64_t>(0, size - start));
    // At or past the end the count is 0 and the block's data stays untouched. For a size of 100, a
    // start of 90 and a length of 64, 10 bytes are copied.
    if (count > 0)
        m_dumpView->ReadData(exchange.data, start, static_cast<int32_t>(count));
}

void MainWindow_CL::SetCompareMode(bool on, int32_t slot)
{
    {
        // The lock covers the partner pointer, the mode fields and the flag in the own record, so
        // they change together. It is released before the compare bar and the view are updated.
        Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
        if (on)
        {
            g_SaveData.partnerRecord = &g_SaveData.registry->records[slot];
            g_SaveData.compareOn = 1;
            g_SaveData.activeSide = 0;
            if (g_SaveData.ownRecord)
                g_SaveData.ownRecord->flags |= INSTANCE_FLAG_COMPARING;
        }
        else
        {
            // Must be tested before activeSide is reset below, or the bar would stay on screen.
            if (g_SaveData.activeSide && g_SaveData.compareBar)
            {
                ShowWindow(g_SaveData.compareBar, SW_HIDE);
                m_compareBarShown = 0;
            }
            g_SaveData.compareOn = 0;
            g_SaveData.activeSide = 0;
            if (g_SaveData.ownRecord)
                g_SaveData.ownRecord->flags &= ~INSTANCE_FLAG_COMPARING;
            g_SaveData.partnerRecord = nullptr;
        }
        // The passive side follows its partner and takes no input of its own.
        EnableWindow(m_window, on ? FALSE : TRUE);
    }
    if (m_compareBar)
        m_compareBar->WatchPartner(on);
    RedrawInFull(*m_dumpView);
}

void MainWindow_CL::SyncScroll(int64_t firstShown, int64_t caret)
{
    BinDump_CL& view = *m_dumpView;
    const int64_t size = view.GetAction()->GetSize();
    caret = std::min(caret, size);
    if (view.m_SelectionAnchor != view.m_SelectionActive)
        view.m_RedrawAll = 1;
    view.m_Caret = caret;
    // Equal anchor and active ends mean that nothing is selected.
    view.m_SelectionAnchor = caret;
    view.m_SelectionActive = caret;
    view.m_SearchContinue = 0;
    // Rounds down to the row holding the offset: with 16 bytes per row, offset 40 gives row 2.
    view.m_TopRow = firstShown / std::max<int32_t>(1, view.m_BytesPerRow);
    RedrawInFull(view);
    // The status bar shows the caret the partner gave.
    UpdateCommandStates();
}

void MainWindow_CL::ServeCompareMapping(int64_t offset, int64_t length)
{
    if (!g_SaveData.ownRecord)
        return;
    BinDump_CL& view = *m_dumpView;
    CompareDocument_ST document;
    document.size = view.GetAction()->GetSize();
    int64_t selectionLength = 0;
    view.GetSelection(&document.selectionStart, &selectionLength);
    // The lambda holds the view by reference, so it must not be called after the view is gone.
    document.read = [&view](void* buffer, int64_t at, int32_t count) { view.ReadData(buffer, at, count); };
    g_SaveData.ownRecord->documentSize = document.size;
    g_SaveData.registryManager.WriteCompareData(g_SaveData.ownRecord->slot, offset, length, document);
}

void MainWindow_CL::SelectRange(int64_t address, int64_t length)
{
    BinDump_CL& view = *m_dumpView;
    const int64_t size = view.GetAction()->GetSize();
    // A range reaching past the end is cut at the end.
    address = std::min(address, size);
    // Relies on the address being clamped first, which keeps the difference from going negative.
    // With a size of 100, address 90 and length 20 become 10 bytes, and address 120 becomes an
    // empty range at 100.
    length = std::min(length, size - address);
    const int64_t perRow = std::max<int32_t>(1, view.m_BytesPerRow);
    const int64_t visible = std::max<int32_t>(1, view.m_VisibleRows);
    const int64_t rows = (size + perRow) / perRow;
    // The last byte inside the range, not the one after it: 16 bytes from offset 0 with 16 per row
    // stay in row 0. An empty range counts as its own address.
    const int64_t last = length > 0 ? address + length - 1 : address;
    const int64_t s = address / perRow;
    const int64_t t = last / perRow;
    const int64_t span = t - s + 1;
    int64_t top = view.m_TopRow;
    // Both the first and the last row of the range must be in view. The top row then stays, unless
    // the window would reach past the last row.
    const bool shown = s >= top && t < top + visible;
    if (shown)
    {
        if (top + visible > rows)
            top = std::max<int64_t>(0, rows - visible);
    }
    else if (s <= top)
    {
        // A range starting at or above the top row is put at the top, then pulled back near the
        // end: with 10 rows, 4 visible and s = 8, the top becomes 6.
        top = s;
        if (s + visible > rows)
            top = std::max<int64_t>(0, rows - visible);
    }
    else
    {
        // A range reaching below the window ends on the bottom row if it fits: with 20 rows
        // visible, t = 50 and a span of 3, the top becomes 31. A longer one starts at the top row.
        top = span < visible ? t - (visible - 1) : s;
        top = std::max<int64_t>(0, top);
    }
    view.m_TopRow = top;
    view.m_Caret = address;
    view.m_SelectionAnchor = address;
    // The active end lies one past the last selected byte, while the caret stays at the start.
    view.m_SelectionActive = address + length;
    RedrawInFull(view);
    UpdateCommandStates();
}

void MainWindow_CL::JumpTo(int64_t offset)
{
    m_dumpView->JumpToAddress(offset);
    UpdateCommandStates();
}
