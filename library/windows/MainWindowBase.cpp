/*
 * Registers a window class on demand, creates the window and routes its messages to the C++
 * object. Create passes the object as the creation parameter; StaticWindowProc stores it in the
 * window's user data at WM_CREATE, and from then on calls the object's WindowProc until
 * WM_NCDESTROY undoes the binding. An optional hidden owner window is made before the real one and
 * destroyed after it. The setters only store values that Create reads, so they have to be called
 * before it.
 */
#include "library/windows/MainWindowBase.h"

namespace
{
const wchar_t HIDDEN_OWNER_SUFFIX[] = L"_SHARDOW";

bool RegisterWindowClass(const std::wstring& name, WNDPROC procedure, HICON icon, HBRUSH background)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing = {sizeof(existing)};
    // The first window of a class fixes its icon and background.
    if (GetClassInfoExW(instance, name.c_str(), &existing))
        return true;
    WNDCLASSEXW wc = {sizeof(wc)};
    // A change of width or height invalidates the whole client area, and the window is sent
    // double-click messages.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name.c_str();
    return RegisterClassExW(&wc) != 0;
}
}

// The default background is a system colour index plus one, a form the window class accepts in
// place of a brush handle.
MainWindowBase_CL::MainWindowBase_CL()
    : ControlBase_CL(KIND_WINDOW),
      m_useHiddenOwner(FALSE),
      m_classIcon(nullptr),
      m_className(L"MainWindowClass"),
      m_windowName(L"WindowName"),
      m_style(STYLE_DEFAULT),
      m_menu(nullptr),
      m_background(reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
      m_width(640),
      m_height(480),
      m_parent(nullptr),
      m_hiddenOwner(nullptr)
{
}

MainWindowBase_CL::~MainWindowBase_CL()
{
}

void MainWindowBase_CL::OnDestroy()
{
}

bool MainWindowBase_CL::OnClose()
{
    return true;
}

void MainWindowBase_CL::OnCreate(CREATESTRUCTW*)
{
}

void MainWindowBase_CL::OnSize(UINT, int, int)
{
}

void MainWindowBase_CL::OnPaint()
{
}

void MainWindowBase_CL::SetClassName(const wchar_t* name)
{
    m_className = name ? name : L"";
}

void MainWindowBase_CL::SetWindowName(const wchar_t* name)
{
    m_windowName = name ? name : L"";
}

void MainWindowBase_CL::SetIcon(HICON icon)
{
    m_classIcon = icon;
}

LRESULT MainWindowBase_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        // Ends the message loop of the thread, so a derived class whose window may close while the
        // program goes on has to handle WM_DESTROY differently in its own WindowProc.
        PostQuitMessage(0);
        break;
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT:
        // DefWindowProcW still runs afterwards and validates whatever OnPaint left invalid;
        // without that, the empty default handler would bring WM_PAINT back endlessly.
        OnPaint();
        break;
    case WM_CLOSE:
        // Returning here keeps the message from DefWindowProcW, which would destroy the window.
        if (!OnClose())
            return 0;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MainWindowBase_CL::Create()
{
    if (!RegisterWindowClass(m_className, &MainWindowBase_CL::StaticWindowProc, m_classIcon, m_background))
        return nullptr;
    // With the hidden owner in use m_parent is ignored, and if that owner cannot be made the
    // window is created without one.
    HWND owner = m_useHiddenOwner ? CreateHiddenOwner() : m_parent;
    HWND window = CreateWindowExW(0, m_className.c_str(), m_windowName.c_str(), m_style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  m_width, m_height, owner, m_menu, GetModuleHandleW(nullptr), this);
    // A window that fails before it is bound never reaches the WM_NCDESTROY cleanup in
    // StaticWindowProc, so its hidden owner is destroyed here.
    if (!window && m_hiddenOwner)
    {
        DestroyWindow(m_hiddenOwner);
        m_hiddenOwner = nullptr;
    }
    m_window = window;
    return window;
}

HWND MainWindowBase_CL::CreateHiddenOwner()
{
    std::wstring className = m_className + HIDDEN_OWNER_SUFFIX;
    if (!RegisterWindowClass(className, &DefWindowProcW, m_classIcon, m_background))
        return nullptr;
    std::wstring windowName = m_windowName + HIDDEN_OWNER_SUFFIX;
    m_hiddenOwner = CreateWindowExW(0, className.c_str(), windowName.c_str(), m_style & ~WS_VISIBLE, CW_USEDEFAULT,
                                    CW_USEDEFAULT, m_width, m_height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    return m_hiddenOwner;
}

LRESULT CALLBACK MainWindowBase_CL::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<MainWindowBase_CL*>(FromWindow(window));
    if (!self)
    {
        if (message != WM_CREATE)
            return DefWindowProcW(window, message, wParam, lParam);
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        self = static_cast<MainWindowBase_CL*>(create ? create->lpCreateParams : nullptr);
        if (!self)
            return DefWindowProcW(window, message, wParam, lParam);
        // Stored as the base pointer, which the static_cast at the top turns back into the derived
        // class.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<ControlBase_CL*>(self)));
        self->m_window = window;
    }
    LRESULT result = 0;
    try
    {
        // The object is used again below after WM_NCDESTROY, so no handler may delete it.
        result = self->WindowProc(window, message, wParam, lParam);
    }
    catch (...)
    {
        // Nothing may unwind through user32; a window that failed to set itself up is not made.
        result = message == WM_CREATE ? -1 : 0;
    }
    if (message == WM_NCDESTROY)
    {
        // Unbind so that the object can outlive its window, and take the invisible owner along.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        if (self->m_hiddenOwner)
        {
            DestroyWindow(self->m_hiddenOwner);
            self->m_hiddenOwner = nullptr;
        }
    }
    return result;
}
