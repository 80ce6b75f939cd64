#include "editor/app/mainwindow/DocumentGate.h"

#include <utility>

namespace
{
bool Ask(const std::function<bool()>& source)
{
    return source && source();
}
}

DocumentGate_CL::DocumentGate_CL(Sources_ST sources) : m_sources(std::move(sources))
{
}

unsigned DocumentGate_CL::Closure() const
{
    unsigned closure = 0;
    if (Ask(m_sources.jobRunning))
        closure |= CLOSED_BY_JOB;
    if (Ask(m_sources.partnerSearching))
        closure |= CLOSED_BY_PARTNER_SEARCH;
    if (Ask(m_sources.modalUi))
        closure |= CLOSED_BY_MODAL_UI;
    if (m_sessionWaits > 0 || m_sessionMayEnd || m_sessionEnded)
        closure |= CLOSED_BY_SESSION_END;
    return closure;
}

bool DocumentGate_CL::MayRead() const
{
    // Asked on every paint of the watch list: the job alone decides it.
    return !Ask(m_sources.jobRunning);
}

bool DocumentGate_CL::MustWait() const
{
    return !MayRun() || (HasHeld() && !m_running);
}

void DocumentGate_CL::Hold(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    m_held.Hold(target, message, wParam, lParam);
    // Nothing that ends the session's hold runs any of them: a drop is let go at once.
    if (m_sessionEnded)
        m_held.Discard();
    else if (m_sources.held)
        m_sources.held();
}

bool DocumentGate_CL::HoldCall(std::function<void()> call)
{
    if (m_sessionEnded || m_held.CallCount() >= HELD_CALLS_MAX)
        return false;
    m_held.HoldCall(std::move(call));
    if (m_sources.held)
        m_sources.held();
    return true;
}

void DocumentGate_CL::RunHeld()
{
    // A request run from here may run a modal loop in which this is asked again.
    if (m_running)
        return;
    m_running = true;
    while (MayRun() && m_held.RunOldest())
    {
    }
    m_running = false;
}

void DocumentGate_CL::EndSession()
{
    m_sessionEnded = true;
    m_held.Discard();
}
