#pragma once
// A clock for the Direct2D probe that stands still while the machine draws and moves only
// when one of the page's drawings ends, by the milliseconds the test says that drawing took:
// what the probe decides then hangs on those figures, not on how busy the machine is.
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>

#include "editor/core/drawing/Direct2DProbe.h"

class SteppedProbeClock
{
public:
    // The milliseconds the nth drawing (from 1) takes.
    typedef std::function<double(int nth)> Steps;

    // Every drawing takes the same time.
    static std::shared_ptr<SteppedProbeClock> Every(double ms);
    // The first drawing takes firstMs, the others nothing.
    static std::shared_ptr<SteppedProbeClock> First(double firstMs);

    explicit SteppedProbeClock(Steps steps);

    // The probe's timing: this clock, and a wait no busy machine outlasts.
    static Direct2DProbeTiming_ST Timing(const std::shared_ptr<SteppedProbeClock>& clock);
    // Ends a drawing as the device does, answers it (or answer, when that is not S_OK) and
    // then moves the clock. Both hold the clock: the probe may outlive the test's use of it.
    static EndDrawFunction EndDraw(const std::shared_ptr<SteppedProbeClock>& clock, HRESULT answer = S_OK);

    int Drawings() const { return m_drawings; }

    // A wait for a page that no machine, however busy, should outlast.
    static constexpr double PATIENT_WAIT_MS = 60000;

private:
    Steps m_steps;
    std::atomic<int> m_drawings{0};
    std::atomic<double> m_now{0};
};
