/*
 * Carries two 64-bit document offsets, the first one shown and the caret; UnSerialize must read
 * them in the order in which Serialize writes them.
 */
#include "editor/app/messages/MsgNotifySyncScroll.h"

#include "editor/app/messages/MessageNumbers.h"

MsgNotifySyncScroll_CL::MsgNotifySyncScroll_CL(int64_t firstShown, int64_t caretOffset)
    : MsgBase_CL(MSGID_NOTIFY_SYNC_SCROLL), firstShownOffset(firstShown), caret(caretOffset)
{
}

void MsgNotifySyncScroll_CL::Serialize(MsgWriter_ST& writer) const
{
    writer.Put(firstShownOffset);
    writer.Put(caret);
}

void MsgNotifySyncScroll_CL::UnSerialize(MsgReader_ST& reader)
{
    reader.Get(&firstShownOffset);
    reader.Get(&caret);
}
