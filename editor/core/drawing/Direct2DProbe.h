#pragma once
// A page of the dump drawn once through Direct2D off screen, read back and timed before
// the dump view draws with Direct2D: where Direct2D makes no target, draws nothing, or
// draws too slowly for the editor (software rendering, text drawn as geometry), the view
// draws with GDI+ instead. Needs neither GDI+ nor COM, so it can run before either starts.
#include <cstdint>
#include <functional>
#include <string>

#include "editor/core/drawing/Direct2DHeaders.h"

struct Direct2DProbePage_ST
{
    int32_t width = 1024;
    int32_t height = 768;
    std::wstring face;  // the dump font's family
    int32_t lineHeight = 16;
    uint32_t backgroundArgb = 0xFFFFFFFF;
    uint32_t textArgb = 0xFF000000;
};

struct Direct2DProbeResult_ST
{
    HRESULT result = E_FAIL;  // of the first step that failed; S_OK once the page was drawn
    int32_t drew = 0;         // the pixels read back show the page's background and its text
    double milliseconds = 0;  // the whole probe until the page could be read back; once over
                              // the budget the probe stops, so then only a part of the page
    int32_t finished = 1;     // 0: given up unfinished after the wait (result E_PENDING)

    // Whether the editor draws with Direct2D after this probe.
    bool Passed() const { return finished && result == S_OK && drew && milliseconds <= FRAME_BUDGET_MS; }
    // A line for the log: what the probe saw and which engine it leads to.
    std::wstring Describe() const;
    // Why Direct2D is not used, for the display settings; empty when it passed.
    std::wstring Refusal() const;

    // A frame slower than this makes every key stroke lag behind.
    static constexpr double FRAME_BUDGET_MS = 50.0;
    // The longest the caller waits: a probe still drawing by then has spent its budget
    // long since, and the window is not held up for it.
    static constexpr double WAIT_MS = 4 * FRAME_BUDGET_MS;
};

// Ends drawing on a target and answers the device's result. It runs on the probe's thread,
// maybe after ProbeDirect2D has returned, so it must hold nothing its caller frees.
typedef std::function<HRESULT(ID2D1RenderTarget*)> EndDrawFunction;

// How a probe is timed. The editor keeps the defaults; a test gives a clock of its own and a
// longer wait, so that what it checks does not hang on how busy the machine is.
struct Direct2DProbeTiming_ST
{
    // Milliseconds from any origin; empty: the performance counter. Read on the probe's
    // thread like EndDrawFunction, so it too must hold nothing its caller frees.
    std::function<double()> clock;
    // The longest the caller waits for the page.
    double waitMs = Direct2DProbeResult_ST::WAIT_MS;
};

// Draws the page into a bitmap through a Direct2D target on a memory DC and checks the
// pixels. All of it counts against the budget, the first row too, in which the device is
// made and the font loaded. The drawing runs on a thread of its own, waited for the
// timing's wait at most: a probe not ended by then is given up (it ends alone, drawing
// nothing more).
Direct2DProbeResult_ST ProbeDirect2D(const Direct2DProbePage_ST& page, const EndDrawFunction& endDraw,
                                     const Direct2DProbeTiming_ST& timing = Direct2DProbeTiming_ST());
