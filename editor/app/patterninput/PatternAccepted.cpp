/*
 * Turns the input's fault text into a yes or no; the focus moves only after the modal notice has
 * closed, so that it stays on the pattern.
 */
#include "editor/app/patterninput/PatternAccepted.h"

#include <string>

#include "editor/app/patterninput/SearchDataInput.h"
#include "library/controls/ComboBox.h"
#include "library/windows/UserMessage.h"

bool PatternAccepted(const SearchDataInput_CL& input, HWND owner)
{
    const std::wstring fault = input.PatternFault();
    if (fault.empty())
        return true;
    ShowMessageBox(owner, fault.c_str(), L"お知らせ", MB_OK | MB_ICONWARNING);
    if (input.PatternCombo())
        SetFocus(input.PatternCombo()->Window());
    return false;
}
