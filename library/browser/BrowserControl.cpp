/*
 * Creates an ATL host window with the browser control inside, puts two gatekeepers around the
 * control and starts navigations. Create loads an ATL library, makes the window, fetches
 * IWebBrowser2 and calls MakeSafe, which first installs the ambient site for the download flags
 * and then connects the event sink that judges navigations. Navigate needs the m_browser left by a
 * successful Create, and tells the sink the address before the browser gets it. The destructor
 * ends the event connection with the cookie MakeSafe stored.
 */
#include "library/browser/BrowserControl.h"

#include <mshtmdid.h>
#include <ocidl.h>
#include <ole2.h>

#include "library/browser/BrowserAmbientSite.h"
#include "library/browser/BrowserNavigationGuard.h"
#include "library/log/LogFile.h"

// Create stops at the first library that loads, so an earlier row wins. Each class name must be
// the one its own library registers, or CreateWindowExW finds no such class.
const std::vector<AtlLibrary_ST> ATL_LIBRARIES = {
    {L"atl120.dll", L"AtlAxWin120"}, {L"atl110.dll", L"AtlAxWin110"}, {L"atl100.dll", L"AtlAxWin100"},
    {L"atl90.dll", L"AtlAxWin90"},   {L"atl80.dll", L"AtlAxWin80"},   {L"atl71.dll", L"AtlAxWin71"},
    {L"atl.dll", L"AtlAxWin"},
};

const LONG BROWSER_DOWNLOAD_FLAGS = DLCTL_DLIMAGES | DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS |
                                    DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_FRAMEDOWNLOAD | DLCTL_NO_BEHAVIORS |
                                    DLCTL_FORCEOFFLINE | DLCTL_NO_CLIENTPULL | DLCTL_SILENT;

namespace
{
// These signatures, calling convention included, must match the ATL exports exactly: the cast from
// GetProcAddress checks nothing.
typedef BOOL(WINAPI* AtlAxWinInitProc)();
typedef HRESULT(WINAPI* AtlAxGetControlProc)(HWND, IUnknown**);

const wchar_t BROWSER_PROGRAM_ID[] = L"Shell.Explorer.2";
const DWORD CHILD_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;         // 0x50010000
const DWORD TOP_LEVEL_STYLE = WS_OVERLAPPEDWINDOW | WS_VISIBLE;       // 0x10CF0000

// Takes the pointer by reference and leaves it null, so a second call on the same member, such as
// the destructor's after a failed Create, does nothing.
template <class T>
void ReleaseAndClear(T*& pointer)
{
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}
}

BrowserControl_CL::BrowserControl_CL(const std::vector<AtlLibrary_ST>& libraries)
    : m_window(nullptr),
      m_parent(nullptr),
      m_browser(nullptr),
      m_libraries(libraries),
      m_windowClass(nullptr),
      m_guard(nullptr),
      m_guardCookie(0)
{
}

BrowserControl_CL::~BrowserControl_CL()
{
    // A cookie of 0 means no event connection was made. Unadvise has to come before m_browser is
    // released, because the connection point is reached through it.
    if (m_browser && m_guardCookie)
    {
        IConnectionPointContainer* points = nullptr;
        if (SUCCEEDED(m_browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points))))
        {
            IConnectionPoint* point = nullptr;
            if (SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)))
            {
                point->Unadvise(m_guardCookie);
                point->Release();
            }
            points->Release();
        }
    }
    ReleaseAndClear(m_guard);
    ReleaseAndClear(m_browser);
}

void BrowserControl_CL::Fail(const wchar_t* step, HRESULT result)
{
    WriteLog(g_LogFile, L"BrowserControl: %ls失敗 hr = 0x%08x", step, static_cast<unsigned>(result));
}

