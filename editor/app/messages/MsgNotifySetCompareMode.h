#pragma once
// MSGID_NOTIFY_SET_COMPARE_MODE: compare mode on (with the sender's registry slot) or off.
#include <cstdint>

#include "library/messaging/WmCopyDataHelper.h"

class MsgNotifySetCompareMode_CL : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    MsgNotifySetCompareMode_CL(int32_t compareMode = 0, int16_t senderSlot = 0);
    void Serialize(MsgWriter_ST& writer) const override;
    void UnSerialize(MsgReader_ST& reader) override;

    int32_t mode;  // 1 on, 0 off
    int16_t slot;  // the sender's record; 0 when mode is 0
};
