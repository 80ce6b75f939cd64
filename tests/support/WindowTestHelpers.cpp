/*
 * Helpers for tests that drive real windows: pumping the queue, reading texts and rectangles,
 * faking Alt and building a drop. Nothing is dispatched unless a test pumps, so posted input such
 * as PostAltChar takes effect only after PumpMessages or PumpUntil. WindowTest::TearDown destroys
 * the windows a test leaves on its thread and drains the queue, so that the next test starts
 * without them.
 */
#include "tests/support/WindowTestHelpers.h"

#include <commctrl.h>
#include <shlobj.h>

#include <vector>

namespace
{
const wchar_t PARENT_CLASS[] = L"SuiteTestParentWindow";

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    return TRUE;
}
}

// With waitMs 0 the queue is emptied once without waiting. WM_QUIT is taken out and reported in
// the result, but pumping goes on.
bool PumpMessages(DWORD waitMs)
{
    bool quit = false;
    DWORD start = GetTickCount();
    do
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                quit = true;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps for at most 10 ms, or until input comes, so that the elapsed time is checked
        // regularly. The unsigned subtraction stays right when the tick count wraps to 0.
        if (waitMs)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < waitMs);
    return quit;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (!done())
    {
        // Asks once more at the deadline, as the condition may have come true since the last
        // check. A timeout of 0 therefore never pumps.
        if (GetTickCount() - start >= timeoutMs)
            return done();
        PumpMessages(0);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

std::string Utf8(const std::wstring& text)
{
    // The first call only measures. Passing the length instead of -1 keeps embedded nulls and adds
    // no terminator; empty text makes the call return 0 and gives an empty string.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

std::wstring ClassNameOf(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return name;
}

std::wstring WindowText(HWND window)
{
    int length = GetWindowTextLengthW(window);
    // One character more for the terminator. The reported length may exceed the real one, so the
    // string is cut to what was copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

RECT RectInParent(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    // Only child windows are converted; for others GetParent may return an owner, and the
    // rectangle stays in screen coordinates. Both corners are mapped together as two points.
    if (StyleOf(window) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool RectsOverlap(const RECT& a, const RECT& b)
{
    RECT both;
    // Rectangles that merely touch do not overlap: 0 to 10 and 10 to 20 share no pixel, because
    // right and bottom are exclusive.
    return IntersectRect(&both, &a, &b) != FALSE;
}

LONG_PTR StyleOf(HWND window)
{
    return GetWindowLongPtrW(window, GWL_STYLE);
}

TestParentWindow::TestParentWindow(int clientWidth, int clientHeight) : m_window(nullptr)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {sizeof(wc)};
    // The class outlives each window, so it is registered only for the first one.
    if (!GetClassInfoExW(instance, PARENT_CLASS, &wc))
    {
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = PARENT_CLASS;
        RegisterClassExW(&wc);
    }
    // AdjustWindowRect grows the client rectangle outwards, making left and top negative; the
    // outer size is therefore the difference of the edges.
    RECT frame = {0, 0, clientWidth, clientHeight};
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRect(&frame, style, FALSE);
    m_window = CreateWindowExW(0, PARENT_CLASS, L"test parent", style, 50, 50, frame.right - frame.left,
                               frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(m_window, SW_SHOW);
    PumpMessages();
}

TestParentWindow::~TestParentWindow()
{
    // The test may already have destroyed the window itself.
    if (IsWindow(m_window))
        DestroyWindow(m_window);
}

void WindowTest::TearDown()
{
    // Handles are collected first, so that nothing is destroyed during the enumeration.
    std::vector<HWND> left;
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(&left));
    for (HWND window : left)
    {
        // Destroying an owner also destroys the windows it owns, so a later handle in the list may
        // be gone already.
        if (IsWindow(window))
            DestroyWindow(window);
    }
    PumpMessages();
}

void SetAltDown(bool down)
{
    BYTE keys[256];
    // The other keys are read and written back unchanged; only this thread's key state is
    // affected, not the physical keyboard.
    GetKeyboardState(keys);
    keys[VK_MENU] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

void PostAltChar(HWND window, wchar_t c)
{
    // Alt stays down after the call, because the message is handled later; call SetAltDown(false)
    // once it has been pumped.
    SetAltDown(true);
    PostMessageW(window, WM_SYSCHAR, c, 0x20000001);
}

std::wstring ListCellText(HWND list, int item, int column)
{
    wchar_t buffer[512] = L"";
    LVITEMW request = {};
    request.iSubItem = column;
    request.pszText = buffer;
    request.cchTextMax = 512;
    // The item travels in wParam, which is why only the column is set in the request. Text beyond
    // 511 characters is cut off.
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
    return buffer;
}

std::wstring TabText(HWND tab, int index)
{
    wchar_t buffer[256] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

HDROP MakeDrop(const std::vector<std::wstring>& paths)
{
    // Each path ends in a null and one more ends the list: "a" and "b" become a, 0, b, 0, 0, which
    // is 5 characters or 10 bytes after the header.
    std::wstring list;
    for (const std::wstring& path : paths)
        list += path + L'\0';
    list += L'\0';
    const size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    if (!memory)
        return nullptr;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset at which the paths start, directly behind the structure.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    // The memory passes to the caller, or to whoever finishes the drop; nothing here frees it.
    return static_cast<HDROP>(memory);
}
