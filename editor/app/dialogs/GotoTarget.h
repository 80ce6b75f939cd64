#pragma once
// Where the go-to dialogs move the caret: the typed address read in the chosen radix, made
// relative to the caret when asked, and kept inside the document.
#include <cstdint>
#include <string>

#include "library/text/IntegerRange.h"

enum GotoNotice : int
{
    GOTO_NOTICE_NONE = 0,
    GOTO_NOTICE_BEFORE_START = 1,  // the target was negative: moved to offset 0
    GOTO_NOTICE_PAST_END = 2,      // the target lay beyond the end: moved to the end
};

struct GotoTarget_ST
{
    int64_t offset;
    GotoNotice notice;
};

// The typed text without its spaces, read as a signed 64-bit number in hexadecimal or
// decimal: an optional leading '-' followed by digits of the radix, and nothing else. A value
// beyond the signed 64-bit range is refused, never cut or stopped at its ends. value is set
// only when the reading is NUMBER_READ.
NumberReading ParseGotoAddress(const std::wstring& text, bool hex, int64_t* value);
// What the dialogs say when the text was refused: not a number of the radix, or a number
// beyond the range, which the text names in the radix.
std::wstring GotoRefusalText(NumberReading reading, bool hex);

// The target value (relative: caret + value, without overflow) clamped to [0, size]; the
// end itself is a target like any other and needs no notice.
GotoTarget_ST ComputeGotoTarget(int64_t value, int64_t caret, int64_t size, bool relative);

// The notice shown when the target had to be clamped, or null.
const wchar_t* GotoNoticeText(GotoNotice notice);
