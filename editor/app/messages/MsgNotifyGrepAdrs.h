#pragma once
// MSGID_NOTIFY_GREP_ADRS: asks an editor to select [address, address + length) and show it.
// Sent by the grep tool for a hit, and by an editor to itself for the range on its command line.
#include <cstdint>

#include "library/messaging/WmCopyDataHelper.h"

class MsgNotifyGrepAdrs_CL : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    MsgNotifyGrepAdrs_CL(int64_t start = 0, int64_t bytes = 0);
    void Serialize(MsgWriter_ST& writer) const override;
    void UnSerialize(MsgReader_ST& reader) override;

    int64_t address;
    int64_t length;
};
