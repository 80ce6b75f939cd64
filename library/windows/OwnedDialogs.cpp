/*
 * Searches the calling thread's windows for a visible dialog whose chain of owners leads to a
 * given window, stopping at the first match.
 */
#include "library/windows/OwnedDialogs.h"

#include <cwchar>

namespace
{
// Dialogs and message boxes are of the system's dialog class.
const wchar_t DIALOG_CLASS[] = L"#32770";

struct Search_ST
{
    HWND owner;
    HWND except;
    HWND found;
};

bool IsOwnedBy(HWND window, HWND owner)
{
    // Starts at the window's owner, so a window does not count as owned by itself.
    for (HWND up = GetWindow(window, GW_OWNER); up; up = GetWindow(up, GW_OWNER))
    {
        if (up == owner)
            return true;
    }
    return false;
}

BOOL CALLBACK CheckWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<Search_ST*>(context);
    // A longer class name is cut to 15 characters, which still cannot equal the six of
    // DIALOG_CLASS.
    wchar_t className[16] = L"";
    if (window == search->except || !IsWindowVisible(window) || !GetClassNameW(window, className, 16) ||
        wcscmp(className, DIALOG_CLASS) != 0 || !IsOwnedBy(window, search->owner))
        return TRUE;
    search->found = window;
    return FALSE;
}
}

HWND FindOwnedDialog(HWND owner, HWND except)
{
    if (!owner)
        return nullptr;
    Search_ST search = {owner, except, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
