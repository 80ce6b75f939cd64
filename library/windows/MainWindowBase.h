#pragma once
// Base of the windows that register their own class (main window, dump view, page view):
// the object is bound to its window at WM_CREATE and sees messages through WindowProc,
// whose default hands them to the On... handlers and then to DefWindowProcW.
#include <windows.h>

#include <string>

#include "library/controls/ControlBase.h"

class MainWindowBase_CL : public ControlBase_CL
{
public:
    // WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS unless a derived window changes it.
    static constexpr DWORD STYLE_DEFAULT = 0x06CF0000;

    MainWindowBase_CL();

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Does not destroy the window: the owner destroys the object after the window is gone.
    ~MainWindowBase_CL() override;
    virtual void OnDestroy();
    // False keeps the window open.
    virtual bool OnClose();
    virtual void OnCreate(CREATESTRUCTW* create);
    virtual void OnSize(UINT sizeType, int width, int height);
    virtual void OnPaint();
    // Registers the class unless a class of that name exists, creates the window and returns
    // it; null when the class cannot be registered or the window cannot be created.
    virtual HWND Create();
    virtual void SetClassName(const wchar_t* name);
    virtual void SetWindowName(const wchar_t* name);
    // The icon of the class when this object's Create registers it.
    virtual void SetIcon(HICON icon);

    // The class procedure: binds at WM_CREATE; earlier messages never reach the object.
    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    HWND CreateHiddenOwner();

    BOOL m_useHiddenOwner;
    HICON m_classIcon;
    std::wstring m_className;
    std::wstring m_windowName;
    DWORD m_style;
    HMENU m_menu;
    HBRUSH m_background;
    int m_width;
    int m_height;
    HWND m_parent;

private:
    HWND m_hiddenOwner;
};
