#pragma once
// Reads from the screen what controls show after their window was resized, against what they
// show once the whole window is painted anew: a control that a layout moved or resized must be
// drawn at its new place at once, not show the background that lay there before.
//
//   const std::vector<std::string> faults = RepaintCheck::FaultsAfterResizes(dialog, {button, list});
//   EXPECT_TRUE(faults.empty()) << RepaintCheck::Lines(faults);
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class RepaintCheck
{
public:
    // Once the window has painted all it had to: one line per control whose rectangle on the
    // screen shows a single colour (nothing drawn) or other pixels than after the whole window
    // is painted again. Controls should be ones that look the same whenever they are painted
    // (no blinking caret). The window is left painted anew.
    static std::vector<std::string> Faults(HWND window, const std::vector<HWND>& controls);
    // Faults after each resize a user makes, in turn, each line naming its resize: maximised,
    // restored, 900 x 800 in the screen's top left corner, and (when given) the least size.
    static std::vector<std::string> FaultsAfterResizes(HWND window, const std::vector<HWND>& controls,
                                                       SIZE leastSize = SIZE{0, 0});
    static std::string Lines(const std::vector<std::string>& faults);
};
