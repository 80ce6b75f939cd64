#include "editor/app/compare/MyUpdateHexDumpListener.h"

#include <algorithm>

#include "editor/app/compare/ComparePartner.h"
#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/messages/MsgNotifySyncScroll.h"
#include "editor/app/messages/MsgRepSharedMemoryMapping.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/viewmodel/ScreenCell.h"

// Each side writes its own window's start and size into its own exchange block and asks
// the partner (message 1) to fill the other block with the partner's bytes of the same
// window; the partner has done so when the synchronous send returns. A view can show more
// bytes than a block holds, so the window is asked for in pieces of one block each.

namespace
{
// The keyboard focus lies in the window or in a window it owns or contains.
bool FocusInside(HWND window)
{
    for (HWND focus = GetFocus(); focus; focus = GetParent(focus))
    {
        if (focus == window)
            return true;
    }
    return false;
}
}

MyUpdateHexDumpListener_CL& MyUpdateHexDumpListener_CL::Instance()
{
    static MyUpdateHexDumpListener_CL listener;
    return listener;
}

void MyUpdateHexDumpListener_CL::MarkDifferences(uint16_t* cells, int64_t firstOffset, int32_t count, int64_t ownSize,
                                                 const CompareExchange_ST& partnerBlock)
{
    if (!cells || count <= 0)
        return;
    const int32_t n = std::min(count, COMPARE_EXCHANGE_DATA_SIZE);
    // The partner's size comes from another process: a negative one counts as empty.
    const int64_t limit = std::min(ownSize, std::max<int64_t>(0, partnerBlock.documentSize));
    for (int32_t i = 0; i < n; ++i)
    {
        if (firstOffset + i >= limit || (cells[i] & CELL_BYTE_MASK) != partnerBlock.data[i])
            cells[i] |= CELL_DIFFERS;
    }
}

void MyUpdateHexDumpListener_CL::OnUpdate(uint16_t* cells, int64_t firstOffset, int32_t count)
{
    SaveData_CL& state = g_SaveData;
    if (!state.compareOn || !state.partnerRecord || !state.registry || !state.mainWindow || !state.dumpView)
        return;
    MainWindow_CL& main = *state.mainWindow;
    BinDump_CL& view = *state.dumpView;
    const InstanceRecord_ST& partner = *state.partnerRecord;
    const int32_t active = state.activeSide ? 1 : 0;
    CompareExchange_ST& own = state.registry->exchange[active ? 0 : 1];
    const CompareExchange_ST& theirs = state.registry->exchange[active];
    const int64_t ownSize = view.GetAction() ? view.GetAction()->GetSize() : 0;
    const WPARAM sender = reinterpret_cast<WPARAM>(main.Window());

    own.windowStart = firstOffset;
    own.documentSize = ownSize;
    for (int32_t done = 0; cells && done < count;)
    {
        const int32_t piece = std::min(count - done, COMPARE_EXCHANGE_DATA_SIZE);
        const MsgRepSharedMemoryMapping_CL request(active, firstOffset + done, piece);
        // A partner that refused or did not answer leaves the rest unmarked; the partner
        // check ends the comparison when it has gone.
        if (ComparePartner_CL::Send(main.Messages(), sender, partner, request) != S_OK ||
            theirs.windowStart != firstOffset + done)
            break;
        MarkDifferences(cells + done, firstOffset + done, piece, ownSize, theirs);
        done += piece;
    }

    // Only the active side drives its partner; the partner's refill does not send back.
    if (active && FocusInside(main.Window()))
    {
        const MsgNotifySyncScroll_CL scroll(firstOffset, view.m_Caret);
        ComparePartner_CL::Send(main.Messages(), sender, partner, scroll);
    }
}
