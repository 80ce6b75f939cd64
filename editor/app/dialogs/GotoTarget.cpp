#include "editor/app/dialogs/GotoTarget.h"

#include <limits>

#include "library/text/StringHelpers.h"

bool ParseGotoAddress(const std::wstring& text, bool hex, int64_t* value)
{
    std::wstring digits;
    digits.reserve(text.size());
    for (wchar_t c : text)
        if (c != L' ')
            digits += c;
    // The parsers stop quietly at the first other character: "zz" would be address 0.
    if (!IsSignedDigits(digits, hex, L"-"))
        return false;
    *value = hex ? ParseHexSaturated(digits) : ParseDecimalSaturated(digits);
    return true;
}

const wchar_t* GotoInvalidAddressText(bool hex)
{
    return hex ? L"アドレスに16進数以外の文字が含まれています。" : L"アドレスに10進数以外の文字が含まれています。";
}

GotoTarget_ST ComputeGotoTarget(int64_t value, int64_t caret, int64_t size, bool relative)
{
    int64_t target = value;
    if (relative && __builtin_add_overflow(caret, value, &target))
        target = value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (target < 0)
        return {0, GOTO_NOTICE_BEFORE_START};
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
