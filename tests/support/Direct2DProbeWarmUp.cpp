/*
 * Runs one probe of a small page of 64 by 48 with the patient wait and reports whether it
 * finished.
 */
#include "tests/support/Direct2DProbeWarmUp.h"

#include "editor/core/drawing/Direct2DProbe.h"
#include "tests/support/SteppedProbeClock.h"

bool WarmUpDirect2DProbe()
{
    Direct2DProbePage_ST page;
    page.width = 64;
    page.height = 48;
    page.face = L"MS Gothic";
    Direct2DProbeTiming_ST timing;
    timing.waitMs = SteppedProbeClock::PATIENT_WAIT_MS;
    return ProbeDirect2D(page, nullptr, timing).finished != 0;
}
