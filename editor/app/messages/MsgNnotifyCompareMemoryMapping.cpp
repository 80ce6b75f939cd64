/*
 * Carries a byte range between editors as two 64-bit values. Writing and reading must keep the
 * same order, offset before length, or the two would be swapped.
 */
#include "editor/app/messages/MsgNnotifyCompareMemoryMapping.h"

#include "editor/app/messages/MessageNumbers.h"

MsgNnotifyCompareMemoryMapping_CL::MsgNnotifyCompareMemoryMapping_CL(int64_t start, int64_t bytes)
    : MsgBase_CL(MSGID_NOTIFY_COMPARE_MEMORY_MAPPING), offset(start), length(bytes)
{
}

void MsgNnotifyCompareMemoryMapping_CL::Serialize(MsgWriter_ST& writer) const
{
    writer.Put(offset);
    writer.Put(length);
}

void MsgNnotifyCompareMemoryMapping_CL::UnSerialize(MsgReader_ST& reader)
{
    reader.Get(&offset);
    reader.Get(&length);
}
