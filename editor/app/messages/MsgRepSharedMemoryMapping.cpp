/*
 * Carries a 32-bit block index and a 64-bit window start and length, 20 bytes together;
 * UnSerialize must read them in the order in which Serialize writes them.
 */
#include "editor/app/messages/MsgRepSharedMemoryMapping.h"

#include "editor/app/messages/MessageNumbers.h"

MsgRepSharedMemoryMapping_CL::MsgRepSharedMemoryMapping_CL(int32_t block, int64_t start, int64_t bytes)
    : MsgBase_CL(MSGID_REP_SHARED_MEMORY_MAPPING), blockIndex(block), windowStart(start), windowLength(bytes)
{
}

void MsgRepSharedMemoryMapping_CL::Serialize(MsgWriter_ST& writer) const
{
    writer.Put(blockIndex);
    writer.Put(windowStart);
    writer.Put(windowLength);
}

void MsgRepSharedMemoryMapping_CL::UnSerialize(MsgReader_ST& reader)
{
    reader.Get(&blockIndex);
    reader.Get(&windowStart);
    reader.Get(&windowLength);
}
