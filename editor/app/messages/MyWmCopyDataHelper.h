#pragma once
// The editor's side of the messages between programs: it makes the message objects for the
// five frame numbers and dispatches them to the main window, after checking each frame as
// input from an unknown process (any program on the desktop can send one).
//
// Checks, in order: the frame's tag and its length field against the bytes delivered; the
// message's exact size; every field's range; the sender (compare traffic is taken only from
// the registered partner, or from this editor itself); and whether a long job runs on the
// editing worker. While one runs, frames that would move the caret or end a comparison are
// kept and applied when the job has ended (ApplyDeferred); frames that read the document for
// the partner, or start a comparison, are refused (the partner asks again at its next
// refresh; the editor that wanted to compare says that it cannot). A search's request and a
// start of a comparison are answered "busy" (WMCOPYDATA_ANSWER_BUSY) then, and also while an
// editing dialog is open, so that the partner can tell the user to try again later.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "library/messaging/WmCopyDataHelper.h"

class EditorMessageTarget_IF;
class SaveData_CL;

class MyWmCopyDataHelper_CL : public WmCopyDataHelper_CL
{
public:
    // The state holds the registry and the compare partner; both outlive the helper.
    MyWmCopyDataHelper_CL(EditorMessageTarget_IF& target, SaveData_CL& state);
    ~MyWmCopyDataHelper_CL() override;

    MsgBase_CL* CreateMessage(uint32_t number) override;
    MsgBase_CL* HandleMessage(MsgBase_CL* message) override;

    // WM_COPYDATA: wParam names the sending window. Answers TRUE when the frame was
    // accepted (applied now or kept for later), FALSE when it was refused, and
    // WMCOPYDATA_ANSWER_BUSY when it was refused for now.
    LRESULT OnCopyData(WPARAM wParam, const COPYDATASTRUCT* data);
    // UM_GOTO_OFFSET: the offset in two halves.
    void OnGotoOffset(WPARAM low, LPARAM high);
    // Applies what was kept while the worker ran, in arrival order; nothing while it runs.
    void ApplyDeferred();
    size_t DeferredCount() const { return m_deferred.size(); }

private:
    struct Deferred_ST
    {
        std::unique_ptr<MsgBase_CL> message;  // null: a caret jump
        HWND sender;
        bool fromSelf;
        int64_t offset;
    };
    enum class Outcome
    {
        APPLIED,
        DEFERRED,
        REFUSED,
        BUSY,  // refused for now: a job or an editing dialog holds the document
    };

    Outcome Dispatch(MsgBase_CL& message, HWND sender, bool fromSelf);
    // The sender is the window of the registered partner's process.
    bool FromPartner(HWND sender) const;
    // Slot names another editor that is running and whose window belongs to the sender.
    bool IsCandidatePartner(int32_t slot, HWND sender) const;

    EditorMessageTarget_IF& m_target;
    SaveData_CL& m_state;
    // The frame being received: its sender and whether it was this editor's own.
    HWND m_sender = nullptr;
    bool m_fromSelf = false;
    Outcome m_outcome = Outcome::REFUSED;
    std::vector<Deferred_ST> m_deferred;
};
