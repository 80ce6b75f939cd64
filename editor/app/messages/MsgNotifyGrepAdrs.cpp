/*
 * Carries a byte range as two 64-bit fields; UnSerialize must read address and length in the order
 * in which Serialize writes them.
 */
#include "editor/app/messages/MsgNotifyGrepAdrs.h"

#include "editor/app/messages/MessageNumbers.h"

MsgNotifyGrepAdrs_CL::MsgNotifyGrepAdrs_CL(int64_t start, int64_t bytes)
    : MsgBase_CL(MSGID_NOTIFY_GREP_ADRS), address(start), length(bytes)
{
}

void MsgNotifyGrepAdrs_CL::Serialize(MsgWriter_ST& writer) const
{
    writer.Put(address);
    writer.Put(length);
}

void MsgNotifyGrepAdrs_CL::UnSerialize(MsgReader_ST& reader)
{
    reader.Get(&address);
    reader.Get(&length);
}
