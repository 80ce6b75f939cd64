#pragma once
// Hosts the system's web-browser control in a window through the control-hosting window
// class of an ATL library found at run time, to show a local page such as a theme's licence.
// Pages come from theme archives, that is from outside: the control is given ambient
// download flags that turn scripts, ActiveX controls, Java and downloads off, and it only
// follows links to local files in the folder of the page the program asked for.
#include <windows.h>
#include <exdisp.h>

#include <string>
#include <vector>

// An ATL library and the hosting window class that its AtlAxWinInit registers.
struct AtlLibrary_ST
{
    const wchar_t* library;
    const wchar_t* windowClass;
};

// Newest first.
extern const std::vector<AtlLibrary_ST> ATL_LIBRARIES;

// The ambient download-control flags the hosted control gets: pictures stay (the control
// is kept offline, so they come from local files only); scripts, ActiveX controls, Java,
// behaviours, frames' downloads, client pulls and file downloads are off.
extern const LONG BROWSER_DOWNLOAD_FLAGS;

class BrowserControl_CL
{
public:
    class AmbientSite_CL;
    class NavigationGuard_CL;

    // The libraries to try, in order; the system's table unless a test gives another.
    explicit BrowserControl_CL(const std::vector<AtlLibrary_ST>& libraries = ATL_LIBRARIES);
    BrowserControl_CL(const BrowserControl_CL&) = delete;
    BrowserControl_CL& operator=(const BrowserControl_CL&) = delete;
    // Releases the control's interfaces; the window goes with its parent.
    virtual ~BrowserControl_CL();

    // Hosts the control in a child of parent (a top-level window without one); returns the
    // host window, or null when no library, window or safely set-up control was had.
    HWND Create(HWND parent);
    // Shows a page (a file path or an address). Links the page leads to are followed only to
    // files in that page's folder. 0, or E_POINTER when there is no control.
    HRESULT Navigate(const std::wstring& address);

    HWND Window() const { return m_window; }
    HWND Parent() const { return m_parent; }
    IWebBrowser2* Browser() const { return m_browser; }
    // The hosting window class used by the last Create, or null when no library loaded.
    const wchar_t* WindowClass() const { return m_windowClass; }

private:
    bool MakeSafe(IUnknown* control);
    void Fail(const wchar_t* step, HRESULT result);

    HWND m_window;
    HWND m_parent;
    IWebBrowser2* m_browser;
    std::vector<AtlLibrary_ST> m_libraries;
    const wchar_t* m_windowClass;
    NavigationGuard_CL* m_guard;
    DWORD m_guardCookie;
};
