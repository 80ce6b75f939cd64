#pragma once
// The one answer in the editor to "may the document be read or changed now?". It is closed
// while
//   - a job of this editor runs (an editing job, open, save, the compare search, printing):
//     its worker thread uses the document, the read cache and the piece chain's finger;
//   - the compare partner's difference search reads this document piece by piece;
//   - a dialog, message box or question of this editor stands: the code that opened it is
//     still on the stack and goes on after the answer with what it took before;
//   - the session ends (from the system's question until it has decided).
// Every way into the editor asks it: commands, closes, dropped files, keys and the mouse on
// the dump view and the watch list, other programs' frames and posted messages, timers that
// change the document. What may not run waits in one queue (HeldRequests_CL) and runs once,
// in arrival order, when the gate opens; while requests wait, newer ones queue behind them,
// so that an older request never overrides a newer one. What only shows the document (paint,
// the status bar, the watch list's values) shows its last state while a job uses it.
#include <windows.h>

#include <functional>

#include "editor/app/mainwindow/HeldRequests.h"
#include "editor/core/view/DocumentGateIF.h"

class DocumentGate_CL : public DocumentGate_IF
{
public:
    // Why the gate is closed: any combination.
    enum Closure_EN : unsigned
    {
        CLOSED_BY_JOB = 1,
        CLOSED_BY_PARTNER_SEARCH = 2,
        CLOSED_BY_MODAL_UI = 4,
        CLOSED_BY_SESSION_END = 8,
    };
    // Frames of other programs kept at most: more than a user's clicks make during one job.
    static constexpr size_t HELD_CALLS_MAX = 16;

    struct Sources_ST
    {
        std::function<bool()> jobRunning;
        std::function<bool()> partnerSearching;
        std::function<bool()> modalUi;
        // Told whenever a request is kept: something must look again later.
        std::function<void()> held;
    };

    explicit DocumentGate_CL(Sources_ST sources);
    DocumentGate_CL(const DocumentGate_CL&) = delete;
    DocumentGate_CL& operator=(const DocumentGate_CL&) = delete;

    unsigned Closure() const;
    bool MayRun() const override { return Closure() == 0; }
    // The user-interface thread may read the document now: no job's worker uses it.
    bool MayRead() const;
    // The partner's difference search may read the document (it is itself the one reason
    // that does not keep it out).
    bool MayServePartner() const { return (Closure() & ~static_cast<unsigned>(CLOSED_BY_PARTNER_SEARCH)) == 0; }
    // A request that arrives now waits: the gate is closed, or older requests still wait.
    bool MustWait() const;

    void Hold(HWND target, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keeps a call in the same queue; false (nothing kept) when HELD_CALLS_MAX wait already.
    bool HoldCall(std::function<void()> call);
    bool HasHeld() const { return !m_held.IsEmpty(); }
    size_t HeldCalls() const { return m_held.CallCount(); }
    bool HoldsClose(HWND target) const { return m_held.HoldsClose(target); }
    // Runs the kept requests, oldest first, for as long as the gate stays open. One that
    // closes it again (opens a dialog, starts a job) runs to its end before the next.
    void RunHeld();
    void Discard() { m_held.Discard(); }

    // The end of the session: waits of the system's question (nested), the question answered
    // "may end" (until the system decides), and the end itself, after which nothing runs.
    void BeginSessionWait() { ++m_sessionWaits; }
    void EndSessionWait() { --m_sessionWaits; }
    void SetSessionMayEnd(bool mayEnd) { m_sessionMayEnd = mayEnd; }
    void EndSession();
    bool SessionEnded() const { return m_sessionEnded; }

private:
    Sources_ST m_sources;
    HeldRequests_CL m_held;
    // Kept requests run now: the one running is the oldest, and the ones behind it may not
    // pass it.
    bool m_running = false;
    int m_sessionWaits = 0;
    bool m_sessionMayEnd = false;
    bool m_sessionEnded = false;
};
