/*
 * Judges the navigations the browser reports and cancels those that lead away from the requested
 * page. Events arrive at Invoke; OnBeforeNavigate takes the address out of the arguments and asks
 * IsAllowed, and a refusal travels back through the event's by-reference Cancel argument.
 * IsAllowed relies on m_requested and m_folder, so SetRequested must run before the browser is
 * sent to a page; until then only about:blank passes.
 */
#include "library/browser/BrowserNavigationGuard.h"

#include <exdisp.h>
#include <exdispid.h>
#include <shlwapi.h>

#include <cwctype>

#include "library/log/LogFile.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"

namespace
{
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    size_t length = wcslen(prefix);
    return text.size() >= length && EqualsIgnoringCase(text.substr(0, length), prefix);
}

// The VARIANT_BOOL a Cancel argument points to; null when the argument is not one.
VARIANT_BOOL* CancelFlag(DISPPARAMS* params, UINT index)
{
    // rgvarg holds cArgs entries, so the index is checked first. The type must match exactly
    // before pboolVal is read, as the same bytes of the union mean something else in other
    // VARIANTs.
    if (!params || index >= params->cArgs)
        return nullptr;
    VARIANT& argument = params->rgvarg[index];
    return argument.vt == (VT_BYREF | VT_BOOL) ? argument.pboolVal : nullptr;
}

// The kinds of file a licence page is made of. A folder view inside the control could
// start anything else (programs, shortcuts, HTML applications) from the archive's files.
bool IsPageFile(const std::wstring& path)
{
    static const wchar_t* const types[] = {L".html", L".htm", L".css", L".png", L".jpg",
                                           L".jpeg", L".gif", L".bmp", L".ico"};
    // PathFindExtensionW points at the last extension, or at the terminating null when there is
    // none. So page.html.exe is judged as .exe and refused, and a name without extension matches
    // no entry.
    const wchar_t* type = PathFindExtensionW(path.c_str());
    for (const wchar_t* allowed : types)
    {
        if (EqualsIgnoringCase(type, allowed))
            return true;
    }
    return false;
}

// Writes through the event's own pointer, which the browser reads after Invoke returns. If the
// argument at cancelIndex is no Cancel flag, nothing is written.
void Refuse(DISPPARAMS* params, UINT cancelIndex)
{
    if (VARIANT_BOOL* cancel = CancelFlag(params, cancelIndex))
        *cancel = VARIANT_TRUE;
}

// The text of a string argument, given as it stands or by reference (also to a VARIANT).
std::wstring TextArgument(DISPPARAMS* params, UINT index)
{
    if (!params || index >= params->cArgs)
        return std::wstring();
    const VARIANT* value = &params->rgvarg[index];
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    // SysStringLen uses the length stored with the BSTR, so the text is not cut at a null
    // character inside it.
    if (value->vt == VT_BSTR && value->bstrVal)
        return std::wstring(value->bstrVal, SysStringLen(value->bstrVal));
    if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal && *value->pbstrVal)
        return std::wstring(*value->pbstrVal, SysStringLen(*value->pbstrVal));
    // An argument without readable text becomes an empty address, which IsAllowed turns down.
    return std::wstring();
}
}

BrowserControl_CL::NavigationGuard_CL::NavigationGuard_CL() : m_references(1) {}

void BrowserControl_CL::NavigationGuard_CL::SetRequested(const std::wstring& address)
{
    // The exact text is kept beside the folder because a page that is no local file has no folder
    // to compare with; it can then be recognised only by its address.
    m_requested = address;
    std::wstring path = GetFullPath(LocalPathOf(address));
    m_folder = GetFolderOfPath(path);
}

bool BrowserControl_CL::NavigationGuard_CL::IsAllowed(const std::wstring& address) const
{
    if (address.empty())
        return false;
    if (address == m_requested || EqualsIgnoringCase(address, L"about:blank"))
        return true;
    std::wstring path = GetFullPath(LocalPathOf(address));
    if (path.empty() || m_folder.empty() || !IsPathBelow(path, m_folder) || !IsPageFile(path))
        return false;
    // A folder named like a page is still a folder.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A path whose attributes cannot be read is let through. INVALID_FILE_ATTRIBUTES has every bit
    // set, so without the first test a missing file would look like a folder.
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring BrowserControl_CL::NavigationGuard_CL::LocalPathOf(const std::wstring& address)
{
    if (StartsWithNoCase(address, L"file:"))
    {
        wchar_t path[MAX_PATH * 2] = L"";
        // In characters, not bytes: 2 × 260 = 520, the terminating null included.
        DWORD length = MAX_PATH * 2;
        if (FAILED(PathCreateFromUrlW(address.c_str(), path, &length, 0)))
            return std::wstring();
        return path;
    }
    bool drivePath = address.size() >= 3 && iswalpha(address[0]) && address[1] == L':' &&
                     (address[2] == L'\\' || address[2] == L'/');
    bool sharePath = StartsWithNoCase(address, L"\\\\");
    return drivePath || sharePath ? address : std::wstring();
}

void BrowserControl_CL::NavigationGuard_CL::OnBeforeNavigate(DISPPARAMS* params)
{
    // Arguments come last first: the address is the sixth from the end, Cancel the last.
    std::wstring address = TextArgument(params, 5);
    if (IsAllowed(address))
        return;
    WriteLog(g_LogFile, L"BrowserControl: ページ外への移動を止めました \"%ls\"", address.c_str());
    Refuse(params, 0);
}

STDMETHODIMP BrowserControl_CL::NavigationGuard_CL::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // DWebBrowserEvents2 is called through IDispatch, so the same pointer serves all three ids.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
    {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) BrowserControl_CL::NavigationGuard_CL::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) BrowserControl_CL::NavigationGuard_CL::Release()
{
    // The count is kept in a local because m_references is gone once the object deletes itself.
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP BrowserControl_CL::NavigationGuard_CL::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP BrowserControl_CL::NavigationGuard_CL::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP BrowserControl_CL::NavigationGuard_CL::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP BrowserControl_CL::NavigationGuard_CL::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                                           EXCEPINFO*, UINT*)
{
    // Each event has its own argument layout, and rgvarg is filled in reverse. With the five
    // arguments of NewWindow3 the address is at 0, the context address at 1, the flags at 2 and
    // Cancel at 3.
    switch (id)
    {
    case DISPID_BEFORENAVIGATE2:
        OnBeforeNavigate(params);
        break;
    case DISPID_NEWWINDOW2:
        // (window, Cancel)
        Refuse(params, 0);
        break;
    case DISPID_NEWWINDOW3:
        // (window, Cancel, flags, context address, address)
        Refuse(params, 3);
        break;
    case DISPID_FILEDOWNLOAD:
        // (is the page itself, Cancel): the page loads, a download does not.
        if (params && params->cArgs >= 2 && params->rgvarg[1].vt == VT_BOOL && params->rgvarg[1].boolVal == VARIANT_FALSE)
            Refuse(params, 0);
        break;
    default:
        break;
    }
    // Unhandled events succeed too; a refusal is told by Cancel, not by this result.
    return S_OK;
}
