/*
 * Decides from a window's class and title alone whether it belongs to one of the suite's programs.
 */
#include "installer/install/RunningPrograms.h"

#include "library/text/StringHelpers.h"

bool IsSuiteProgramWindow(const std::wstring& className, const std::wstring& title)
{
    if (EqualsIgnoringCase(className, L"MainWindowClass") && title.find(L"Corvelnaut") != std::wstring::npos)
        return true;
    return EqualsIgnoringCase(title, L"Siltmorran");
}
