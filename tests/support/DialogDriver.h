#pragma once
// Drives modal dialogs from inside their own message loop. A DialogDriver made before
// DoModal runs its queued actions, one per dialog, on the dialogs ("#32770") the thread
// shows next; a DialogView reads and works a dialog's controls the way a user would.
//
//   DialogDriver driver;
//   driver.OnNextDialog([](DialogView& dialog) {
//       dialog.Type(dialog.Item(0x1100), L"abc");
//       dialog.Click(dialog.Item(IDC_PAIR_OK));
//   });
//   INT_PTR result = myDialog.DoModal(0, 0, owner);
//   EXPECT_EQ(driver.Done(), 1u);
//
// A dialog that stays open with no action left for it fails the test and is ended after
// the driver's patience, so a test never waits on a dialog nobody answers.
#include <windows.h>

#include <deque>
#include <functional>
#include <set>
#include <string>

class DialogView
{
public:
    explicit DialogView(HWND dialog) : m_dialog(dialog) {}

    HWND Window() const { return m_dialog; }
    std::wstring Title() const;
    // A child control by identifier, by window class (the nth of that class, in z-order),
    // or by its text; null when there is none.
    HWND Item(int id) const;
    HWND ItemByClass(const wchar_t* className, int nth = 0) const;
    HWND ItemByText(const wchar_t* text) const;

    std::wstring Text(HWND item) const;
    // Replaces the control's text (WM_SETTEXT), as typing would leave it.
    void Type(HWND item, const wchar_t* text) const;
    // Presses a button (BM_CLICK).
    void Click(HWND item) const;
    // Sends the command a button with this identifier sends when pressed.
    void Command(int id) const;
    bool IsChecked(HWND item) const;
    bool IsEnabled(HWND item) const;
    void Close() const;

private:
    HWND m_dialog;
};

class DialogDriver
{
public:
    typedef std::function<void(DialogView&)> Action;

    explicit DialogDriver(unsigned patienceMs = 20000);
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;
    ~DialogDriver();

    // Queues an action for the next dialog the thread shows.
    void OnNextDialog(Action action);
    // Actions run so far, and actions still waiting for a dialog.
    size_t Done() const { return m_done; }
    size_t Pending() const { return m_actions.size(); }
    // Titles of the dialogs the actions ran on, in order.
    const std::deque<std::wstring>& Titles() const { return m_titles; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);
    void OnTick();

    UINT_PTR m_timer;
    unsigned m_patienceMs;
    DWORD m_lastProgress;
    std::deque<Action> m_actions;
    std::set<HWND> m_seen;
    std::deque<std::wstring> m_titles;
    size_t m_done;
};
