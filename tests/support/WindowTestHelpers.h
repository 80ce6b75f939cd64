#pragma once
// Small helpers for tests of windows and dialogs under Xvfb: pumping messages, reading
// window state, a plain parent window, and a fixture that leaves no window behind.
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Dispatches the thread's messages for at least waitMs milliseconds (0: what is queued).
// Returns whether WM_QUIT was among them (it is taken off the queue).
bool PumpMessages(DWORD waitMs = 0);
// Pumps until done() is true or timeoutMs passes; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 20000);

// UTF-8 form of a wide text, for test messages.
std::string Utf8(const std::wstring& text);

std::wstring ClassNameOf(HWND window);
std::wstring WindowText(HWND window);
// Window rectangle in the parent's client coordinates (screen for a top-level window).
RECT RectInParent(HWND window);
// Whether two rectangles share any pixel (touching edges do not).
bool RectsOverlap(const RECT& a, const RECT& b);
LONG_PTR StyleOf(HWND window);
// The text of a list view's cell (item, column), at most 511 characters.
std::wstring ListCellText(HWND list, int item, int column);
// The caption of a tab control's tab, at most 255 characters.
std::wstring TabText(HWND tab, int index);

// A drop of the files as the shell hands it over with WM_DROPFILES; the receiver frees it.
HDROP MakeDrop(const std::vector<std::wstring>& paths);

// Holds the Alt key down in the thread's key state (accelerators look at it), or lets it go.
void SetAltDown(bool down);
// Alt with a character key, as the keyboard delivers it: Alt is held from now on.
void PostAltChar(HWND window, wchar_t c);

// A plain visible top-level window with the given client size, destroyed with the object;
// a parent for controls under test.
class TestParentWindow
{
public:
    TestParentWindow(int clientWidth = 600, int clientHeight = 400);
    TestParentWindow(const TestParentWindow&) = delete;
    TestParentWindow& operator=(const TestParentWindow&) = delete;
    ~TestParentWindow();
    HWND Window() const { return m_window; }

private:
    HWND m_window;
};

// Fixture of window tests: at the end of each test destroys the top-level windows the test
// left on its thread and empties the message queue (a WM_QUIT left there would end the
// next test's modal loop at once).
class WindowTest : public testing::Test
{
protected:
    void TearDown() override;
};