HWND BrowserControl_CL::Create(HWND parent)
{
    m_parent = parent;
    m_windowClass = nullptr;
    HMODULE atl = nullptr;
    for (const AtlLibrary_ST& candidate : m_libraries)
    {
        // Kept loaded for the life of the process: the window class lives in it.
        atl = LoadLibraryW(candidate.library);
        if (atl)
        {
            m_windowClass = candidate.windowClass;
            break;
        }
    }
    if (!atl)
    {
        Fail(L"ATLライブラリの読み込み", HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
        return nullptr;
    }
    auto init = reinterpret_cast<AtlAxWinInitProc>(GetProcAddress(atl, "AtlAxWinInit"));
    auto getControl = reinterpret_cast<AtlAxGetControlProc>(GetProcAddress(atl, "AtlAxGetControl"));
    if (!init || !getControl)
    {
        Fail(L"ATL関数の検索", HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND));
        return nullptr;
    }
    // COM must be ready on this thread and init must have registered the window class before
    // CreateWindowExW, since the host creates the control while its window is being made. The
    // window text is the program id that tells it which control.
    CoInitialize(nullptr);
    init();

    HINSTANCE instance = GetModuleHandleW(nullptr);
    m_window = CreateWindowExW(0, m_windowClass, BROWSER_PROGRAM_ID, parent ? CHILD_STYLE : TOP_LEVEL_STYLE, 200, 200,
                               440, 280, parent, nullptr, instance, nullptr);
    if (!m_window)
    {
        Fail(L"CreateWindowEx", HRESULT_FROM_WIN32(GetLastError()));
        return nullptr;
    }
    // The control arrives with a reference for us, which each path below gives back.
    IUnknown* control = nullptr;
    HRESULT result = getControl(m_window, &control);
    if (FAILED(result) || !control)
    {
        ReleaseAndClear(control);
        Fail(L"AtlAxGetControl", result);
        return nullptr;
    }
    result = control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser));
    // MakeSafe runs only when the query succeeded, and it logs its own failures; the separate Fail
    // below is for the query alone.
    if (FAILED(result) || !MakeSafe(control))
    {
        if (FAILED(result))
            Fail(L"IWebBrowser2の取得", result);
        control->Release();
        // With m_browser null again, Navigate answers E_POINTER.
        ReleaseAndClear(m_browser);
        // A control without its safe settings must not show anything.
        DestroyWindow(m_window);
        m_window = nullptr;
        return nullptr;
    }
    control->Release();
    return m_window;
}

// Returns true only when both the site and the event sink are in place. In each half, result works
// as a gate: after a failure the remaining calls are skipped, and the shared clean-up still runs
// because pointers not obtained are null.
bool BrowserControl_CL::MakeSafe(IUnknown* control)
{
    // The ambient download flags: the control's site becomes ours, in front of the host's.
    IOleObject* object = nullptr;
    HRESULT result = control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    IOleClientSite* hostSite = nullptr;
    if (SUCCEEDED(result))
        result = object->GetClientSite(&hostSite);
    // Success without a site counts as a failure here: the ambient site needs a host site to pass
    // calls on to.
    if (SUCCEEDED(result) && !hostSite)
        result = E_NOINTERFACE;
    if (SUCCEEDED(result))
    {
        AmbientSite_CL* site = new AmbientSite_CL(hostSite);
        result = object->SetClientSite(site);
        // SetClientSite has the control take its own reference, so giving up ours leaves the
        // site's lifetime to the control.
        site->Release();
    }
    ReleaseAndClear(hostSite);
    ReleaseAndClear(object);
    if (FAILED(result))
    {
        Fail(L"ダウンロード制御の設定", result);
        return false;
    }
    // The control may have read its download flags from the host's site already; this notice makes
    // it ask again, now through ours.
    IOleControl* ambientUser = nullptr;
    if (SUCCEEDED(control->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&ambientUser))))
    {
        ambientUser->OnAmbientPropertyChange(DISPID_AMBIENT_DLCONTROL);
        ambientUser->Release();
    }

    // The navigation guard: the control's events.
    IConnectionPointContainer* points = nullptr;
    IConnectionPoint* point = nullptr;
    result = control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
    if (SUCCEEDED(result))
        result = points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point);
    if (SUCCEEDED(result))
    {
        // The first reference stays in m_guard for SetRequested; Advise has the control take
        // another.
        m_guard = new NavigationGuard_CL();
        result = point->Advise(m_guard, &m_guardCookie);
        if (FAILED(result))
            ReleaseAndClear(m_guard);
    }
    ReleaseAndClear(point);
    ReleaseAndClear(points);
    if (FAILED(result))
    {
        Fail(L"ナビゲーション監視の設定", result);
        return false;
    }
    return true;
}

HRESULT BrowserControl_CL::Navigate(const std::wstring& address)
{
    if (!m_browser)
        return E_POINTER;
    // This must precede Navigate2: the event raised for this very navigation is checked against
    // the address stored here.
    if (m_guard)
        m_guard->SetRequested(address);
    VARIANT target;
    VariantInit(&target);
    target.bstrVal = SysAllocStringLen(address.c_str(), static_cast<UINT>(address.size()));
    if (target.bstrVal)
    {
        target.vt = VT_BSTR;
    }
    else
    {
        target.vt = VT_ERROR;
        target.scode = E_OUTOFMEMORY;
    }
    // Flags, target frame, post data and headers are optional; an empty VARIANT stands for each
    // one not given.
    VARIANT empty[4];
    for (VARIANT& each : empty)
        VariantInit(&each);
    m_browser->Navigate2(&target, &empty[0], &empty[1], &empty[2], &empty[3]);
    VariantClear(&target);
    for (VARIANT& each : empty)
        VariantClear(&each);
    // S_OK says that the request was handed over, not that the page loaded.
    return S_OK;
}
