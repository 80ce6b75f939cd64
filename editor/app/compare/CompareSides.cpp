/*
 * Gives a difference search one interface to both documents. Own bytes are copied through the
 * view's current action; the partner's are first requested with AskPartner and then read in the
 * mapping that PartnerBytes opens. Progress and cancelling pass straight to the progress dialog.
 */
#include "editor/app/compare/CompareSides.h"

#include "editor/app/compare/ComparePartner.h"
#include "editor/app/messages/MsgNnotifyCompareMemoryMapping.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/log/LogFile.h"
#include "library/threads/EasyProgress.h"

// The slot indexes the registry's records at once, so the registry must be open and the slot in
// range before construction.
CompareSides_CL::CompareSides_CL(BinDumpModel_CL& view, const SharedMemoryManager_CL& registry, int partnerSlot,
                                 HWND sender, EasyProgress_CL& progress)
    : m_view(view),
      m_registry(registry),
      m_partnerSlot(partnerSlot),
      m_partner(registry.Registry()->records[partnerSlot]),
      m_sender(sender),
      m_progress(progress)
{
}

int64_t CompareSides_CL::OwnSize()
{
    return m_view.GetAction() ? m_view.GetAction()->GetSize() : 0;
}

int64_t CompareSides_CL::OwnSelectionStart()
{
    int64_t start = 0;
    int64_t length = 0;
    m_view.GetSelection(&start, &length);
    return start;
}

void CompareSides_CL::ReadOwn(uint8_t* buffer, int64_t offset, int32_t length)
{
    if (BinDumpAction_IF* action = m_view.GetAction())
        action->ReadRange(buffer, offset, length);
}

HRESULT CompareSides_CL::AskPartner(int64_t offset, int32_t length)
{
    const MsgNnotifyCompareMemoryMapping_CL request(offset, length);
    const HRESULT result =
        ComparePartner_CL::Send(m_messages, reinterpret_cast<WPARAM>(m_sender), m_partner, request);
    if (result != S_OK)
        WriteLog(g_LogFile, L"compare partner did not serve %lld bytes at 0x%llx (0x%08lx)", static_cast<long long>(length),
                 static_cast<long long>(offset), static_cast<unsigned long>(result));
    // A success code other than S_OK, such as S_FALSE (1), is passed on unchanged, so callers must
    // compare with 0 and not use SUCCEEDED.
    return result == S_OK ? 0 : result;
}

int64_t CompareSides_CL::PartnerSize()
{
    return m_partner.documentSize;
}

const uint8_t* CompareSides_CL::PartnerBytes()
{
    // Opened at the first call and then reused; while the pointer is still null, the next call
    // tries again.
    if (!m_partnerBytes)
        m_partnerBytes = m_registry.OpenCompareMapping(m_partnerSlot, &m_partnerMemory);
    return m_partnerBytes;
}

void CompareSides_CL::AddTotal(int64_t n)
{
    m_progress.AddTotal(n);
}

void CompareSides_CL::AddDone(int64_t n)
{
    m_progress.AddDone(n);
}

bool CompareSides_CL::IsCancelled()
{
    return m_progress.IsCancelled();
}
