/*
 * Feeds the shared resource about box with a version line built from GREP_VERSION at each call.
 */
#include "grep/dialogs/AboutBox.h"

#include "grep/resources/GrepResource.h"
#include "library/windows/AboutBox.h"

std::wstring AboutVersionLine()
{
    return VersionLineOf(L"Siltmorran", GREP_VERSION);
}

INT_PTR ShowAboutBox(HWND owner)
{
    return ShowResourceAboutBox(owner, IDD_GREP_ABOUT, IDC_ABOUT_VERSION, AboutVersionLine());
}
