#pragma once
// The editor's side of the messages between programs: it makes the message objects for the
// five frame numbers and dispatches them to the main window, after checking each frame as
// input from an unknown process (any program on the desktop can send one).
//
// Checks, in order: the frame's tag and its length field against the bytes delivered; the
// message's exact size; every field's range; the sender (compare traffic is taken only from
// the registered partner, or from this editor itself); and the editor's document gate. While
// the gate is closed (or older requests still wait at it), frames that would move the caret
// or end a comparison wait in the gate's one queue, behind the requests that came before
// them, and are checked again when they run; frames that read the document for the partner's
// display, or scroll with it, are refused (the partner asks again at its next refresh). A
// search's piece and a start of a comparison are answered "busy" (WMCOPYDATA_ANSWER_BUSY)
// while the gate keeps the partner out, so that the partner can tell the user to try again.
#include <windows.h>

#include <cstdint>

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
    // UM_GOTO_OFFSET: the offset in two halves (it reaches here once the gate lets it run).
    void OnGotoOffset(WPARAM low, LPARAM high);

private:
    enum class Outcome
    {
        APPLIED,
        DEFERRED,
        REFUSED,
        BUSY,  // refused for now: the gate keeps the partner out of the document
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
};
