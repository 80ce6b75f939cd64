/*
 * Copies the control's current address out of its BSTR and frees that; any failed step gives an
 * empty string.
 */
#include "tests/support/BrowserLocation.h"

std::wstring BrowserLocation(const BrowserControl_CL& browser)
{
    BSTR location = nullptr;
    if (!browser.Browser() || FAILED(browser.Browser()->get_LocationURL(&location)) || !location)
        return L"";
    std::wstring text(location, SysStringLen(location));
    SysFreeString(location);
    return text;
}
