#include "editor/app/messages/MyWmCopyDataHelper.h"

#include <cstring>
#include <limits>
#include <memory>

#include "editor/app/mainwindow/DocumentGate.h"
#include "editor/app/messages/EditorMessageTarget.h"
#include "editor/app/messages/MessageNumbers.h"
#include "editor/app/messages/MsgNnotifyCompareMemoryMapping.h"
#include "editor/app/messages/MsgNotifyGrepAdrs.h"
#include "editor/app/messages/MsgNotifySetCompareMode.h"
#include "editor/app/messages/MsgNotifySyncScroll.h"
#include "editor/app/messages/MsgRepSharedMemoryMapping.h"
#include "editor/app/startup/SaveData.h"

namespace
{
// The one length a frame of each number has when a program of the suite sends it.
uint32_t FrameBytes(uint32_t number)
{
    switch (number)
    {
    case MSGID_REP_SHARED_MEMORY_MAPPING:
        return 28;
    case MSGID_NOTIFY_SET_COMPARE_MODE:
        return 14;
    case MSGID_NOTIFY_SYNC_SCROLL:
    case MSGID_NOTIFY_COMPARE_MEMORY_MAPPING:
    case MSGID_NOTIFY_GREP_ADRS:
        return 24;
    default:
        return 0;
    }
}

// A range of bytes that starts in the 64-bit file space and does not overflow it.
bool ValidRange(int64_t offset, int64_t length)
{
    return offset >= 0 && length >= 0 && offset <= std::numeric_limits<int64_t>::max() - length;
}

DWORD ProcessOf(HWND window)
{
    DWORD process = 0;
    if (window && IsWindow(window))
        GetWindowThreadProcessId(window, &process);
    return process;
}
}

MyWmCopyDataHelper_CL::MyWmCopyDataHelper_CL(EditorMessageTarget_IF& target, SaveData_CL& state)
    : m_target(target), m_state(state)
{
}

MyWmCopyDataHelper_CL::~MyWmCopyDataHelper_CL() = default;

WmCopyDataHelper_CL::MsgBase_CL* MyWmCopyDataHelper_CL::CreateMessage(uint32_t number)
{
    switch (number)
    {
    case MSGID_REP_SHARED_MEMORY_MAPPING:
        return new MsgRepSharedMemoryMapping_CL;
    case MSGID_NOTIFY_SET_COMPARE_MODE:
        return new MsgNotifySetCompareMode_CL;
    case MSGID_NOTIFY_SYNC_SCROLL:
        return new MsgNotifySyncScroll_CL;
    case MSGID_NOTIFY_COMPARE_MEMORY_MAPPING:
        return new MsgNnotifyCompareMemoryMapping_CL;
    case MSGID_NOTIFY_GREP_ADRS:
        return new MsgNotifyGrepAdrs_CL;
    default:
        return nullptr;
    }
}

LRESULT MyWmCopyDataHelper_CL::OnCopyData(WPARAM wParam, const COPYDATASTRUCT* data)
{
    m_outcome = Outcome::REFUSED;
    // The frame's own length must be what was delivered: a frame that claims otherwise is
    // not one a program of the suite made.
    if (!data || data->dwData != WMCOPYDATA_SIGNATURE || data->cbData < MSG_HEADER_BYTES || !data->lpData)
        return FALSE;
    uint32_t length = 0;
    std::memcpy(&length, data->lpData, sizeof(length));
    if (length != data->cbData)
        return FALSE;
    m_sender = reinterpret_cast<HWND>(wParam);
    // A message this editor sends itself comes from its own thread, not through another's.
    m_fromSelf = !InSendMessage();
    Receive(data);
    switch (m_outcome)
    {
    case Outcome::REFUSED:
        return FALSE;
    case Outcome::BUSY:
        return WMCOPYDATA_ANSWER_BUSY;
    default:
        return TRUE;
    }
}

WmCopyDataHelper_CL::MsgBase_CL* MyWmCopyDataHelper_CL::HandleMessage(MsgBase_CL* message)
{
    if (message->length != FrameBytes(message->number))
    {
        m_outcome = Outcome::REFUSED;
        return message;
    }
    m_outcome = Dispatch(*message, m_sender, m_fromSelf);
    if (m_outcome != Outcome::DEFERRED)
        return message;
    // The frame's data lives only while it is sent: the message object waits at the gate. The
    // compare state may have changed by the time it runs, so it is checked again then.
    std::shared_ptr<MsgBase_CL> kept(message);
    const HWND sender = m_sender;
    const bool fromSelf = m_fromSelf;
    if (!m_target.Gate().HoldCall([this, kept, sender, fromSelf] { Dispatch(*kept, sender, fromSelf); }))
        m_outcome = Outcome::REFUSED;
    return nullptr;
}

