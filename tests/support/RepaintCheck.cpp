/*
 * Finds controls that were left badly painted: it photographs them on the screen, forces the whole
 * window to paint anew and photographs them again, and a pixel that changed is a fault.
 * FaultsAfterResizes repeats this after each of several size changes. The pixels come from the
 * screen and not from the window, so the controls must be visible there, uncovered, and must look
 * the same each time they are painted.
 */
#include "tests/support/RepaintCheck.h"

#include "tests/support/MemoryCanvas.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Long enough for Wine to have put what was painted on the screen: it does so while the thread
// waits for messages.
constexpr DWORD SETTLE_MS = 300;
constexpr DWORD PAINT_PATIENCE_MS = 10000;

// Paints what is due and waits until it reached the screen.
void Settle()
{
    PumpUntil([] { return !(GetQueueStatus(QS_PAINT) & QS_PAINT); }, PAINT_PATIENCE_MS);
    // Comes after the painting, so that the pause also covers what was painted last.
    PumpMessages(SETTLE_MS);
}

// The pixels go row by row from the top left; they stay empty for a control without area.
struct Shot
{
    RECT rect;
    std::vector<COLORREF> pixels;
};

Shot Capture(HWND control)
{
    Shot shot;
    // Screen coordinates, frame included, which match the device context of the whole screen used
    // below.
    GetWindowRect(control, &shot.rect);
    const int width = shot.rect.right - shot.rect.left;
    const int height = shot.rect.bottom - shot.rect.top;
    if (width <= 0 || height <= 0)
        return shot;
    MemoryCanvas canvas(width, height);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.Dc(), 0, 0, width, height, screen, shot.rect.left, shot.rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // The cast comes first so that the product is computed as size_t.
    shot.pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            shot.pixels.push_back(canvas.Pixel(x, y));
    return shot;
}

std::string Describe(HWND control, const RECT& rect)
{
    return Utf8(ClassNameOf(control)) + " \"" + Utf8(WindowText(control)) + "\" at (" + std::to_string(rect.left) +
           ", " + std::to_string(rect.top) + ") " + std::to_string(rect.right - rect.left) + "x" +
           std::to_string(rect.bottom - rect.top) + " on the screen";
}
}

std::vector<std::string> RepaintCheck::Faults(HWND window, const std::vector<HWND>& controls)
{
    std::vector<std::string> faults;
    Settle();
    // All controls are captured before the redraw, because it repaints every child: a control
    // captured after it would only be compared with itself.
    std::vector<Shot> shown;
    for (HWND control : controls)
        shown.push_back(Capture(control));
    // Covers the background, the frames and all child windows, and paints before it returns.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const Shot painted = Capture(controls[i]);
        const std::string what = Describe(controls[i], shown[i].rect);
        if (shown[i].pixels.empty())
        {
            faults.push_back(what + ": no area");
            continue;
        }
        // A control that draws nothing looks alike in both shots, so the comparison alone would
        // miss it.
        bool single = true;
        for (COLORREF pixel : shown[i].pixels)
            single = single && pixel == shown[i].pixels[0];
        if (single)
        {
            faults.push_back(what + ": one colour only, nothing drawn");
            continue;
        }
        size_t differing = 0;
        // Stops at the shorter of the two shots; a control that changed its size is reported below
        // even if no compared pixel differs.
        for (size_t p = 0; p < shown[i].pixels.size() && p < painted.pixels.size(); ++p)
            differing += shown[i].pixels[p] != painted.pixels[p] ? 1 : 0;
        if (painted.pixels.size() != shown[i].pixels.size() || differing > 0)
            faults.push_back(what + ": " + std::to_string(differing) + " of " + std::to_string(shown[i].pixels.size()) +
                             " pixels other than after painting the window anew");
    }
    return faults;
}

std::vector<std::string> RepaintCheck::FaultsAfterResizes(HWND window, const std::vector<HWND>& controls,
                                                         SIZE leastSize)
{
    struct Step
    {
        const char* what;
        std::function<void()> resize;
    };
    // Placed in the corner, so that the whole window lies on the screen that is read.
    std::vector<Step> steps = {
        {"maximised", [&] { ShowWindow(window, SW_MAXIMIZE); }},
        {"restored", [&] { ShowWindow(window, SW_RESTORE); }},
        {"900 x 800", [&] { SetWindowPos(window, nullptr, 0, 0, 900, 800, SWP_NOZORDER); }},
    };
    // A least size with a zero in either direction leaves this step out.
    if (leastSize.cx > 0 && leastSize.cy > 0)
        steps.push_back(
            {"least size", [&] { SetWindowPos(window, nullptr, 0, 0, leastSize.cx, leastSize.cy, SWP_NOZORDER); }});
    std::vector<std::string> faults;
    for (const Step& step : steps)
    {
        step.resize();
        // The step's name goes in front, as in "restored: ...", since the same control can fail at
        // several sizes.
        for (const std::string& fault : Faults(window, controls))
            faults.push_back(std::string(step.what) + ": " + fault);
    }
    return faults;
}

std::string RepaintCheck::Lines(const std::vector<std::string>& faults)
{
    std::string lines;
    // Each fault starts on a new, indented line, so the list can follow directly after other text;
    // no faults give an empty string.
    for (const std::string& fault : faults)
        lines += "\n  " + fault;
    return lines;
}
