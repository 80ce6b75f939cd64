/*
 * Answers modal dialogs from a thread timer, which their own message loops keep dispatching. Tick
 * finds the driver in g_drivers and OnTick gives the next queued action to a new dialog, through a
 * DialogView that sends messages to its controls. When no action fits and the patience has run
 * out, the dialog is ended and the test fails. The driver must be made on the thread that shows
 * the dialogs, since both the timer and the window search belong to the current thread.
 */
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/WindowTestHelpers.h"

namespace
{
// Thread timers carry no context: find the driver by its timer.
std::map<UINT_PTR, DialogDriver*> g_drivers;

const unsigned TICK_MS = 20;

struct ChildSearch
{
    // A null class name or text matches every child.
    const wchar_t* className;
    const wchar_t* text;
    int skip;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM lParam)
{
    auto* search = reinterpret_cast<ChildSearch*>(lParam);
    if (search->className && ClassNameOf(child) != search->className)
        return TRUE;
    if (search->text && WindowText(child) != search->text)
        return TRUE;
    // Only children that passed both filters count: with skip 1 the first match is passed over and
    // the second is found.
    if (search->skip-- > 0)
        return TRUE;
    search->found = child;
    return FALSE;
}

HWND FindChild(HWND dialog, const wchar_t* className, const wchar_t* text, int nth)
{
    ChildSearch search = {className, text, nth, nullptr};
    EnumChildWindows(dialog, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK CollectDialog(HWND window, LPARAM lParam)
{
    if (IsWindowVisible(window) && ClassNameOf(window) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}

std::vector<HWND> VisibleDialogs()
{
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}
}

std::wstring DialogView::Title() const
{
    return WindowText(m_dialog);
}

HWND DialogView::Item(int id) const
{
    return GetDlgItem(m_dialog, id);
}

HWND DialogView::ItemByClass(const wchar_t* className, int nth) const
{
    return FindChild(m_dialog, className, nullptr, nth);
}

HWND DialogView::ItemByText(const wchar_t* text) const
{
    return FindChild(m_dialog, nullptr, text, 0);
}

std::wstring DialogView::Text(HWND item) const
{
    return WindowText(item);
}

void DialogView::Type(HWND item, const wchar_t* text) const
{
    SendMessageW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void DialogView::Click(HWND item) const
{
    SendMessageW(item, BM_CLICK, 0, 0);
}

void DialogView::Command(int id) const
{
    // Sent rather than posted, so this returns only after the dialog has handled the command,
    // including any nested dialog it opened.
    SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
}

bool DialogView::IsChecked(HWND item) const
{
    return SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool DialogView::IsEnabled(HWND item) const
{
    return IsWindowEnabled(item) != FALSE;
}

void DialogView::Close() const
{
    SendMessageW(m_dialog, WM_CLOSE, 0, 0);
}

DialogDriver::DialogDriver(unsigned patienceMs)
    : m_timer(0), m_patienceMs(patienceMs), m_lastProgress(GetTickCount()), m_done(0)
{
    // Dialogs already open belong to the test, not to this driver's actions.
    for (HWND dialog : VisibleDialogs())
        m_seen.insert(dialog);
    // Without a window the system picks the timer's identifier, which then serves as the key in
    // g_drivers.
    m_timer = SetTimer(nullptr, 0, TICK_MS, &DialogDriver::Tick);
    g_drivers[m_timer] = this;
}

DialogDriver::~DialogDriver()
{
    KillTimer(nullptr, m_timer);
    g_drivers.erase(m_timer);
    if (!m_actions.empty())
        ADD_FAILURE() << m_actions.size() << " dialog action(s) never ran: the dialog did not appear";
}

void DialogDriver::OnNextDialog(Action action)
{
    m_actions.push_back(std::move(action));
}

void CALLBACK DialogDriver::Tick(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A tick for a driver already destroyed finds no entry and is dropped.
    auto found = g_drivers.find(timer);
    if (found != g_drivers.end())
        found->second->OnTick();
}

void DialogDriver::OnTick()
{
    std::vector<HWND> dialogs = VisibleDialogs();
    for (HWND dialog : dialogs)
    {
        // A disabled dialog is the owner of a nested one and must wait. With no action queued the
        // dialog is not marked as seen, so an action added later can still take it.
        if (m_seen.count(dialog) || !IsWindowEnabled(dialog) || m_actions.empty())
            continue;
        // Marked before the action runs, or a tick from a nested loop could pick the same dialog
        // again.
        m_seen.insert(dialog);
        // Taken off the queue first: the action may open a nested dialog, whose modal loop
        // calls this again for the next action.
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        m_titles.push_back(WindowText(dialog));
        m_lastProgress = GetTickCount();
        DialogView view(dialog);
        action(view);
        ++m_done;
        m_lastProgress = GetTickCount();
        // The action may have closed or opened dialogs, so the list is stale and the next tick
        // collects a new one.
        return;
    }
    // The unsigned difference stays right when the tick count wraps. Dialogs that were open before
    // the driver count here too.
    if (dialogs.empty() || GetTickCount() - m_lastProgress < m_patienceMs)
        return;
    // A dialog nobody answers would block the test until the watchdog: end it now.
    HWND stuck = dialogs.front();
    ADD_FAILURE() << "dialog \"" << Utf8(WindowText(stuck))
                  << "\" still open with no action for it; ending it";
    // Restarting the clock gives the next unanswered dialog the full patience.
    m_lastProgress = GetTickCount();
    EndDialog(stuck, 0);
}
