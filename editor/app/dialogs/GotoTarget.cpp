/*
 * Turns typed text into a caret position in two steps, reading the number and then clamping the
 * target, with a message text for the failures of each.
 */
#include "editor/app/dialogs/GotoTarget.h"

#include <limits>

NumberReading ParseGotoAddress(const std::wstring& text, bool hex, int64_t* value)
{
    // Spaces are dropped anywhere, so "1 0000" reads as "10000".
    std::wstring digits;
    digits.reserve(text.size());
    for (wchar_t c : text)
        if (c != L' ')
            digits += c;
    uint64_t bits = 0;
    const NumberReading reading = ReadNumberInRange(digits, hex, L"-", SignedRange(64), &bits);
    if (reading == NUMBER_READ)
        *value = static_cast<int64_t>(bits);
    return reading;
}

std::wstring GotoRefusalText(NumberReading reading, bool hex)
{
    if (reading == NUMBER_OUT_OF_RANGE)
        return OutOfRangeText(L"アドレス", SignedRange(64), hex);
    return hex ? L"アドレスに16進数以外の文字が含まれています。" : L"アドレスに10進数以外の文字が含まれています。";
}

GotoTarget_ST ComputeGotoTarget(int64_t value, int64_t caret, int64_t size, bool relative)
{
    int64_t target = value;
    // On overflow the sign of value gives the direction. Caret 16 plus the largest value becomes
    // that largest value, which the check below cuts to size.
    if (relative && __builtin_add_overflow(caret, value, &target))
        target = value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (target < 0)
        return {0, GOTO_NOTICE_BEFORE_START};
    // With size 256, target 256 is accepted as it is, while 257 gives 256 with a notice.
    if (target > size)
        return {size, GOTO_NOTICE_PAST_END};
    return {target, GOTO_NOTICE_NONE};
}

const wchar_t* GotoNoticeText(GotoNotice notice)
{
    switch (notice)
    {
    case GOTO_NOTICE_BEFORE_START:
        return L"アドレスがマイナスになった為、ファイルの先頭に移動しました。";
    case GOTO_NOTICE_PAST_END:
        return L"アドレスがファイルサイズを超えた為、ファイルの終端に移動しました。";
    default:
        return nullptr;
    }
}
