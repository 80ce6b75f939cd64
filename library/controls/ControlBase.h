#pragma once
// Base of every control object: binds a child window to its object, keeps its font,
// measures texts for sizing, and carries the subclassing protocol owners use to see
// a control's messages (set a callback; it consumes a message with SetHandled()).
#include <windows.h>

#include <string>

#include "library/windows/ClientLayout.h"

enum ControlKind : INT32
{
    KIND_STATIC = 1,
    KIND_BUTTON = 2,
    KIND_CHECKBOX = 3,
    KIND_EDIT = 4,
    KIND_COMBOBOX = 5,
    KIND_WINDOW = 7,
    KIND_LISTVIEW = 10,
    KIND_TRACKBAR = 11,
    KIND_TAB = 13,
    KIND_STATUSBAR = 16,
    KIND_GROUPBOX = 18,
    KIND_PROGRESSBAR = 19,
    KIND_SPIN = 22,
    KIND_RADIOBUTTON = 23,
    KIND_DUMPVIEW = 24,
};

// A thin font scaled from DEFAULT_GUI_FONT, as ControlBase_CL::SetScaledFont makes it; the
// caller deletes it.
HFONT CreateScaledGuiFont(double scale);

class ControlBase_CL
{
public:
    explicit ControlBase_CL(ControlKind kind);
    ControlBase_CL(const ControlBase_CL&) = delete;
    ControlBase_CL& operator=(const ControlBase_CL&) = delete;

    // Sees every message of a subclassed control first: calls the callback, else answers 0.
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Deletes the font; the window is left to the system (children die with their parent).
    virtual ~ControlBase_CL();
    // Sets the size, keeping the position in the parent's client coordinates.
    virtual void Resize(int width, int height, BOOL repaint);

    // The object bound to a window through its user data, or null.
    static ControlBase_CL* FromWindow(HWND window);
    // Installed in place of a subclassed control's procedure.
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Subclasses the control's window: the callback sees each message first and takes it
    // over by calling SetHandled() on FromWindow(window); context is kept for the callback.
    void Subclass(WNDPROC callback, void* context);
    void SetHandled(bool handled = true) { m_handled = handled ? TRUE : FALSE; }
    bool IsHandled() const { return m_handled != FALSE; }
    WNDPROC PreviousProc() const { return m_previousProc; }

    // Creates the control's window as a child with the control identifier, the object as
    // creation parameter and the control's font. Returns the window or null.
    HWND CreateControlWindow(HWND parent, DWORD exStyle, const wchar_t* className, const wchar_t* text,
                             DWORD style, int x, int y, int width, int height);

    ControlKind Kind() const { return m_kind; }
    UINT Id() const { return m_id; }
    // Changes the identifier in the object and, when it exists, in the window.
    void SetId(UINT id);
    HWND Window() const { return m_window; }
    HFONT Font() const { return m_font; }
    void* Context() const { return m_context; }

    std::wstring GetText() const;
    void SetText(const wchar_t* text);
    void MoveTo(int x, int y);
    void MoveToX(int x);
    void MoveToY(int y);
    void Show();
    RECT* GetClientRect(RECT* rect) const;
    void GetClientLayout(ClientLayout_ST* layout) const;
    int GetWindowHeight() const;
    int GetTextWidth(const wchar_t* text) const;
    int GetTextHeight(const wchar_t* text) const;
    // Replaces the font by a thin one scaled from DEFAULT_GUI_FONT.
    void SetScaledFont(double scale);
    // Lays the control along the bottom of its parent's client area, full width; shows it
    // and returns its height.
    int DockBottom();

protected:
    // Window rectangle in the parent's client coordinates (screen coordinates for a top-level window).
    RECT RectInParent() const;
    static std::wstring TextOf(HWND window);

    ControlKind m_kind;
    UINT m_id;
    BOOL m_handled;
    WNDPROC m_previousProc;
    WNDPROC m_callback;
    void* m_context;
    HWND m_window;
    HFONT m_font;
};
