#pragma once
// Watches the current thread's windows while it lives: how each window was asked for
// (CreateWindowEx arguments, before the control could change its own style) and every
// message sent to a window procedure, in order. For asserting what code asked the system
// for, and which messages reached a window, without reading pixels.
#include <windows.h>

#include <string>
#include <vector>

class WindowSpy
{
public:
    struct Creation
    {
        HWND window;
        std::wstring className;
        std::wstring text;
        DWORD style;
        DWORD exStyle;
        int x, y, width, height;
        HWND parent;
        UINT_PTR menuOrId;
        void* param;
    };
    struct Sent
    {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    WindowSpy();
    WindowSpy(const WindowSpy&) = delete;
    WindowSpy& operator=(const WindowSpy&) = delete;
    ~WindowSpy();

    // How the window was created, or null when it was not created while the spy watched.
    const Creation* CreationOf(HWND window) const;
    // The messages of one kind sent to the window, in order.
    std::vector<Sent> SentTo(HWND window, UINT message) const;
    // Every message sent to the window, in order.
    std::vector<UINT> MessagesOf(HWND window) const;

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK OnCall(int code, WPARAM wParam, LPARAM lParam);

    HHOOK m_cbt;
    HHOOK m_call;
    std::vector<Creation> m_created;
    std::vector<Sent> m_sent;
};
