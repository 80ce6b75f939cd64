#pragma once
// MSGID_REP_SHARED_MEMORY_MAPPING: the compare partner asks for a window of this editor's
// document in one of the registry's exchange blocks.
#include <cstdint>

#include "library/messaging/WmCopyDataHelper.h"

class MsgRepSharedMemoryMapping_CL : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    MsgRepSharedMemoryMapping_CL(int32_t block = 0, int64_t start = 0, int64_t bytes = 0);
    void Serialize(MsgWriter_ST& writer) const override;
    void UnSerialize(MsgReader_ST& reader) override;

    int32_t blockIndex;  // the requester's active-side flag, 0 or 1
    int64_t windowStart;
    int64_t windowLength;
};
