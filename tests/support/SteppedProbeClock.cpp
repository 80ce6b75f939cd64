/*
 * Supplies the Direct2D probe with a clock and an EndDraw function that share one
 * SteppedProbeClock. Each finished drawing adds its step to the time, which the timing's clock
 * function reads back.
 */
#include "tests/support/SteppedProbeClock.h"

std::shared_ptr<SteppedProbeClock> SteppedProbeClock::Every(double ms)
{
    return std::make_shared<SteppedProbeClock>([ms](int) { return ms; });
}

std::shared_ptr<SteppedProbeClock> SteppedProbeClock::First(double firstMs)
{
    return std::make_shared<SteppedProbeClock>([firstMs](int nth) { return nth == 1 ? firstMs : 0.0; });
}

SteppedProbeClock::SteppedProbeClock(Steps steps) : m_steps(std::move(steps)) {}

Direct2DProbeTiming_ST SteppedProbeClock::Timing(const std::shared_ptr<SteppedProbeClock>& clock)
{
    Direct2DProbeTiming_ST timing;
    timing.clock = [clock] { return clock->m_now.load(); };
    timing.waitMs = PATIENT_WAIT_MS;
    return timing;
}

EndDrawFunction SteppedProbeClock::EndDraw(const std::shared_ptr<SteppedProbeClock>& clock, HRESULT answer)
{
    // With First(40) the clock reads 40 after the first drawing and stays at 40 after the second,
    // because the count is raised before the step is looked up.
    return [clock, answer](ID2D1RenderTarget* target) {
        // The target's drawing is really ended even when answer replaces the result.
        const HRESULT ended = target->EndDraw();
        // Only the probe's thread moves the clock, so a plain read and store suffice.
        clock->m_now.store(clock->m_now.load() + clock->m_steps(++clock->m_drawings));
        return answer == S_OK ? ended : answer;
    };
}
