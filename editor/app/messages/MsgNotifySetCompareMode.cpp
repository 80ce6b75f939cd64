/*
 * Carries a 32-bit mode and a 16-bit slot, six bytes together; UnSerialize must read them in the
 * order in which Serialize writes them.
 */
#include "editor/app/messages/MsgNotifySetCompareMode.h"

#include "editor/app/messages/MessageNumbers.h"

MsgNotifySetCompareMode_CL::MsgNotifySetCompareMode_CL(int32_t compareMode, int16_t senderSlot)
    : MsgBase_CL(MSGID_NOTIFY_SET_COMPARE_MODE), mode(compareMode), slot(senderSlot)
{
}

void MsgNotifySetCompareMode_CL::Serialize(MsgWriter_ST& writer) const
{
    writer.Put(mode);
    writer.Put(slot);
}

void MsgNotifySetCompareMode_CL::UnSerialize(MsgReader_ST& reader)
{
    reader.Get(&mode);
    reader.Get(&slot);
}
