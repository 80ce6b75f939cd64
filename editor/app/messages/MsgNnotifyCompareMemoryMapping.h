#pragma once
// MSGID_NOTIFY_COMPARE_MEMORY_MAPPING: the compare partner's worker asks for a window of
// this editor's document in this editor's compare mapping.
#include <cstdint>

#include "library/messaging/WmCopyDataHelper.h"

class MsgNnotifyCompareMemoryMapping_CL : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    MsgNnotifyCompareMemoryMapping_CL(int64_t start = 0, int64_t bytes = 0);
    void Serialize(MsgWriter_ST& writer) const override;
    void UnSerialize(MsgReader_ST& reader) override;

    int64_t offset;
    int64_t length;
};