void MyWmCopyDataHelper_CL::OnGotoOffset(WPARAM low, LPARAM high)
{
    const int64_t offset =
        static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
    m_target.JumpTo(offset);
}

bool MyWmCopyDataHelper_CL::FromPartner(HWND sender) const
{
    const InstanceRecord_ST* partner = m_state.partnerRecord;
    if (!m_state.compareOn || !partner || !RecordInUse(*partner))
        return false;
    const DWORD process = ProcessOf(sender);
    return process != 0 && process == ProcessOf(RecordWindow(*partner));
}

bool MyWmCopyDataHelper_CL::IsCandidatePartner(int32_t slot, HWND sender) const
{
    if (!m_state.registry || slot < 0 || slot >= INSTANCE_MAX)
        return false;
    const InstanceRecord_ST& record = m_state.registry->records[slot];
    if (&record == m_state.ownRecord || !RecordInUse(record))
        return false;
    const DWORD process = ProcessOf(sender);
    return process != 0 && process == ProcessOf(RecordWindow(record));
}

MyWmCopyDataHelper_CL::Outcome MyWmCopyDataHelper_CL::Dispatch(MsgBase_CL& message, HWND sender, bool fromSelf)
{
    const DocumentGate_CL& gate = m_target.Gate();
    // A request waits while the gate is closed or older requests wait (it must not pass them).
    const bool wait = gate.MustWait();
    // The document is read here for the partner: not while a job's worker uses it.
    const bool readable = gate.MayRead();
    // The partner's search may read the document: no job, no dialog or question that goes on
    // with the document afterwards, no end of the session.
    const bool servesPartner = gate.MayServePartner();
    switch (message.number)
    {
    case MSGID_REP_SHARED_MEMORY_MAPPING:
    {
        auto& m = static_cast<MsgRepSharedMemoryMapping_CL&>(message);
        if ((m.blockIndex != 0 && m.blockIndex != 1) || !ValidRange(m.windowStart, m.windowLength) ||
            m.windowLength > COMPARE_EXCHANGE_DATA_SIZE || !FromPartner(sender) || !readable)
            return Outcome::REFUSED;
        m_target.ServeExchangeBlock(m.blockIndex, m.windowStart, m.windowLength);
        return Outcome::APPLIED;
    }
    case MSGID_NOTIFY_SET_COMPARE_MODE:
    {
        auto& m = static_cast<MsgNotifySetCompareMode_CL&>(message);
        if (m.mode == 1)
        {
            // A second comparison is refused while one runs: the exchange blocks are shared.
            if (m_state.compareOn || !IsCandidatePartner(m.slot, sender))
                return Outcome::REFUSED;
            // So is one that comes while the gate is closed, for now: the requester compares at
            // once and its target dialog, the frame's sender, is gone by the time the gate
            // opens. Its first search reads this document at once.
            if (!servesPartner || wait)
                return Outcome::BUSY;
        }
        else if (m.mode == 0)
        {
            // Only the partner, or this editor ending its own comparison, turns it off; an
            // editor that is not comparing has nothing to turn off (and must not be enabled
            // from outside while a dialog holds it disabled).
            if (!m_state.compareOn || !(fromSelf || FromPartner(sender)))
                return Outcome::REFUSED;
        }
        else
        {
            return Outcome::REFUSED;
        }
        if (wait)
            return Outcome::DEFERRED;
        m_target.SetCompareMode(m.mode == 1, m.slot);
        return Outcome::APPLIED;
    }
    case MSGID_NOTIFY_SYNC_SCROLL:
    {
        auto& m = static_cast<MsgNotifySyncScroll_CL&>(message);
        if (m.firstShownOffset < 0 || m.caret < 0 || !FromPartner(sender) || wait)
            return Outcome::REFUSED;
        m_target.SyncScroll(m.firstShownOffset, m.caret);
        return Outcome::APPLIED;
    }
    case MSGID_NOTIFY_COMPARE_MEMORY_MAPPING:
    {
        auto& m = static_cast<MsgNnotifyCompareMemoryMapping_CL&>(message);
        if (!ValidRange(m.offset, m.length) || !FromPartner(sender))
            return Outcome::REFUSED;
        // The partner's search would read a document that a job, or what a dialog or question
        // goes on with, changes.
        if (!servesPartner)
            return Outcome::BUSY;
        m_target.ServeCompareMapping(m.offset, m.length);
        return Outcome::APPLIED;
    }
    case MSGID_NOTIFY_GREP_ADRS:
    {
        auto& m = static_cast<MsgNotifyGrepAdrs_CL&>(message);
        if (!ValidRange(m.address, m.length))
            return Outcome::REFUSED;
        if (wait)
            return Outcome::DEFERRED;
        m_target.SelectRange(m.address, m.length);
        return Outcome::APPLIED;
    }
    default:
        return Outcome::REFUSED;
    }
}
