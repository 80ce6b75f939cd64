/*
 * Presses Esc once for each distinct kind of focusable control, with a fresh run of the dialog
 * each time. The code collects the visible, enabled candidates, focuses each to see where the
 * focus really lands, and names the result by window class and dialog code. The loop then uses its
 * index to choose a kind. The list is built anew in every run because the windows of the last run
 * are gone.
 */
#include "tests/support/EscapeKey.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <set>

#include "tests/support/WindowTestHelpers.h"

namespace
{
const LPARAM ESCAPE_SCAN_CODE = 0x01;

struct Candidates_ST
{
    HWND dialog;
    std::vector<HWND> windows;
};

// A control with a tab stop, or a window inside one (the edit of a combo box), or a tab
// control: a click focuses these last two though the keyboard never tabs to them.
bool Focusable(HWND window, HWND dialog)
{
    if (ClassNameOf(window) == WC_TABCONTROLW)
        return true;
    // The climb stops before the dialog, so the dialog's own style never makes a child focusable.
    for (; window && window != dialog; window = GetParent(window))
    {
        if (GetWindowLongPtrW(window, GWL_STYLE) & WS_TABSTOP)
            return true;
    }
    return false;
}

BOOL CALLBACK CollectCandidate(HWND child, LPARAM lParam)
{
    auto* candidates = reinterpret_cast<Candidates_ST*>(lParam);
    if (IsWindowVisible(child) && IsWindowEnabled(child) && Focusable(child, candidates->dialog))
        candidates->windows.push_back(child);
    return TRUE;
}

// What the window tells the dialog manager about Esc: whether it wants the key itself.
std::wstring KindOf(HWND window)
{
    // The answer may depend on the key, so the query carries an Esc key-down message, as the
    // dialog manager's does.
    MSG key = {window, WM_KEYDOWN, VK_ESCAPE, 1 | (ESCAPE_SCAN_CODE << 16)};
    const LRESULT code = SendMessageW(window, WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&key));
    wchar_t text[32];
    swprintf(text, 32, L" (dialog code 0x%04X)", static_cast<unsigned>(code));
    return ClassNameOf(window) + text;
}
}

void PressEscape(HWND focused)
{
    PostMessageW(focused, WM_KEYDOWN, VK_ESCAPE, 1 | (ESCAPE_SCAN_CODE << 16));
    // Bits 30 and 31 mark a key that was down and is now released.
    PostMessageW(focused, WM_KEYUP, VK_ESCAPE, 1 | (ESCAPE_SCAN_CODE << 16) | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

std::vector<FocusKind_ST> FocusKinds(HWND dialog)
{
    const HWND before = GetFocus();
    Candidates_ST candidates = {dialog, {}};
    EnumChildWindows(dialog, CollectCandidate, reinterpret_cast<LPARAM>(&candidates));
    std::vector<FocusKind_ST> kinds;
    std::set<std::wstring> seen;
    for (HWND control : candidates.windows)
    {
        SetFocus(control);
        HWND focused = GetFocus();
        // A control may refuse the focus or hand it on; only a window inside the dialog counts.
        if (!focused || !IsChild(dialog, focused))
            continue;
        const std::wstring name = KindOf(focused);
        // Two edits with the same dialog code share a name, so only the first is kept.
        if (seen.insert(name).second)
            kinds.push_back(FocusKind_ST{focused, name});
    }
    if (kinds.empty())
        kinds.push_back(FocusKind_ST{dialog, L"the dialog itself"});
    if (before && IsWindow(before))
        SetFocus(before);
    return kinds;
}

void EscapeFromEveryKind(const std::function<INT_PTR()>& show, const std::function<void(DialogView&)>& prepare,
                         const std::function<void(const std::wstring& kind, INT_PTR result)>& after,
                         unsigned patienceMs)
{
    // One run is assumed until the first dialog gives the real number: with three kinds, k = 0
    // sets count to 3 and two more runs follow.
    size_t count = 1;
    for (size_t k = 0; k < count; ++k)
    {
        std::wstring kind;
        // Made when the kind is known, inside the dialog's loop, so that a dialog the key
        // leaves open is reported with it.
        std::unique_ptr<testing::ScopedTrace> trace;
        INT_PTR result = -1;
        {
            DialogDriver driver(patienceMs);
            driver.OnNextDialog([&](DialogView& dialog) {
                if (prepare)
                    prepare(dialog);
                const std::vector<FocusKind_ST> kinds = FocusKinds(dialog.Window());
                count = kinds.size();
                if (k >= kinds.size())
                {
                    ADD_FAILURE() << "the dialog offers fewer kinds of control than before";
                    dialog.Close();
                    return;
                }
                kind = kinds[k].name;
                trace.reset(new testing::ScopedTrace(__FILE__, __LINE__, "Esc with the focus in " + Utf8(kind) +
                                                                             " of \"" + Utf8(dialog.Title()) + "\""));
                // FocusKinds has put the focus back where it was, so it is set again before the
                // key is posted.
                SetFocus(kinds[k].window);
                PressEscape(kinds[k].window);
            });
            result = show();
        }
        after(kind, result);
        // Held until here so that failures inside after also name the kind.
        trace.reset();
    }
}
