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
    double milliseconds = 0;  // drawing the page until it could be read back; once over the
                              // budget the probe stops, so then only a part of the page

    // Whether the editor draws with Direct2D after this probe.
    bool Passed() const { return result == S_OK && drew && milliseconds <= FRAME_BUDGET_MS; }
    // A line for the log: what the probe saw and which engine it leads to.
    std::wstring Describe() const;
    // Why Direct2D is not used, for the display settings; empty when it passed.
    std::wstring Refusal() const;

    // A frame slower than this makes every key stroke lag behind.
    static constexpr double FRAME_BUDGET_MS = 50.0;
};

// Ends drawing on a target and answers the device's result.
typedef std::function<HRESULT(ID2D1RenderTarget*)> EndDrawFunction;

// Draws the page (after one row that makes the device and loads the font, untimed) into a
// bitmap through a Direct2D target on a memory DC and checks the pixels.
Direct2DProbeResult_ST ProbeDirect2D(const Direct2DProbePage_ST& page, const EndDrawFunction& endDraw);
