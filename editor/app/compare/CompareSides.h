#pragma once
// The two documents of a difference search as the compare worker reaches them: the own
// one through the dump view's executor, the partner's through requests to the partner
// (sent with a time-out) and its compare mapping; progress through the progress dialog.
#include <windows.h>

#include <cstdint>

#include "editor/app/compare/DifferenceSearch.h"
#include "editor/app/registry/SharedMemoryManager.h"
#include "library/messaging/WmCopyDataHelper.h"
#include "library/sharedmemory/SharedMemory.h"

class BinDumpModel_CL;
class EasyProgress_CL;

class CompareSides_CL : public DifferenceSearch_CL::Sides_IF
{
public:
    // partnerSlot: 0 to INSTANCE_MAX - 1; sender: the own main window, named in every request.
    CompareSides_CL(BinDumpModel_CL& view, const SharedMemoryManager_CL& registry, int partnerSlot, HWND sender,
                    EasyProgress_CL& progress);

    int64_t OwnSize() override;
    int64_t OwnSelectionStart() override;
    void ReadOwn(uint8_t* buffer, int64_t offset, int32_t length) override;
    HRESULT AskPartner(int64_t offset, int32_t length) override;
    int64_t PartnerSize() override;
    const uint8_t* PartnerBytes() override;
    void AddTotal(int64_t n) override;
    void AddDone(int64_t n) override;
    bool IsCancelled() override;

private:
    BinDumpModel_CL& m_view;
    const SharedMemoryManager_CL& m_registry;
    int m_partnerSlot;
    const InstanceRecord_ST& m_partner;
    HWND m_sender;
    EasyProgress_CL& m_progress;
    // A helper of the worker's own: the main window's send buffer belongs to its thread.
    WmCopyDataHelper_CL m_messages;
    SharedMemory_CL m_partnerMemory;
    const uint8_t* m_partnerBytes = nullptr;
};
