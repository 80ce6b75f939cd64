#pragma once
// MSGID_NOTIFY_SYNC_SCROLL: the compare partner scrolled or moved its caret.
#include <cstdint>

#include "library/messaging/WmCopyDataHelper.h"

class MsgNotifySyncScroll_CL : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    MsgNotifySyncScroll_CL(int64_t firstShown = 0, int64_t caretOffset = 0);
    void Serialize(MsgWriter_ST& writer) const override;
    void UnSerialize(MsgReader_ST& reader) override;

    int64_t firstShownOffset;
    int64_t caret;
};
